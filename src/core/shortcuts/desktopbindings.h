#pragma once

#include "core/model/vantle.h"
#include "core/shortcuts/keyboardshortcut.h"

#include <QList>
#include <QString>

// On desktops that hold no keys for programs (sway and other wlroots
// compositors), the desktop's own configuration binds each shortcut to a
// command that runs one of the program's actions. These are the bindings the
// program wants there, in the order it would register them itself: the
// application's four, then each Vantle's whose combination no earlier
// shortcut holds. Combinations without Ctrl, Alt or Super (but function
// keys) are left out, as they are everywhere.
struct DesktopBinding {
    KeyboardShortcut shortcut;
    // The action and its parameter (a Vantle's id for "open").
    QString action;
    QString parameter;
    // What the shortcut does, for a comment beside it.
    QString what;

    friend bool operator==(const DesktopBinding &, const DesktopBinding &) = default;
};

namespace DesktopBindings {

// `application`: show, add, paste and favorite, in that order.
QList<DesktopBinding> wanted(const QList<KeyboardShortcut> &application,
                             const QList<Vantle> &items);

} // namespace DesktopBindings
