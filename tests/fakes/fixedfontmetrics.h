/*
 * Makes a text's width depend on its grapheme count alone, so expected layouts can be worked out
 * by hand: "abc" at the default advance is 3 * 7 = 21 points.
 */
#pragma once

#include "core/shelf/fontmetrics.h"
#include "core/support/textunits.h"

// Every user-perceived character is `advance` points wide; lines are 15 high.
class FixedFontMetrics : public FontMetrics {
public:
    explicit FixedFontMetrics(double advance = 7)
        : m_advance(advance)
    {}
    double width(QStringView text) const override
    {
        return m_advance * double(TextUnits::graphemeCount(text));
    }
    double ascent() const override { return 10; }
    double descent() const override { return 3; }
    double leading() const override { return 0; }

private:
    double m_advance;
};
