/*
 * Merges the tags of the items and those named by stored colour keys in one set, so a tag found in
 * both gets a single row. The set has no dependable order, hence the sort before the rows are
 * added between the kinds and the untagged group.
 */
#include "core/settings/groupcolorkeys.h"

#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

QList<GroupColorKey> GroupColorKeys::build(const QList<Vantle> &items,
                                           const QMap<QString, QString> &groupColors)
{
    QList<GroupColorKey> keys;
    for (const VantleKind kind : VantleKind::allCases())
        keys.append({kind.groupLabel(), u"type:"_s + kind.rawValue(), true});

    const QString tagPrefix = u"tag:"_s;
    QSet<QString> tags;
    for (const Vantle &vantle : items) {
        for (const QString &tag : vantle.tags)
            tags.insert(tag);
    }
    for (auto it = groupColors.keyBegin(); it != groupColors.keyEnd(); ++it) {
        // "tag:work" yields "work"; keys with the "type:" prefix and the plain "untagged" key do
        // not match and are passed over.
        if (it->startsWith(tagPrefix))
            tags.insert(it->sliced(tagPrefix.size()));
    }
    QStringList sorted(tags.cbegin(), tags.cend());
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        // Equal in natural order ("a" and "A"): a fixed order all the same.
        const int order = NaturalOrder::compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    for (const QString &tag : sorted)
        keys.append({tag, tagPrefix + tag, false});

    keys.append({u"Untagged"_s, u"untagged"_s, false});
    return keys;
}
