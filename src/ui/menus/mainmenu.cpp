#include "ui/menus/mainmenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

namespace {

// Edit commands go to the widget with the keyboard focus, as a menu bar's do.
void sendToFocus(const char *method)
{
    if (QWidget *focus = QApplication::focusWidget())
        QMetaObject::invokeMethod(focus, method);
}

} // namespace

MainMenu::MainMenu(Handlers handlers, QObject *parent)
    : QObject(parent)
{
    const auto add = [](QMenu *menu, const QString &title, const QKeySequence &keys,
                        std::function<void()> handler) {
        QAction *action = menu->addAction(title);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, action, [handler = std::move(handler)] {
            if (handler)
                handler();
        });
        return action;
    };

    auto *app = new QMenu(QStringLiteral("Dodazev"));
    add(app, QStringLiteral("About Dodazev"), {}, handlers.about);
    app->addSeparator();
    add(app, QStringLiteral("Settings…"), QKeySequence(QStringLiteral("Ctrl+,")),
        handlers.showSettings);
    app->addSeparator();
    add(app, QStringLiteral("Hide Dodazev"), QKeySequence(QStringLiteral("Ctrl+H")), handlers.hide);
    add(app, QStringLiteral("Quit Dodazev"), QKeySequence(QStringLiteral("Ctrl+Q")), handlers.quit);

    auto *file = new QMenu(QStringLiteral("File"));
    add(file, QStringLiteral("Show Dodazev"), QKeySequence(QStringLiteral("Ctrl+/")),
        handlers.toggleShelf);
    add(file, QStringLiteral("Add Vantle…"), QKeySequence(QStringLiteral("Ctrl+Alt+/")),
        handlers.addVantle);
    add(file, QStringLiteral("Paste Vantle from Clipboard"),
        QKeySequence(QStringLiteral("Ctrl+Shift+V")), handlers.pasteVantle);
    file->addSeparator();
    add(file, QStringLiteral("Close"), QKeySequence(QStringLiteral("Ctrl+W")), [] {
        if (QWidget *window = QApplication::activeWindow())
            window->close();
    });

    auto *edit = new QMenu(QStringLiteral("Edit"));
    add(edit, QStringLiteral("Undo"), QKeySequence::Undo, [] { sendToFocus("undo"); });
    add(edit, QStringLiteral("Redo"), QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
        [] { sendToFocus("redo"); });
    edit->addSeparator();
    add(edit, QStringLiteral("Cut"), QKeySequence::Cut, [] { sendToFocus("cut"); });
    add(edit, QStringLiteral("Copy"), QKeySequence::Copy, [] { sendToFocus("copy"); });
    add(edit, QStringLiteral("Paste"), QKeySequence::Paste, [] { sendToFocus("paste"); });
    add(edit, QStringLiteral("Select All"), QKeySequence::SelectAll,
        [] { sendToFocus("selectAll"); });

    auto *window = new QMenu(QStringLiteral("Window"));
    add(window, QStringLiteral("Minimize"), QKeySequence(QStringLiteral("Ctrl+M")), [] {
        if (QWidget *active = QApplication::activeWindow())
            active->showMinimized();
    });

    auto *help = new QMenu(QStringLiteral("Help"));
    add(help, QStringLiteral("Dodazev Help"), QKeySequence(QStringLiteral("Ctrl+Shift+/")),
        handlers.showHelp);

    m_menus = {app, file, edit, window, help};
}

MainMenu::~MainMenu()
{
    qDeleteAll(m_menus);
}

QMenu *MainMenu::menu(const QString &title) const
{
    for (QMenu *menu : m_menus) {
        if (menu->title() == title)
            return menu;
    }
    return nullptr;
}

QAction *MainMenu::item(const QString &menuTitle, const QString &itemTitle) const
{
    if (QMenu *found = menu(menuTitle)) {
        for (QAction *action : found->actions()) {
            if (action->text() == itemTitle)
                return action;
        }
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
    if (!shortcut.isEnabled())
        return {};
    // The label says "Super" for the key Qt calls Meta.
    QString text = shortcut.linuxLabel();
    text.replace(QStringLiteral("Super+"), QStringLiteral("Meta+"));
    return QKeySequence(text, QKeySequence::PortableText);
}

void MainMenu::apply(const KeyboardShortcut &shortcut, QAction &action)
{
    action.setShortcut(keySequence(shortcut));
    action.setToolTip(shortcut.isEnabled() ? shortcut.linuxLabel() : QString());
}
