#include "core/shelf/shelfcontent.h"

#include "core/destinations/directurlresolver.h"
#include "core/destinations/searchengineresolver.h"
#include "core/model/tagpath.h"
#include "core/shelf/gridnavigation.h"
#include "core/store/preferences.h"
#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>
#include <cstring>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

// Lower case, canonical composition: "É" and "e" + combining acute both
// become "é", so containment ignores case and normalisation form alone.
std::string searchForm(const QString &text)
{
    return text.toLower().normalized(QString::NormalizationForm_C).toStdString();
}

} // namespace

ShelfContent::ShelfContent(Preferences &preferences)
    : m_preferences(preferences)
{}

void ShelfContent::setItems(const QList<Vantle> &items)
{
    m_items = items;
    m_tagPaths.reset();
    m_lineCounts.assign(static_cast<size_t>(items.size()), 0);
    m_searchText.clear();
    m_searchOffsets.clear();
    m_searchOffsets.reserve(static_cast<size_t>(items.size()) + 1);
    std::vector<QCollatorSortKey> nameKeys;
    nameKeys.reserve(static_cast<size_t>(items.size()));
    for (const Vantle &vantle : items) {
        m_searchOffsets.push_back(m_searchText.size());
        for (const QString *field : {&vantle.name, &vantle.target}) {
            m_searchText += searchForm(*field);
            m_searchText += '\0';
        }
        m_searchText += searchForm(vantle.tags.join(u' '));
        m_searchText += '\0';
        m_searchText += searchForm(vantle.notes);
        m_searchText += '\0';
        nameKeys.push_back(NaturalOrder::sortKey(vantle.name));
    }
    m_searchOffsets.push_back(m_searchText.size());

    std::vector<qsizetype> library(static_cast<size_t>(items.size()));
    std::iota(library.begin(), library.end(), 0);
    const auto byName = [&](qsizetype a, qsizetype b) {
        return nameKeys[size_t(a)].compare(nameKeys[size_t(b)]) < 0;
    };
    m_byName = library;
    std::stable_sort(m_byName.begin(), m_byName.end(), byName);
    m_nameRank.assign(library.size(), 0);
    for (size_t position = 1; position < m_byName.size(); ++position) {
        const qsizetype previous = m_byName[position - 1];
        const qsizetype current = m_byName[position];
        m_nameRank[size_t(current)] =
            m_nameRank[size_t(previous)] + (byName(previous, current) ? 1 : 0);
    }
    // Kinds by raw value as text (app, email, file, folder, unknown, web), then names.
    m_byType = m_byName;
    std::stable_sort(m_byType.begin(), m_byType.end(), [this](qsizetype a, qsizetype b) {
        return std::as_const(m_items)[a].kind.rawValueUtf8() <
               std::as_const(m_items)[b].kind.rawValueUtf8();
    });
    m_byManualOrder = library;
    std::stable_sort(
        m_byManualOrder.begin(), m_byManualOrder.end(), [this](qsizetype a, qsizetype b) {
            return std::as_const(m_items)[a].manualOrder < std::as_const(m_items)[b].manualOrder;
        });
}

void ShelfContent::rebuildSidebar()
{
    m_sidebarEntries =
        SidebarEntry::viewEntries(m_preferences.presentation() == PresentationMode::List);
    if (m_preferences.showTypeFilters())
        m_sidebarEntries += SidebarEntry::typeEntries();
    if (m_preferences.showTags()) {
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
            m_sidebarEntries.append(SidebarEntry::tagDivider());
            for (const QString &path : std::as_const(*m_tagPaths))
                m_sidebarEntries.append(SidebarEntry::tagEntry(path));
        }
    }
}

std::optional<qsizetype> ShelfContent::selectedSidebarRow() const
{
    for (qsizetype row = 0; row < m_sidebarEntries.size(); ++row) {
        if (m_sidebarEntries[row].id == m_currentFilter)
            return row;
    }
    return std::nullopt;
}

bool ShelfContent::chooseSidebarEntry(qsizetype row)
{
    if (row < 0 || row >= m_sidebarEntries.size() ||
        m_sidebarEntries[row].category == SidebarEntry::Category::Separator)
        return false;
    m_currentFilter = m_sidebarEntries[row].id;
    m_preferences.setLastFilter(m_currentFilter);
    return true;
}

void ShelfContent::applyStartupView()
{
    switch (m_preferences.startupView()) {
    case StartupView::All: m_currentFilter = u"all"_s; break;
    case StartupView::Recent: m_currentFilter = u"recent"_s; break;
    case StartupView::Last: m_currentFilter = m_preferences.lastFilter(); break;
    }
    m_keyboardIndex.reset();
}

