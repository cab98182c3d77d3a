#pragma once

#include "core/model/vantle.h"

#include <QList>
#include <QObject>

class QMenu;
class QPoint;
class QWidget;
class ShelfContent;

// The shelf's own menus: the More button's, and the program's menus shown by
// a secondary click on the top bar (Linux has no menu bar of the application's
// own). What their items ask for comes out as signals.
class ShelfMenus : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void setMainMenus(const QList<QMenu *> &menus) { m_mainMenus = menus; }
    // The program's menus at `position`, when there are any.
    void showMainMenus(QWidget *owner, const QPoint &position) const;
    // The More menu under `button`; its export takes the Vantles `content` shows.
    void showMore(QWidget *owner, const QWidget *button, const ShelfContent &content);

Q_SIGNALS:
    void pasteRequested();
    void importRequested();
    void exportRequested(const QList<Vantle> &vantles);
    void settingsRequested();

private:
    QList<QMenu *> m_mainMenus;
};
