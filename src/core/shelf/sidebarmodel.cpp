#include "core/shelf/sidebarmodel.h"

#include "core/model/tagpath.h"
#include "core/shelf/shelfoptions.h"
#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>

void SidebarModel::setItems(const QList<Vantle> &items)
{
    m_items = items;
    m_tagPaths.reset();
}

void SidebarModel::rebuild(const ShelfOptions &options)
{
    m_entries = SidebarEntry::viewEntries(options.presentation == PresentationMode::List);
    if (options.showTypeFilters)
        m_entries += SidebarEntry::typeEntries();
    if (!options.showTags)
        return;
    // The tag tree changes only with the library: sorted once a change.
    if (!m_tagPaths) {
        QSet<QString> paths;
        for (const Vantle &vantle : std::as_const(m_items)) {
            for (const QString &tag : vantle.tags) {
                for (const QString &path : TagPath::pathAndAncestors(tag))
                    paths.insert(path);
            }
        }
        m_tagPaths = QStringList(paths.cbegin(), paths.cend());
        std::sort(m_tagPaths->begin(), m_tagPaths->end(), NaturalOrder::less);
    }
    if (!m_tagPaths->isEmpty()) {
        m_entries.append(SidebarEntry::tagDivider());
        for (const QString &path : std::as_const(*m_tagPaths))
            m_entries.append(SidebarEntry::tagEntry(path));
    }
}

std::optional<qsizetype> SidebarModel::rowOf(const QString &id) const
{
    for (qsizetype row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].id == id)
            return row;
    }
    return std::nullopt;
}

std::optional<QString> SidebarModel::choosableId(qsizetype row) const
{
    if (row < 0 || row >= m_entries.size() ||
        m_entries[row].category == SidebarEntry::Category::Separator)
        return std::nullopt;
    return m_entries[row].id;
}
