#pragma once

#include "core/shortcuts/keyboardshortcut.h"
#include "ui/menus/menucommand.h"

#include <QMenu>

// The short menu of the tray icon and the launcher: the main menu's commands
// that make sense from outside a window, built afresh each time so the check
// mark and the keys show the current settings.
class QuickMenu : public QMenu {
    Q_OBJECT

public:
    struct State {
        KeyboardShortcut showShortcut;
        KeyboardShortcut addShortcut;
        KeyboardShortcut pasteShortcut;
        bool launchAtLogin = false;
    };

    explicit QuickMenu(const State &state, QWidget *parent = nullptr);

Q_SIGNALS:
    void commandTriggered(MenuCommand command);
};
