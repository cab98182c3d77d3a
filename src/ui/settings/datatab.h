#pragma once

#include "core/model/vantle.h"

#include <QList>
#include <QSet>
#include <QUuid>
#include <QWidget>

class IconSource;
class LibraryStore;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The Data tab: which file holds the library, fresh icons, and deleting many
// Vantles at once after a typed confirmation.
class DataTab : public QWidget {
    Q_OBJECT

public:
    DataTab(LibraryStore &store, IconSource &icons, QWidget *parent = nullptr);

    // The path of the file in use.
    void syncPath();
    void refreshDataLinks();

    void toggleDataLink(const QUuid &id, bool checked);
    void selectAllDataLinks();
    void deleteCheckedLinks();

    QLabel *pathLabel() const { return m_pathLabel; }
    QCheckBox *selectAll() const { return m_selectAll; }
    QPushButton *deleteChecked() const { return m_deleteChecked; }
    QTableWidget *linksTable() const { return m_table; }
    const QSet<QUuid> &checkedLinks() const { return m_checked; }

Q_SIGNALS:
    // A switch of the data file finished (or was cancelled).
    void dataFileSwitched();
    void iconsRefreshed();
    void importRequested();
    void exportRequested();

private:
    void reload();
    QWidget *linkRow(const Vantle &vantle);
    void updateLinkSelectionControls();

    LibraryStore &m_store;
    IconSource &m_icons;
    QLabel *m_pathLabel;
    QCheckBox *m_selectAll;
    QTableWidget *m_table;
    QPushButton *m_deleteChecked;
    QList<Vantle> m_links;
    QSet<QUuid> m_checked;
};
