#pragma once

#include "core/model/vantle.h"
#include "core/store/syncedsettings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>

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

    friend bool operator==(const VantleLibrary &, const VantleLibrary &) = default;
};

// The date of a change made here to a state dated `replaced`: `now` when it is
// in a later second, else the first second after `replaced` (the file keeps
// whole seconds, and equal dates leave the merge to the order it reads in). A
// state dated in the future by another computer's wrong clock is still
// replaced by the change in every merge.
QDateTime changeStamp(const QDateTime &now, const QDateTime &replaced);
