#pragma once

#include "core/shortcuts/keyboardshortcut.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;

// The program's five menus ("Dodazev", "File", "Edit", "Window", "Help") as
// actions with their key equivalents. Linux has no global menu bar for them:
// the windows take the actions so their keys work, and the tray menu and the
// shelf reach the same actions.
class MainMenu : public QObject {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void()> about;
        std::function<void()> showSettings;
        std::function<void()> hide;
        std::function<void()> quit;
        std::function<void()> toggleShelf;
        std::function<void()> addVantle;
        std::function<void()> pasteVantle;
        std::function<void()> showHelp;
    };

    explicit MainMenu(Handlers handlers, QObject *parent = nullptr);
    ~MainMenu() override;

    const QList<QMenu *> &menus() const { return m_menus; }
    QMenu *menu(const QString &title) const;
    QAction *item(const QString &menuTitle, const QString &itemTitle) const;
    QList<QAction *> actions() const;

    // The Linux key sequence of a stored shortcut; empty when disabled.
    static QKeySequence keySequence(const KeyboardShortcut &shortcut);
    // Sets an action's keys and tool tip from a shortcut.
    static void apply(const KeyboardShortcut &shortcut, QAction &action);

private:
    QList<QMenu *> m_menus;
};