bool ShelfContent::passesFilter(const Vantle &vantle) const
{
    const QString &filter = m_currentFilter;
    if (filter == u"favorites")
        return vantle.isFavorite();
    if (filter == u"untagged")
        return vantle.tags.isEmpty();
    if (filter.startsWith(u"type:"))
        return QStringView(filter).sliced(5) == vantle.kind.rawValue();
    if (filter.startsWith(u"tag:")) {
        const QString path = filter.sliced(4);
        return std::any_of(vantle.tags.cbegin(), vantle.tags.cend(),
                           [&](const QString &tag) { return TagPath::isUnder(tag, path); });
    }
    return true;
}

bool ShelfContent::passesTextTest(qsizetype item, const std::string &query) const
{
    if (query.empty())
        return true;
    const size_t begin = m_searchOffsets[static_cast<size_t>(item)];
    const size_t end = m_searchOffsets[static_cast<size_t>(item) + 1];
    return ::memmem(m_searchText.data() + begin, end - begin, query.data(), query.size()) !=
           nullptr;
}

std::vector<qsizetype> ShelfContent::orderedKept(const std::vector<char> &kept,
                                                 const std::vector<qsizetype> &order) const
{
    std::vector<qsizetype> result;
    for (const qsizetype i : order) {
        if (kept[size_t(i)])
            result.push_back(i);
    }
    return result;
}

void ShelfContent::rebuildItems(const QString &filterText)
{
    const std::string query = searchForm(filterText.trimmed());
    const PresentationMode presentation = m_preferences.presentation();
    const ArrangementMode arrangement = m_preferences.arrangement();
    const bool recent = m_currentFilter == u"recent";

    std::vector<char> kept(static_cast<size_t>(m_items.size()), 0);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        kept[size_t(i)] = passesFilter(std::as_const(m_items)[i]) && passesTextTest(i, query);

    // Every order is stable, so Vantles that compare equal keep library order.
    std::vector<qsizetype> ordered;
    if (recent) {
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            if (kept[size_t(i)])
                ordered.push_back(i);
        }
        // Newest first; never opened counts as the earliest time.
        std::stable_sort(ordered.begin(), ordered.end(), [this](qsizetype a, qsizetype b) {
            const auto &x = std::as_const(m_items)[a].lastOpenedAt;
            const auto &y = std::as_const(m_items)[b].lastOpenedAt;
            return x && (!y || *x > *y);
        });
        const auto limit = static_cast<size_t>(std::max<qint64>(m_preferences.recentSize(), 0));
        if (ordered.size() > limit)
            ordered.resize(limit);
    } else if (arrangement == ArrangementMode::Alphabetical ||
               arrangement == ArrangementMode::Tags) {
        ordered = orderedKept(kept, m_byName);
    } else {
        ordered =
            orderedKept(kept, arrangement == ArrangementMode::Type ? m_byType : m_byManualOrder);
        // The list presentation reads alphabetically whatever the arrangement:
        // sorted by name again, equal names keeping the arrangement's order.
        if (presentation == PresentationMode::List)
            std::stable_sort(ordered.begin(), ordered.end(), [this](qsizetype a, qsizetype b) {
                return m_nameRank[size_t(a)] < m_nameRank[size_t(b)];
            });
    }

    m_groups.clear();
    m_keyboardIndex.reset();
    if (presentation == PresentationMode::List || recent || m_currentFilter == u"favorites") {
        m_displayed = std::move(ordered);
        return;
    }

    std::vector<qsizetype> favorites;
    std::vector<qsizetype> rest;
    for (const qsizetype i : ordered) {
        if (m_currentFilter == u"all" && std::as_const(m_items)[i].isFavorite())
            favorites.push_back(i);
        else
            rest.push_back(i);
    }

    if (arrangement == ArrangementMode::Tags) {
        // The grouping by tags: one group a distinct tag in natural order,
        // members in name order (the rest is in name order already), then the
        // untagged ones.
        QStringList tags;
        QSet<QString> seen;
        for (const qsizetype i : rest) {
            for (const QString &tag : std::as_const(m_items)[i].tags) {
                if (!seen.contains(tag)) {
                    seen.insert(tag);
                    tags.append(tag);
                }
            }
        }
        std::stable_sort(tags.begin(), tags.end(), NaturalOrder::less);
        QHash<QString, qsizetype> groupOf;
        for (const QString &tag : std::as_const(tags)) {
            groupOf.insert(tag, m_groups.size());
            m_groups.append({tag, {}, u"tag:"_s + tag});
        }
        Group untagged{u"Untagged"_s, {}, u"untagged"_s};
        for (const qsizetype i : rest) {
            const QStringList &itemTags = std::as_const(m_items)[i].tags;
            if (itemTags.isEmpty())
                untagged.items.push_back(i);
            QSet<qsizetype> placed;
            for (const QString &tag : itemTags) {
                const qsizetype group = groupOf.value(tag);
                if (!placed.contains(group)) {
                    placed.insert(group);
                    m_groups[group].items.push_back(i);
                }
            }
        }
        if (!untagged.items.empty())
            m_groups.append(std::move(untagged));
    } else if (arrangement == ArrangementMode::Type) {
        for (const VantleKind kind : VantleKind::allCases()) {
            Group group{kind.groupLabel(), {}, u"type:"_s + kind.rawValue()};
            std::copy_if(rest.cbegin(), rest.cend(), std::back_inserter(group.items),
                         [&](qsizetype i) { return std::as_const(m_items)[i].kind == kind; });
            if (!group.items.empty())
                m_groups.append(std::move(group));
        }
    }
    if (!favorites.empty()) {
        if (m_groups.isEmpty() && !rest.empty())
            m_groups.append({QString(), rest, std::nullopt});
        m_groups.prepend({u"Favorites"_s, std::move(favorites), std::nullopt});
    }
    if (m_groups.isEmpty()) {
        m_displayed = std::move(rest);
    } else {
        m_displayed.clear();
        for (const Group &group : std::as_const(m_groups))
            m_displayed.insert(m_displayed.end(), group.items.cbegin(), group.items.cend());
    }
}

