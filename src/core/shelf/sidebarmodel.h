#pragma once

#include "core/model/sidebarentry.h"
#include "core/model/vantle.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

struct ShelfOptions;

// The sidebar's rows: the views, the kinds when shown, and the tree of every
// tag of the library when shown.
class SidebarModel {
public:
    // The library changed: its tag tree is collected again when next needed.
    void setItems(const QList<Vantle> &items);
    void rebuild(const ShelfOptions &options);

    const QList<SidebarEntry> &entries() const { return m_entries; }
    // The first row with this id, if any.
    std::optional<qsizetype> rowOf(const QString &id) const;
    // The id a click on the row chooses; none for a separator or no row.
    std::optional<QString> choosableId(qsizetype row) const;

private:
    // Every path of `tags` and their ancestors, in natural order.
    static QStringList sortedPaths(const QSet<QString> &tags);

    QList<Vantle> m_items;
    bool m_itemsChanged = false;
    // The library's distinct tags when the tree was last made.
    QSet<QString> m_tags;
    // The rows of every tag path and its ancestors, sorted; none until the
    // sidebar needs them.
    std::optional<QList<SidebarEntry>> m_tagPaths;
    QList<SidebarEntry> m_entries;
};
