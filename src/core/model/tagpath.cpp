#include "core/model/tagpath.h"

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
    for (qsizetype depth = 1; depth <= pieces.size(); ++depth)
        paths.append(pieces.first(depth).join(u'/'));
    return paths;
}

bool isUnder(const QString &tag, const QString &path)
{
    return tag == path ||
           (tag.size() > path.size() && tag.startsWith(path) && tag[path.size()] == u'/');
}

} // namespace TagPath
