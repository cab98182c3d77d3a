#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What the shelf says where tiles would be when it has none to show: how to
// fill an empty library (with the user's own shortcuts), that a filter
// matched nothing (and what Return does instead), or that a view or tag holds
// nothing.
struct ShelfEmptyMessage {
    enum class Kind { EmptyLibrary, NoMatch, EmptyView };

    // The global shortcuts as the user sees them ("Ctrl+Alt+/"); empty when off.
    struct Keys {
        QString add;
        QString paste;
        QString capture;
    };

    struct State {
        qsizetype libraryCount = 0;
        qsizetype displayedCount = 0;
        QString filterText;
        // What Return opens for the filter text: a search or a typed address.
        std::optional<QUrl> returnOpens;
        // The title of the view or tag chosen in the sidebar.
        QString viewTitle;
    };

    Kind kind = Kind::EmptyLibrary;
    QString text;

    // None while there are tiles to show.
    static std::optional<ShelfEmptyMessage> make(const State &state, const Keys &keys);
};
