/*
 * Looks a name up in a table valid for one width and font key, and wraps it through
 * VantleLabelLayout on a miss.
 */
#include "core/shelf/labellinecache.h"

#include "core/shelf/vantlelabellayout.h"

int LabelLineCache::lineCount(const QString &name, double width, const FontMetrics &font,
                              const QString &fontKey)
{
    if (width != m_width || fontKey != m_fontKey) {
        m_counts.clear();
        m_width = width;
        m_fontKey = fontKey;
    }
    const auto found = m_counts.constFind(name);
    // The stored count is returned without measuring, so `fontKey` must change whenever `font`
    // would measure differently.
    if (found != m_counts.cend())
        return *found;
    const int lines = VantleLabelLayout::lineCount(name, width, font);
    m_counts.insert(name, lines);
    return lines;
}
