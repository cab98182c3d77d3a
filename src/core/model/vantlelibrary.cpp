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

QDateTime changeStamp(const QDateTime &now, const QDateTime &replaced)
{
    if (!replaced.isValid())
        return now;
    const auto second = [](const QDateTime &date) {
        const qint64 msecs = date.toMSecsSinceEpoch();
        return msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
    };
    const qint64 next = second(replaced) + 1;
    if (now.isValid() && second(now) >= next)
        return now;
    return QDateTime::fromMSecsSinceEpoch(next * 1000, Qt::UTC);
}
