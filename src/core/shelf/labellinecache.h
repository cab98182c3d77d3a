#pragma once

#include <QHash>
#include <QString>

class FontMetrics;

// Remembers how many lines each name wraps to, so the shelf's layout wraps a
// name once rather than on every keystroke. Forgets everything when the
// width or the font changes.
class LabelLineCache {
public:
    // `fontKey` names the font (family, size, weight); a new key clears the cache.
    int lineCount(const QString &name, double width, const FontMetrics &font,
                  const QString &fontKey);

private:
    double m_width = -1;
    QString m_fontKey;
    QHash<QString, int> m_counts;
};
