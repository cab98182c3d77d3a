#pragma once

#include "core/shelf/vantlemenu.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

class Dialogs;
class LibraryStore;
class QMenu;
class QWidget;
class Workspace;

// A Vantle's context menu on the shelf. Its items carry the Vantle's id, and
// each action looks the Vantle up again in the store: it works on the current
// version and does nothing when the Vantle is gone. Changes go through the
// store; opening, locating, editing and icons are asked of the shelf.
class VantleContextMenu : public QObject {
    Q_OBJECT

public:
    VantleContextMenu(LibraryStore &store, Dialogs &dialogs, Workspace &workspace,
                      QObject *parent = nullptr);

    // A new menu for the Vantle; the caller shows and deletes it.
    QMenu *menu(const Vantle &vantle, QWidget *parent);
    // Shows a new menu at a place on the screen; it deletes itself when closed.
    void popup(const Vantle &vantle, const QPoint &globalPosition, QWidget *parent);
    // What an item does; `tag` for a tag item.
    void run(const QUuid &id, VantleMenu::Action action, const QString &tag = QString());

Q_SIGNALS:
    void openRequested(const Vantle &vantle, bool keepVisible);
    void locateRequested(const Vantle &vantle);
    void editRequested(const Vantle &vantle);
    void iconRequested(const Vantle &vantle);

private:
    void fill(QMenu &menu, const QUuid &id, const QList<VantleMenu::Entry> &entries);
    // "Other Tag…": any tag of the library, found by typing.
    void chooseTag(const QUuid &id);

    LibraryStore &m_store;
    Dialogs &m_dialogs;
    Workspace &m_workspace;
    // The window the last menu was opened over, for the tag chooser.
    QPointer<QWidget> m_chooserParent;
};
