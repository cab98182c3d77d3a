#include "core/model/vantlelibrary.h"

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
