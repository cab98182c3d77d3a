/*
 * Measures text with a Qt font, summing stored advances when kerning is off and the characters are
 * simple, and handing everything else to Qt.
 */
#include "ui/shelf/qtfontmetrics.h"

QtFontMetrics::QtFontMetrics(const QFont &font)
    : m_metrics(font)
    , m_kerning(font.kerning())
{
    // Zero is a possible advance, so a negative number marks the empty slots.
    m_advances.fill(-1);
}

QFont QtFontMetrics::labelFont(QFont font)
{
    font.setKerning(false);
    return font;
}

double QtFontMetrics::width(QStringView text) const
{
    if (!m_kerning) {
        double sum = 0;
        bool simple = true;
        for (const QChar c : text) {
            const char16_t code = c.unicode();
            // Combining marks (U+0300–U+036F) join their base: shape those.
            if (code >= simpleLimit || (code >= 0x0300 && code < 0x0370) || code < 0x20) {
                // One such character sends the whole text to Qt; the sum so far is dropped.
                simple = false;
                break;
            }
            double &advance = m_advances[code];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            sum += advance;
        }
        if (simple)
            return sum;
    }
    return m_metrics.horizontalAdvance(text.toString());
}
