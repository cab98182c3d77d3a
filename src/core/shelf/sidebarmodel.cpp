#include "core/shelf/sidebarmodel.h"

#include "core/model/tagpath.h"
#include "core/shelf/shelfoptions.h"
#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

void SidebarModel::setItems(const QList<Vantle> &items)
{
    m_items = items;
    m_itemsChanged = true;
}

void SidebarModel::rebuild(const ShelfOptions &options)
{
    m_entries = SidebarEntry::viewEntries(options.presentation == PresentationMode::List);
    if (options.showTypeFilters)
        m_entries += SidebarEntry::typeEntries();
    if (!options.showTags)
        return;
    // The tag tree changes only with the library's tags: an open or an edit
    // of anything else keeps it, and a change of tags sorts it once.
    if (std::exchange(m_itemsChanged, false) || !m_tagPaths) {
        QSet<QString> tags;
        for (const Vantle &vantle : std::as_const(m_items)) {
            for (const QString &tag : vantle.tags)
                tags.insert(tag);
        }
        if (tags != m_tags || !m_tagPaths) {
            m_tags = std::move(tags);
            m_tagPaths.emplace();
            for (const QString &path : sortedPaths(m_tags))
                m_tagPaths->append(SidebarEntry::tagEntry(path));
        }
    }
    if (!m_tagPaths->isEmpty()) {
        m_entries.append(SidebarEntry::tagDivider());
        m_entries.append(*m_tagPaths);
    }
}

QStringList SidebarModel::sortedPaths(const QSet<QString> &tags)
{
    QSet<QString> paths;
    for (const QString &tag : tags) {
        for (const QString &path : TagPath::pathAndAncestors(tag))
            paths.insert(path);
    }
    // Each path's sort key once, rather than collating at every comparison.
    std::vector<std::pair<QCollatorSortKey, const QString *>> keyed;
    keyed.reserve(size_t(paths.size()));
    for (const QString &path : std::as_const(paths))
        keyed.emplace_back(NaturalOrder::sortKey(path), &path);
    // Paths equal in natural order ("a", "A") by their characters: the order
    // is the same whatever the hash order of the set.
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (const int order = a.first.compare(b.first); order != 0)
            return order < 0;
        return *a.second < *b.second;
    });
    QStringList sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (const auto &[key, path] : keyed)
        sorted << *path;
    return sorted;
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
