/*
 * Combines two versions of the library into one and brings lists of tags into a uniform shape. The
 * merge unites the items by id, then the deletion records by id, and only then removes items by
 * those records, because a record from one side can remove an item from the other. The functions
 * share no state and leave their arguments unchanged.
 */
#include "core/store/librarymerge.h"

#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>

namespace LibraryMerge {

VantleLibrary merge(const VantleLibrary &a, const VantleLibrary &b)
{
    // Items: per id the latest modifiedAt wins; on equal times the first met
    // (a's before b's). The result keeps the order in which ids were first met.
    QList<Vantle> items;
    items.reserve(std::max(a.items.size(), b.items.size()));
    QHash<QUuid, qsizetype> position;
    position.reserve(items.capacity());
    for (const QList<Vantle> *list : {&a.items, &b.items}) {
        for (const Vantle &vantle : *list) {
            const auto found = position.constFind(vantle.id);
            if (found == position.cend()) {
                // The index is read before the append, so it names the slot that the next line
                // fills.
                position.insert(vantle.id, items.size());
                items.append(vantle);
            } else if (vantle.modifiedAt > items[*found].modifiedAt) {
                items[*found] = vantle;
            }
        }
    }

    // Deletion records: each id keeps its latest date.
    QHash<QUuid, QDateTime> deleted = a.deleted;
    for (auto it = b.deleted.cbegin(); it != b.deleted.cend(); ++it) {
        const auto found = deleted.find(it.key());
        if (found == deleted.end())
            deleted.insert(it.key(), it.value());
        else if (it.value() > *found)
            *found = it.value();
    }

    // A Vantle changed after its deletion survives; otherwise it goes.
    items.removeIf([&](const Vantle &vantle) {
        // A tie goes to the deletion: changed at 10:00 and deleted at 10:00 goes, changed at 10:01
        // stays. The record itself is kept in both cases.
        const auto record = deleted.constFind(vantle.id);
        return record != deleted.cend() && vantle.modifiedAt <= *record;
    });

    // Settings are not mixed field by field: the side saved later gives its whole value, even an
    // empty one, and a's is taken on equal dates.
    return VantleLibrary{.version = std::max(a.version, b.version),
                         .items = std::move(items),
                         .deleted = std::move(deleted),
                         .savedAt = std::max(a.savedAt, b.savedAt),
                         .settings = a.savedAt >= b.savedAt ? a.settings : b.settings};
}

QStringList normalizeTags(const QStringList &tags)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString &tag : tags) {
        QString trimmed = tag.trimmed();
        qsizetype start = 0;
        qsizetype end = trimmed.size();
        while (start < end && trimmed[start] == u'/')
            ++start;
        while (end > start && trimmed[end - 1] == u'/')
            --end;
        // Only the ends are cut: " /work/mac/ " becomes "work/mac", while "/" becomes empty and is
        // dropped below.
        trimmed = trimmed.sliced(start, end - start);
        if (trimmed.isEmpty() || seen.contains(trimmed))
            continue;
        seen.insert(trimmed);
        result.append(trimmed);
    }
    std::stable_sort(result.begin(), result.end(), NaturalOrder::less);
    return result;
}

} // namespace LibraryMerge
