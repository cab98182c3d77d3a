#pragma once

#include "core/shortcuts/desktopbindings.h"

#include <QList>
#include <QString>

// sway (and other compositors that read its configuration, such as those of
// the wlroots family) lets no program hold keys: its configuration binds
// them. These are the lines that bind the program's shortcuts to its actions
// and float its windows, and where they go.
namespace SwayBindings {

// The configuration snippet: one `bindsym` a binding, running `executable
// --action …` (or `dodazev` from the shell's search, when the path holds
// anything but letters, digits and / . _ + @ -), and the window rules. Names
// from the library appear only in comments, on one line and without control
// characters.
QString text(const QList<DesktopBinding> &bindings, const QString &executable);

// ~/.config/sway/config.d/dodazev (XDG_CONFIG_HOME honoured).
QString snippetPath();

// The line the user's configuration needs once to read the snippet.
QString includeLine();

// Whether this session's compositor is sway (its IPC socket is known).
bool isSwaySession();

} // namespace SwayBindings
