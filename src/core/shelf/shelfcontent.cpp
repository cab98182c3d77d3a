#include "core/shelf/shelfcontent.h"

#include "core/destinations/directurlresolver.h"
#include "core/destinations/searchengineresolver.h"
#include "core/model/tagpath.h"
#include "core/shelf/shelfgeometry.h"
#include "core/store/preferences.h"
#include "core/support/naturalorder.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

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
    m_searchText.clear();
    m_searchOffsets.clear();
    m_searchOffsets.reserve(static_cast<size_t>(items.size()) + 1);
    m_nameKeys.clear();
    m_nameKeys.reserve(static_cast<size_t>(items.size()));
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
        m_nameKeys.push_back(NaturalOrder::sortKey(vantle.name));
    }
    m_searchOffsets.push_back(m_searchText.size());
}

void ShelfContent::rebuildSidebar()
{
    m_sidebarEntries =
        SidebarEntry::viewEntries(m_preferences.presentation() == PresentationMode::List);
    if (m_preferences.showTypeFilters())
        m_sidebarEntries += SidebarEntry::typeEntries();
    if (m_preferences.showTags()) {
        QSet<QString> paths;
        for (const Vantle &vantle : std::as_const(m_items)) {
            for (const QString &tag : vantle.tags) {
                for (const QString &path : TagPath::pathAndAncestors(tag))
                    paths.insert(path);
            }
        }
        if (!paths.isEmpty()) {
            m_sidebarEntries.append(SidebarEntry::tagDivider());
            QStringList sorted(paths.cbegin(), paths.cend());
            std::sort(sorted.begin(), sorted.end(), NaturalOrder::less);
            for (const QString &path : std::as_const(sorted))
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

void ShelfContent::rebuildItems(const QString &filterText)
{
    const std::string query = searchForm(filterText.trimmed());
    const PresentationMode presentation = m_preferences.presentation();
    const ArrangementMode arrangement = m_preferences.arrangement();
    const bool recent = m_currentFilter == u"recent";

    std::vector<qsizetype> kept;
    kept.reserve(static_cast<size_t>(m_items.size()));
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (passesFilter(m_items[i]) && passesTextTest(i, query))
            kept.push_back(i);
    }

    const auto byName = [this](qsizetype a, qsizetype b) {
        return m_nameKeys[size_t(a)].compare(m_nameKeys[size_t(b)]) < 0;
    };
    if (recent) {
        std::stable_sort(kept.begin(), kept.end(), [this](qsizetype a, qsizetype b) {
            const auto &x = m_items[a].lastOpenedAt;
            const auto &y = m_items[b].lastOpenedAt;
            return x && (!y || *x > *y);
        });
        const auto limit = static_cast<size_t>(std::max<qint64>(m_preferences.recentSize(), 0));
        if (kept.size() > limit)
            kept.resize(limit);
    } else if (arrangement == ArrangementMode::Manual) {
        std::stable_sort(kept.begin(), kept.end(), [this](qsizetype a, qsizetype b) {
            return m_items[a].manualOrder < m_items[b].manualOrder;
        });
    } else if (arrangement == ArrangementMode::Type) {
        std::stable_sort(kept.begin(), kept.end(), [&](qsizetype a, qsizetype b) {
            const std::string_view x = m_items[a].kind.rawValueUtf8();
            const std::string_view y = m_items[b].kind.rawValueUtf8();
            return x != y ? x < y : byName(a, b);
        });
    } else {
        std::stable_sort(kept.begin(), kept.end(), byName);
    }

    const auto vantles = [this](const std::vector<qsizetype> &indices) {
        QList<Vantle> list;
        list.reserve(qsizetype(indices.size()));
        for (const qsizetype i : indices)
            list.append(m_items[i]);
        return list;
    };

    m_groups.clear();
    m_keyboardIndex.reset();
    if (presentation == PresentationMode::List) {
        if (!recent)
            std::stable_sort(kept.begin(), kept.end(), byName);
        m_displayed = vantles(kept);
        return;
    }
    if (recent || m_currentFilter == u"favorites") {
        m_displayed = vantles(kept);
        return;
    }

    std::vector<qsizetype> favorites;
    std::vector<qsizetype> rest;
    for (const qsizetype i : kept) {
        if (m_currentFilter == u"all" && m_items[i].isFavorite())
            favorites.push_back(i);
        else
            rest.push_back(i);
    }

    if (arrangement == ArrangementMode::Tags) {
        // The rest is in name order already, so each tag's members come out
        // sorted by name, as the grouping by tags sorts them.
        m_groups = VantleGroup::byTags(vantles(rest));
    } else if (arrangement == ArrangementMode::Type) {
        for (const VantleKind kind : VantleKind::allCases()) {
            std::vector<qsizetype> members;
            std::copy_if(rest.cbegin(), rest.cend(), std::back_inserter(members),
                         [&](qsizetype i) { return m_items[i].kind == kind; });
            if (!members.empty())
                m_groups.append(
                    {kind.groupLabel(), vantles(members), u"type:"_s + kind.rawValue()});
        }
    }
    if (!favorites.empty()) {
        if (m_groups.isEmpty() && !rest.empty())
            m_groups.append({QString(), vantles(rest), std::nullopt});
        m_groups.prepend({u"Favorites"_s, vantles(favorites), std::nullopt});
    }
    if (m_groups.isEmpty()) {
        m_displayed = vantles(rest);
    } else {
        m_displayed.clear();
        for (const VantleGroup &group : std::as_const(m_groups))
            m_displayed += group.items;
    }
}

QList<ShelfSection> ShelfContent::sections() const
{
    const auto names = [](const QList<Vantle> &vantles) {
        QStringList list;
        list.reserve(vantles.size());
        for (const Vantle &vantle : vantles)
            list.append(vantle.name);
        return list;
    };
    if (m_groups.isEmpty())
        return {ShelfSection{QString(), names(m_displayed)}};
    QList<ShelfSection> result;
    for (const VantleGroup &group : m_groups)
        result.append(ShelfSection{group.title, names(group.items)});
    return result;
}

qsizetype ShelfContent::flatIndex(qsizetype section, qsizetype item) const
{
    qsizetype index = item;
    for (qsizetype s = 0; s < section && s < m_groups.size(); ++s)
        index += m_groups[s].items.size();
    return index;
}

std::pair<qsizetype, qsizetype> ShelfContent::indexPath(qsizetype index) const
{
    qsizetype remaining = index;
    for (qsizetype s = 0; s < m_groups.size(); ++s) {
        if (remaining < m_groups[s].items.size())
            return {s, remaining};
        remaining -= m_groups[s].items.size();
    }
    return {0, index};
}

bool ShelfContent::moveKeyboard(int dx, int dy, const QList<QList<QRectF>> *frames)
{
    const qsizetype count = m_displayed.size();
    if (count == 0)
        return false;
    if (!m_keyboardIndex) {
        m_keyboardIndex = dy < 0 ? count - 1 : 0;
        return true;
    }
    const qsizetype current = *m_keyboardIndex;
    if (dy != 0 && frames) {
        QList<QRectF> flat;
        for (const QList<QRectF> &section : *frames)
            flat += section;
        if (current >= flat.size())
            return true;
        const QPointF from = flat[current].center();
        std::optional<qsizetype> best;
        for (qsizetype i = 0; i < flat.size() && i < count; ++i) {
            const QPointF to = flat[i].center();
            const bool candidate = dy < 0 ? to.y() < from.y() - 1 : to.y() > from.y() + 1;
            if (!candidate)
                continue;
            if (!best) {
                best = i;
                continue;
            }
            const QPointF at = flat[*best].center();
            const double vertical = std::abs(to.y() - from.y());
            const double bestVertical = std::abs(at.y() - from.y());
            if (vertical < bestVertical - 1 ||
                (std::abs(vertical - bestVertical) <= 1 &&
                 std::abs(to.x() - from.x()) < std::abs(at.x() - from.x())))
                best = i;
        }
        if (best)
            m_keyboardIndex = *best;
        return true;
    }
    m_keyboardIndex = std::clamp<qsizetype>(current + dx, 0, count - 1);
    return true;
}

std::optional<Vantle> ShelfContent::selectionToOpen(std::optional<qsizetype> viewSelection) const
{
    const std::optional<qsizetype> index = m_keyboardIndex ? m_keyboardIndex : viewSelection;
    if (!index || *index < 0 || *index >= m_displayed.size())
        return std::nullopt;
    return m_displayed[*index];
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
    for (const Vantle &item : m_items) {
        if (item.id == id)
            return item;
    }
    return std::nullopt;
}
