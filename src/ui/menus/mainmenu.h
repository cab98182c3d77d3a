#pragma once

#include "core/shortcuts/keyboardshortcut.h"
#include "ui/menus/menucommand.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

class QAction;
class QMenu;

// The program's menus ("File", "Edit", "Help", as a Linux program has them)
// as actions with their keys and mnemonics. The windows take the actions so
// their keys work, and the shelf's top bar opens the same menus. The edit
// items and "Close Window" act on the focused window themselves; every other
// item is announced as a command.
class MainMenu : public QObject {
    Q_OBJECT

public:
    explicit MainMenu(QObject *parent = nullptr);
    ~MainMenu() override;

    // The action of a command, if the main menu has one.
    QAction *action(MenuCommand command) const;

    const QList<QMenu *> &menus() const { return m_menus; }
    // By the titles as they read, without mnemonics.
    QMenu *menu(const QString &title) const;
    QAction *item(const QString &menuTitle, const QString &itemTitle) const;
    QList<QAction *> actions() const;

    // The Linux key sequence of a stored shortcut; empty when disabled.
    static QKeySequence keySequence(const KeyboardShortcut &shortcut);
    // Sets an action's keys and tool tip from a shortcut.
    static void apply(const KeyboardShortcut &shortcut, QAction &action);

Q_SIGNALS:
    void triggered(MenuCommand command);

private:
    QList<QMenu *> m_menus;
};