QList<VantleGroup> ShelfContent::groups() const
{
    QList<VantleGroup> result;
    for (const Group &group : m_groups) {
        QList<Vantle> items;
        for (const qsizetype i : group.items)
            items.append(std::as_const(m_items)[i]);
        result.append({group.title, items, group.colorKey});
    }
    return result;
}

QList<ShelfSection> ShelfContent::sections() const
{
    const auto names = [this](const std::vector<qsizetype> &indices) {
        QStringList list;
        list.reserve(qsizetype(indices.size()));
        for (const qsizetype i : indices)
            list.append(std::as_const(m_items)[i].name);
        return list;
    };
    if (m_groups.isEmpty())
        return {ShelfSection{QString(), names(m_displayed)}};
    QList<ShelfSection> result;
    for (const Group &group : m_groups)
        result.append(ShelfSection{group.title, names(group.items)});
    return result;
}

ShelfGeometry ShelfContent::layout(ShelfGeometry::Input base, const FontMetrics &font,
                                   const FontMetrics &headerFont, const QString &fontKey)
{
    base.sections.clear();
    base.counts.clear();
    if (m_groups.isEmpty()) {
        base.sections.append(ShelfSection{QString(), {}});
        base.counts.append(qsizetype(m_displayed.size()));
    } else {
        for (const Group &group : std::as_const(m_groups)) {
            base.sections.append(ShelfSection{group.title, {}});
            base.counts.append(qsizetype(group.items.size()));
        }
    }
    base.lineCount = [&](qsizetype section, qsizetype item, double textWidth) {
        if (textWidth != m_lineWidth || fontKey != m_lineFont) {
            std::fill(m_lineCounts.begin(), m_lineCounts.end(), 0);
            m_lineWidth = textWidth;
            m_lineFont = fontKey;
        }
        const qsizetype position =
            m_groups.isEmpty() ? m_displayed[size_t(item)] : m_groups[section].items[size_t(item)];
        int &lines = m_lineCounts[size_t(position)];
        if (lines == 0)
            lines = m_lineCache.lineCount(std::as_const(m_items)[position].name, textWidth, font,
                                          fontKey);
        return lines;
    };
    return ShelfGeometry::compute(base, font, headerFont);
}

bool ShelfContent::moveKeyboard(int dx, int dy, const QList<QList<QRectF>> *frames)
{
    const std::optional<qsizetype> next =
        GridNavigation::move(m_keyboardIndex, qsizetype(m_displayed.size()), dx, dy, frames);
    if (!next)
        return false;
    m_keyboardIndex = next;
    return true;
}

std::optional<Vantle> ShelfContent::selectionToOpen(std::optional<qsizetype> viewSelection) const
{
    const std::optional<qsizetype> index = m_keyboardIndex ? m_keyboardIndex : viewSelection;
    if (!index || *index < 0 || *index >= qsizetype(m_displayed.size()))
        return std::nullopt;
    return std::as_const(m_items)[m_displayed[size_t(*index)]];
}

bool ShelfContent::hasLocalMatch(const QString &text) const
{
    const std::string query = searchForm(text.trimmed());
    if (query.empty())
        return false;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (passesTextTest(i, query))
            return true;
    }
    return false;
}

std::optional<QUrl> ShelfContent::commandURL(const QString &text) const
{
    if (auto url = SearchEngineResolver::url(text, m_preferences.searchEngines()))
        return url;
    if (m_preferences.openTypedURLs() && !hasLocalMatch(text))
        return DirectURLResolver::url(text);
    return std::nullopt;
}

std::optional<Vantle> ShelfContent::vantle(const QUuid &id) const
{
    for (const Vantle &item : std::as_const(m_items)) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}
