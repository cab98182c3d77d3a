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
    items.removeIf([&](const Vantle &item) { return present.contains(item.id); });
    for (const QUuid &id : std::as_const(present))
        deleted.insert(id, at);
    return true;
}
