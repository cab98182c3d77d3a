#pragma once

#include "core/settings/groupcolorkeys.h"

#include <QList>
#include <QWidget>

class GroupColorRow;
class LibraryStore;
class Preferences;
class QVBoxLayout;

// The Colors tab: a row per kind, per tag and for the untagged Vantles. The
// rows are built again only when the set of groups changes.
class ColorsTab : public QWidget {
    Q_OBJECT

public:
    ColorsTab(Preferences &preferences, const LibraryStore &store, QWidget *parent = nullptr);

    void refreshColors();
    const QList<GroupColorRow *> &rows() const { return m_rows; }

private:
    Preferences &m_preferences;
    const LibraryStore &m_store;
    QWidget *m_document;
    QVBoxLayout *m_stack;
    QList<GroupColorRow *> m_rows;
    QStringList m_keys;
};
