#pragma once

#include "core/shelf/fontmetrics.h"

#include <QFont>
#include <QFontMetricsF>

// The shelf's text measurement with a real font.
class QtFontMetrics : public FontMetrics {
public:
    explicit QtFontMetrics(const QFont &font)
        : m_metrics(font)
    {}

    double width(QStringView text) const override
    {
        return m_metrics.horizontalAdvance(text.toString());
    }
    double ascent() const override { return m_metrics.ascent(); }
    double descent() const override { return m_metrics.descent(); }
    double leading() const override { return m_metrics.leading(); }

private:
    QFontMetricsF m_metrics;
};
