/*
 * Builds the three menus once, in the constructor, and then answers lookups by walking them. An
 * item made through `command` carries its MenuCommand as the action's data and emits `triggered`;
 * an item made through `add` alone has no data and acts by itself when picked. Lookups by title
 * compare without mnemonics, so moving an "&" breaks no caller. The two static methods stand apart
 * from the menus and turn a stored shortcut into an action's keys and tool tip.
 */
#include "ui/menus/mainmenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace {

// Edit commands go to the widget with the keyboard focus, as a menu bar's do.
void sendToFocus(const char *method)
{
    // The method is found by name at run time, so any focused widget with such a slot will do.
    // Without a focused widget nothing happens, and one that lacks the slot only makes Qt log a
    // warning.
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, method);
}

} // namespace

MainMenu::MainMenu(QObject *parent)
    : QObject(parent)
{
    const auto add = [](QMenu *menu, const QString &title, const QKeySequence &keys, auto handler) {
        QAction *action = menu->addAction(title);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The action is also the context object, so the connection ends with it.
        QObject::connect(action, &QAction::triggered, action, handler);
        return action;
    };
    const auto command = [&](QMenu *menu, MenuCommand which, const QKeySequence &keys) {
        QAction *action =
            add(menu, menuTitle(which), keys, [this, which] { Q_EMIT triggered(which); });
        // `action()` finds the item by this value.
        action->setData(QVariant::fromValue(which));
    };

    // A QMenu can only have a QWidget as parent and this object is none, so the menus stay without
    // one and the destructor deletes them.
    auto *file = new QMenu(QStringLiteral("&File"));
    command(file, MenuCommand::ShowShelf, QKeySequence(QStringLiteral("Ctrl+/")));
    command(file, MenuCommand::AddVantle, QKeySequence(QStringLiteral("Ctrl+Alt+/")));
    command(file, MenuCommand::PasteVantle, QKeySequence(QStringLiteral("Ctrl+Shift+V")));
    file->addSeparator();
    command(file, MenuCommand::ImportBookmarks, {});
    command(file, MenuCommand::ExportBookmarks, {});
    file->addSeparator();
    add(file, QStringLiteral("&Close Window"), QKeySequence(QStringLiteral("Ctrl+W")), [] {
        if (QWidget *window = QApplication::activeWindow())
            window->close();
    });
    command(file, MenuCommand::Quit, QKeySequence(QStringLiteral("Ctrl+Q")));

    auto *edit = new QMenu(QStringLiteral("&Edit"));
    add(edit, QStringLiteral("&Undo"), QKeySequence::Undo, [] { sendToFocus("undo"); });
    add(edit, QStringLiteral("&Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
        [] { sendToFocus("redo"); });
    edit->addSeparator();
    add(edit, QStringLiteral("Cu&t"), QKeySequence::Cut, [] { sendToFocus("cut"); });
    add(edit, QStringLiteral("&Copy"), QKeySequence::Copy, [] { sendToFocus("copy"); });
    add(edit, QStringLiteral("&Paste"), QKeySequence::Paste, [] { sendToFocus("paste"); });
    add(edit, QStringLiteral("Select &All"), QKeySequence::SelectAll,
        [] { sendToFocus("selectAll"); });
    edit->addSeparator();
    command(edit, MenuCommand::Settings, QKeySequence(QStringLiteral("Ctrl+,")));

    auto *help = new QMenu(QStringLiteral("&Help"));
    command(help, MenuCommand::Help, QKeySequence(QStringLiteral("Ctrl+Shift+/")));
    help->addSeparator();
    command(help, MenuCommand::About, {});

    m_menus = {file, edit, help};
}

MainMenu::~MainMenu()
{
    qDeleteAll(m_menus);
}

QMenu *MainMenu::menu(const QString &title) const
{
    for (QMenu *menu : m_menus) {
        // "&File" is found as "File".
        if (withoutMnemonic(menu->title()) == title)
            return menu;
    }
    return nullptr;
}

QAction *MainMenu::item(const QString &menuTitle, const QString &itemTitle) const
{
    if (QMenu *found = menu(menuTitle)) {
        for (QAction *action : found->actions()) {
            // The rest of the title must match in full: "Setti&ngs…" is found as "Settings…", with
            // the ellipsis.
            if (withoutMnemonic(action->text()) == itemTitle)
                return action;
        }
    }
    return nullptr;
}

QAction *MainMenu::action(MenuCommand command) const
{
    for (QAction *action : actions()) {
        // Without the validity check, an action with no data would read as value 0, which is
        // About, and "Close Window" would be returned for it, since File comes before Help.
        if (action->data().isValid() && action->data().value<MenuCommand>() == command)
            return action;
    }
    return nullptr;
}

QList<QAction *> MainMenu::actions() const
{
    QList<QAction *> all;
    for (QMenu *menu : m_menus) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                all << action;
        }
    }
    return all;
}

QKeySequence MainMenu::keySequence(const KeyboardShortcut &shortcut)
{
    // An empty sequence also clears the keys an action had before.
    if (!shortcut.isEnabled())
        return {};
    // The label says "Super" for the key Qt calls Meta.
    QString text = shortcut.linuxLabel();
    // Portable text knows the key only as Meta: "Super+Shift+V" has to become "Meta+Shift+V" to be
    // parsed.
    text.replace(QStringLiteral("Super+"), QStringLiteral("Meta+"));
    return QKeySequence(text, QKeySequence::PortableText);
}

void MainMenu::apply(const KeyboardShortcut &shortcut, QAction &action)
{
    // A combination without Ctrl, Alt or Super would take a key from typing
    // in the program's own fields as well.
    action.setShortcut(shortcut.isGlobalSafe() ? keySequence(shortcut) : QKeySequence());
    // This condition is wider than the one for the keys: an enabled shortcut that is not
    // `isGlobalSafe` leaves the action without keys but still shows its label.
    action.setToolTip(shortcut.isEnabled() ? shortcut.linuxLabel() : QString());
}
