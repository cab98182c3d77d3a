/*
 * Builds the menu once from the given state; choosing an item only emits commandTriggered with its
 * command, and carrying it out is left to whoever is connected.
 */
#include "ui/tray/quickmenu.h"

#include "ui/menus/mainmenu.h"

QuickMenu::QuickMenu(const State &state, QWidget *parent)
    : QMenu(QStringLiteral("Dodazev"), parent)
{
    const auto add = [this](MenuCommand command, const QKeySequence &keys = {}) {
        QAction *action = addAction(menuTitle(command));
        // An empty sequence leaves the item without keys.
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this,
                [this, command] { Q_EMIT commandTriggered(command); });
        return action;
    };
    // Keys only where a shortcut is set (a disabled one gives none).
    add(MenuCommand::ShowShelf, MainMenu::keySequence(state.showShortcut));
    add(MenuCommand::AddVantle, MainMenu::keySequence(state.addShortcut));
    add(MenuCommand::PasteVantle, MainMenu::keySequence(state.pasteShortcut));
    addSeparator();
    add(MenuCommand::Settings);
    add(MenuCommand::Help);
    QAction *login = add(MenuCommand::LaunchAtLogin);
    login->setCheckable(true);
    // Setting the mark emits toggled, not triggered, so building the menu sends no command.
    login->setChecked(state.launchAtLogin);
    addSeparator();
    add(MenuCommand::Quit, QKeySequence(QStringLiteral("Ctrl+Q")));
}
