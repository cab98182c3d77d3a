/*
 * Builds the shelf's popup menus anew for each request and runs them with exec(), which returns
 * once the menu is closed. What is picked in the More menu leaves as a signal.
 */
#include "ui/shelf/shelfmenus.h"

#include "core/shelf/shelfcontent.h"
#include "ui/menus/menucommand.h"

#include <QMenu>
#include <QWidget>

void ShelfMenus::showMainMenus(QWidget *owner, const QPoint &position) const
{
    if (m_mainMenus.isEmpty())
        return;
    QMenu menu(owner);
    // addMenu() does not take ownership, so the submenus outlive this temporary menu.
    for (QMenu *submenu : m_mainMenus)
        menu.addMenu(submenu);
    menu.exec(position);
}

void ShelfMenus::showMore(QWidget *owner, const QWidget *button, const ShelfContent &content)
{
    QMenu menu(owner);
    // The main menu's titles, letters included.
    menu.addAction(menuTitle(MenuCommand::PasteVantle), this, &ShelfMenus::pasteRequested);
    menu.addSeparator();
    menu.addAction(menuTitle(MenuCommand::ImportBookmarks), this, &ShelfMenus::importRequested);
    // The lambda may hold `content` by reference because exec() below runs it before showMore()
    // returns.
    QAction *exportShown =
        menu.addAction(QStringLiteral("E&xport Shown Vantles…"), this,
                       [this, &content] { Q_EMIT exportRequested(content.displayedVantles()); });
    exportShown->setEnabled(content.displayedCount() > 0);
    menu.addSeparator();
    menu.addAction(menuTitle(MenuCommand::Settings), this, &ShelfMenus::settingsRequested);
    menu.exec(button->mapToGlobal(QPoint(0, button->height() + 4)));
}
