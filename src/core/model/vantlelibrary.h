#pragma once

#include "core/model/vantle.h"
#include "core/model/vantlecandidate.h"
#include "core/store/syncedsettings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

#include <limits>
#include <optional>

// The whole persisted state that travels between computers.
struct VantleLibrary {
    qint64 version = 1;
    // Stored order is kept; no id occurs twice.
    QList<Vantle> items;
    // Deletion records: id -> when it was deleted.
    QHash<QUuid, QDateTime> deleted;
    QDateTime savedAt = QDateTime::currentDateTimeUtc();
    std::optional<SyncedSettings> settings;

    // The item with this id; none when there is no such item. The const form
    // never copies the shared list.
    const Vantle *item(const QUuid &id) const;
    Vantle *item(const QUuid &id);

    // Removes the current items among `ids` and records their deletion at `at`,
    // or later where an item's own date is later (see changeStamp). Ids that
    // name no current item are ignored. True when anything was deleted.
    bool deleteItems(const QSet<QUuid> &ids, const QDateTime &at = QDateTime::currentDateTimeUtc());

    // An import planned from the items as they were: `additions` go after
    // the items, in order, except those whose target was saved meanwhile;
    // `updates` replace the items they were made from, or, for an item
    // changed since, bring only the name, the tags and the note lines it
    // lacks. True when anything changed.
    bool takeImport(QList<Vantle> additions, const QList<Vantle> &updates, const QDateTime &now);

    // The manual order after every item's: where added items go.
    qint64 nextManualOrder() const;

    // The first item with exactly this target.
    std::optional<Vantle> withTarget(const QString &target) const;
    // Whether any candidate's target is an item's: one pass over the items,
    // whatever the number of candidates.
    bool holdsAnyTarget(const QList<VantleCandidate> &candidates) const;

    friend bool operator==(const VantleLibrary &, const VantleLibrary &) = default;
};

// The date of a change made here to a state dated `replaced`: `now` when it is
// later, else the first whole second after `replaced` (the file keeps whole
// seconds). A state dated in the future by another computer's wrong clock is
// still replaced by the change in every merge; a state of the same second as
// `now` is not moved into the future, where it would outrank changes made
// after it elsewhere.
QDateTime changeStamp(const QDateTime &now, const QDateTime &replaced);

// Counters and positions stop at their largest value instead of wrapping round.
inline qint64 saturatingIncrement(qint64 value)
{
    return value < std::numeric_limits<qint64>::max() ? value + 1 : value;
}
