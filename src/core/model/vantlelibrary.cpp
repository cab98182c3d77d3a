#include "core/model/vantlelibrary.h"

#include <algorithm>

namespace {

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
    QSet<QUuid> present;
    for (const Vantle &item : std::as_const(items)) {
        if (ids.contains(item.id))
            present.insert(item.id);
    }
    if (present.isEmpty())
        return false;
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
    const qint64 second = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
    return QDateTime::fromMSecsSinceEpoch((second + 1) * 1000, Qt::UTC);
}
