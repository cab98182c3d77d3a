/*
 * Splits tags at "/" and derives paths from the non-empty levels.
 */
#include "core/model/tagpath.h"

#include <algorithm>

namespace TagPath {

QStringList levels(const QString &tag)
{
    return tag.split(u'/', Qt::SkipEmptyParts);
}

QString path(const QString &tag)
{
    return levels(tag).join(u'/');
}

QStringList pathAndAncestors(const QString &tag)
{
    const QStringList pieces = levels(tag);
    QStringList paths;
    QString path;
    // One place is kept for the full path: 40 levels give 31 growing prefixes and then the whole
    // path, 32 entries in all.
    const qsizetype shown = std::min(pieces.size(), deepestLevel - 1);
    for (qsizetype depth = 0; depth < shown; ++depth) {
        if (depth > 0)
            path += u'/';
        path += pieces[depth];
        paths.append(path);
    }
    if (pieces.size() > shown)
        paths.append(pieces.join(u'/'));
    return paths;
}

bool isUnder(const QString &tag, const QString &path)
{
    // The size test keeps the index in range, and the "/" test keeps "Workshop" out of "Work".
    return tag == path ||
           (tag.size() > path.size() && tag.startsWith(path) && tag[path.size()] == u'/');
}

} // namespace TagPath
