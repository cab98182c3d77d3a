#pragma once

#include <QString>

class FontMetrics;

// Breaks a Vantle's name into the lines of a grid tile's label.
namespace VantleLabelLayout {

// The name with "\n" between lines no wider than `width` (of a long name, its
// first TextUnits::shownLength characters and "…"): words fill lines
// greedily; long words break between a lower-case letter and a capital, inside
// a run of capitals before a capitalised word, around punctuation, and as a
// last resort between any two characters.
QString wrap(const QString &text, double width, const FontMetrics &font);

// How many lines `wrap` makes of the text: the same answer, faster for the
// common name that fits on one line.
int lineCount(const QString &text, double width, const FontMetrics &font);

// The height of one label line.
double lineHeight(const FontMetrics &font);

} // namespace VantleLabelLayout
