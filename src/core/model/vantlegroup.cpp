/*
 * Groups Vantles by tag for display. Distinct tags are collected and sorted first, then the whole
 * list is scanned once for each tag, so a Vantle with two tags appears in two groups.
 */
#include "core/model/vantlegroup.h"

#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Takes its list by value and sorts that copy; items whose names compare as equal keep their
// incoming order.
QList<Vantle> sortedByName(QList<Vantle> vantles)
{
    std::stable_sort(vantles.begin(), vantles.end(), [](const Vantle &a, const Vantle &b) {
        return NaturalOrder::less(a.name, b.name);
    });
    return vantles;
}

} // namespace

QList<VantleGroup> VantleGroup::byTags(const QList<Vantle> &vantles)
{
    QStringList tags;
    QSet<QString> seen;
    for (const Vantle &vantle : vantles) {
        for (const QString &tag : vantle.tags) {
            if (!seen.contains(tag)) {
                seen.insert(tag);
                tags.append(tag);
            }
        }
    }
    // Tags that tie in natural order stay in order of first appearance, which is why they are
    // collected in a list beside the set.
    std::stable_sort(tags.begin(), tags.end(), NaturalOrder::less);

    QList<VantleGroup> groups;
    for (const QString &tag : std::as_const(tags)) {
        QList<Vantle> members;
        for (const Vantle &vantle : vantles) {
            if (vantle.tags.contains(tag))
                members.append(vantle);
        }
        groups.append({tag, sortedByName(std::move(members)), u"tag:"_s + tag});
    }
    QList<Vantle> untagged;
    for (const Vantle &vantle : vantles) {
        if (vantle.tags.isEmpty())
            untagged.append(vantle);
    }
    // No empty "Untagged" group is made.
    if (!untagged.isEmpty())
        groups.append({u"Untagged"_s, sortedByName(std::move(untagged)), u"untagged"_s});
    return groups;
}
