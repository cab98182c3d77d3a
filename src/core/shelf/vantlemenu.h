#pragma once

#include "core/model/vantle.h"

#include <QList>
#include <QString>

// The items of a Vantle's context menu on the shelf and the changes its
// toggles make, without any window.
struct VantleMenu {
    enum class Action {
        Open,
        OpenKeepVisible,
        Edit,
        ChangeIcon,
        ToggleFavorite,
        Tags,
        ToggleTag,
        // "Other Tag…": a chooser of every tag, when they are more than the menu shows.
        OtherTag,
        Reveal,
        Locate,
        Delete,
        Separator,
        // The disabled "No existing tags".
        None,
    };

    struct Entry {
        Action action = Action::None;
        // Of a tag item, the beginning of a long tag.
        QString title;
        // A tag item's whole tag.
        QString tag;
        bool enabled = true;
        // A tag item: checkable, checked when the Vantle carries the tag.
        bool checkable = false;
        bool checked = false;
        QList<Entry> submenu;
    };

    // "Reveal …" and "Set Location …" only when the Vantle has a local
    // destination. The "Tags" submenu lists every tag of the library when they
    // are at most `mostTags` (a screenful); else the Vantle's own and the most
    // used others up to that many, and "Other Tag…".
    static QList<Entry> entries(const Vantle &vantle, const QList<Vantle> &library,
                                bool hasLocalDestination, qsizetype mostTags = 40);

    // Every distinct tag of the library, in natural order (for the chooser).
    static QStringList allTags(const QList<Vantle> &library);

    // Removes every occurrence of a carried tag, or appends it at the end.
    static Vantle toggledTag(Vantle vantle, const QString &tag);
    // An unset favourite counts as false.
    static Vantle toggledFavorite(Vantle vantle);
};
