/*
 * Looks up, deletes and imports items in the in-memory list, which is searched by linear scans.
 * Deletion and import both date their changes through changeStamp, so a change made here outranks
 * the valid date it replaces even when this clock is behind. An import places its new items from
 * nextManualOrder onwards. Both report whether anything changed, and a call that finds nothing to
 * do leaves the library as it was.
 */
#include "core/model/vantlelibrary.h"

#include <QSet>

#include <algorithm>

namespace {

// Items deduces as const or non-const, so one body serves both overloads. The pointer refers into
// the list itself: do not keep it across an insertion or removal.
template <typename Items> auto itemIn(Items &items, const QUuid &id)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&id](const Vantle &item) { return item.id == id; });
    return found == items.end() ? nullptr : &*found;
}

} // namespace

const Vantle *VantleLibrary::item(const QUuid &id) const
{
    return itemIn(items, id);
}

Vantle *VantleLibrary::item(const QUuid &id)
{
    return itemIn(items, id);
}

bool VantleLibrary::deleteItems(const QSet<QUuid> &ids, const QDateTime &at)
{
    // Narrowing `ids` to those held here keeps unknown ids from leaving deletion records.
    QSet<QUuid> present;
    for (const Vantle &item : std::as_const(items)) {
        if (ids.contains(item.id))
            present.insert(item.id);
    }
    if (present.isEmpty())
        return false;
    // The records must be written before the removal below, because each stamp needs the item's
    // own modifiedAt.
    for (const Vantle &item : std::as_const(items)) {
        if (present.contains(item.id))
            deleted.insert(item.id, changeStamp(at, item.modifiedAt));
    }
    items.removeIf([&](const Vantle &item) { return present.contains(item.id); });
    return true;
}

std::optional<Vantle> VantleLibrary::withTarget(const QString &target) const
{
    for (const Vantle &vantle : items) {
        if (vantle.target == target)
            return vantle;
    }
    return std::nullopt;
}

bool VantleLibrary::holdsAnyTarget(const QList<VantleCandidate> &candidates) const
{
    QSet<QString> targets;
    targets.reserve(candidates.size());
    for (const VantleCandidate &candidate : candidates)
        targets.insert(candidate.target);
    return std::any_of(items.cbegin(), items.cend(),
                       [&](const Vantle &vantle) { return targets.contains(vantle.target); });
}

QDateTime changeStamp(const QDateTime &now, const QDateTime &replaced)
{
    if (!replaced.isValid() || (now.isValid() && now > replaced))
        return now;
    const qint64 msecs = replaced.toMSecsSinceEpoch();
    // Division truncates toward zero, so a negative remainder needs one second less to round down.
    // For -1500 ms this gives -2, and the result is -1000 ms; without the correction it would be
    // 0.
    const qint64 second = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
    return QDateTime::fromMSecsSinceEpoch((second + 1) * 1000, Qt::UTC);
}

qint64 VantleLibrary::nextManualOrder() const
{
    if (items.isEmpty())
        return 0;
    // Orders 3, 7 and 5 give 8. At the largest qint64 the value repeats instead of wrapping to the
    // front.
    return saturatingIncrement(
        std::max_element(items.cbegin(), items.cend(), [](const Vantle &a, const Vantle &b) {
            return a.manualOrder < b.manualOrder;
        })->manualOrder);
}

bool VantleLibrary::takeImport(QList<Vantle> additions, const QList<Vantle> &updates,
                               const QDateTime &now)
{
    // Positions stay valid throughout the update loop, which edits items in place; appending
    // starts only afterwards.
    QHash<QUuid, qsizetype> positions;
    QSet<QString> targets;
    qint64 order = nextManualOrder();
    positions.reserve(items.size());
    targets.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        positions.insert(items[i].id, i);
        targets.insert(items[i].target);
    }
    bool changed = false;
    for (const Vantle &update : updates) {
        const auto found = positions.constFind(update.id);
        if (found == positions.cend())
            continue;
        Vantle &current = items[*found];
        const QDateTime replaced = current.modifiedAt;
        // An equal date means the item is unchanged since the import was planned, so the update
        // can replace it whole. Otherwise the merge below keeps the tags and notes added
        // meanwhile.
        if (current.modifiedAt == update.modifiedAt) {
            current = update;
        } else {
            current.name = update.name;
            for (const QString &tag : update.tags) {
                if (!current.tags.contains(tag))
                    current.tags.append(tag);
            }
            for (const QString &line : update.notes.split(u'\n', Qt::SkipEmptyParts)) {
                if (!current.notes.contains(line))
                    current.notes +=
                        (current.notes.isEmpty() ? QString() : QStringLiteral("\n")) + line;
            }
        }
        current.modifiedAt = changeStamp(now, replaced);
        changed = true;
    }
    items.reserve(items.size() + additions.size());
    for (Vantle &vantle : additions) {
        if (targets.contains(vantle.target))
            continue;
        vantle.manualOrder = order;
        order = saturatingIncrement(order);
        items.append(std::move(vantle));
        changed = true;
    }
    return changed;
}
