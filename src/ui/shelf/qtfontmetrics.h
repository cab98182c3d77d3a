#pragma once

#include "core/shelf/fontmetrics.h"

#include <QFont>
#include <QFontMetricsF>

#include <array>

// The shelf's text measurement with a real font. Text of characters that
// need no shaping (Latin, Greek, Cyrillic without combining marks) is
// measured by adding remembered advances; the label font has kerning off, so
// that sum is what is drawn. Anything else is shaped by Qt.
class QtFontMetrics : public FontMetrics {
public:
    explicit QtFontMetrics(const QFont &font);

    double width(QStringView text) const override;
    double ascent() const override { return m_metrics.ascent(); }
    double descent() const override { return m_metrics.descent(); }
    double leading() const override { return m_metrics.leading(); }

    // The font the shelf draws labels with: `font` without kerning.
    static QFont labelFont(QFont font);

private:
    static constexpr char16_t simpleLimit = 0x0530;

    QFontMetricsF m_metrics;
    bool m_kerning;
    // Advances of characters below `simpleLimit`; negative: not measured yet.
    mutable std::array<double, simpleLimit> m_advances;
};
