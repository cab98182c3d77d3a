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
        Reveal,
        Locate,
        Delete,
        Separator,
        // The disabled "No existing tags".
        None,
    };

    struct Entry {
        Action action = Action::None;
        QString title;
        bool enabled = true;
        // A tag item: checkable, checked when the Vantle carries the tag.
        bool checkable = false;
        bool checked = false;
        QList<Entry> submenu;
    };

    // "Reveal …" and "Set Location …" only when the Vantle has a local
    // destination; the "Tags" submenu lists every tag of the library.
    static QList<Entry> entries(const Vantle &vantle, const QList<Vantle> &library,
                                bool hasLocalDestination);

    // Removes every occurrence of a carried tag, or appends it at the end.
    static Vantle toggledTag(Vantle vantle, const QString &tag);
    // An unset favourite counts as false.
    static Vantle toggledFavorite(Vantle vantle);
};
