/*
 * Holds the state behind the shelf and passes each change on to the part that works it out.
 * Library, options and filter are inputs; rebuildItems() turns them into m_shown, which the
 * display, layout and selection methods read. m_shown and the keyboard selection are positions,
 * the first into m_items and the second into the displayed list, so they mean something only for
 * the lists they were made from.
 */
#include "core/shelf/shelfcontent.h"

#include "core/destinations/directurlresolver.h"
#include "core/destinations/searchengineresolver.h"
#include "core/shelf/gridnavigation.h"

using namespace Qt::StringLiterals;

void ShelfContent::setItems(const QList<Vantle> &items)
{
    // m_shown still holds positions in the previous library after this, so rebuildItems() must run
    // before the displayed Vantles are read.
    m_items = items;
    m_index.build(items);
    m_sidebar.setItems(items);
    // Positions now stand for other items, so their counts are dropped. m_lineCache goes by name
    // and stays useful.
    m_lineCounts.assign(static_cast<size_t>(items.size()), 0);
}

bool ShelfContent::chooseSidebarEntry(qsizetype row)
{
    const std::optional<QString> id = m_sidebar.choosableId(row);
    if (!id)
        return false;
    // Only the filter changes here; m_shown keeps the former selection of items until the rebuild.
    m_filter = ShelfFilter::fromId(*id);
    return true;
}

void ShelfContent::applyStartupView(StartupView view, const QString &lastFilter)
{
    switch (view) {
    case StartupView::All: setCurrentFilter(u"all"_s); break;
    case StartupView::Recent: setCurrentFilter(u"recent"_s); break;
    case StartupView::Last: setCurrentFilter(lastFilter); break;
    }
    clearKeyboardSelection();
}

void ShelfContent::rebuildItems(const QString &filterText)
{
    m_shown = ShelfArrangement::arrange(m_items, m_index, m_filter, SearchIndex::query(filterText),
                                        m_options);
    // The old index pointed into the previous display order, so it is dropped before a first match
    // is chosen.
    clearKeyboardSelection();
    if (m_options.selectFirstMatch && !filterText.trimmed().isEmpty() &&
        !m_shown.displayed.empty()) {
        m_keyboardIndex = 0;
        m_firstMatch = true;
    }
}

QList<VantleGroup> ShelfContent::groups() const
{
    QList<VantleGroup> result;
    for (const ShelfArrangement::Group &group : m_shown.groups) {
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
    // Without groups the names come from the display order, so the result has one section even
    // when nothing is shown.
    if (m_shown.groups.isEmpty())
        return {ShelfSection{QString(), names(m_shown.displayed)}};
    QList<ShelfSection> result;
    for (const ShelfArrangement::Group &group : m_shown.groups)
        result.append(ShelfSection{group.title, names(group.items)});
    return result;
}

ShelfGeometry ShelfContent::layout(ShelfGeometry::Input base, const FontMetrics &font,
                                   const FontMetrics &headerFont, const QString &fontKey)
{
    const QList<ShelfArrangement::Group> &groups = m_shown.groups;
    // Sections and counts passed in by the caller are replaced. Names are left out, since line
    // counts are fetched through the callback below.
    base.sections.clear();
    base.counts.clear();
    if (groups.isEmpty()) {
        base.sections.append(ShelfSection{QString(), {}});
        base.counts.append(qsizetype(m_shown.displayed.size()));
    } else {
        for (const ShelfArrangement::Group &group : groups) {
            base.sections.append(ShelfSection{group.title, {}});
            base.counts.append(qsizetype(group.items.size()));
        }
    }
    // Captures this call's arguments by reference, so the callback must not be used after layout()
    // returns.
    base.lineCount = [&](qsizetype section, qsizetype item, double textWidth) {
        // The counts hold for one width and font at a time; a change of either resets them to
        // unknown.
        if (textWidth != m_lineWidth || fontKey != m_lineFont) {
            std::fill(m_lineCounts.begin(), m_lineCounts.end(), 0);
            m_lineWidth = textWidth;
            m_lineFont = fontKey;
        }
        // `item` counts within its section, and is translated to a library position. The same
        // Vantle under two tags therefore shares one count.
        const qsizetype position = groups.isEmpty() ? m_shown.displayed[size_t(item)]
                                                    : groups[section].items[size_t(item)];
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
        GridNavigation::move(m_keyboardIndex, qsizetype(m_shown.displayed.size()), dx, dy, frames);
    // None means an empty display. At the edge of the list the index stays the same, yet the
    // result is true and the selection no longer counts as a first match.
    if (!next)
        return false;
    m_keyboardIndex = next;
    m_firstMatch = false;
    return true;
}

std::optional<Vantle> ShelfContent::selectionToOpen(std::optional<qsizetype> viewSelection) const
{
    // A keyboard selection takes precedence, and if it is out of range the view's selection is not
    // tried instead.
    const std::optional<qsizetype> index = m_keyboardIndex ? m_keyboardIndex : viewSelection;
    if (!index || *index < 0 || *index >= qsizetype(m_shown.displayed.size()))
        return std::nullopt;
    return std::as_const(m_items)[m_shown.displayed[size_t(*index)]];
}

bool ShelfContent::hasLocalMatch(const QString &text) const
{
    // Searches the whole library, so a Vantle hidden by the current filter counts as well.
    return m_index.matchesAny(SearchIndex::query(text));
}

std::optional<QUrl> ShelfContent::commandURL(const QString &text) const
{
    // Search engines are tried first and do not depend on local matches, unlike typed addresses.
    if (auto url = SearchEngineResolver::url(text, m_options.searchEngines))
        return url;
    if (m_options.openTypedURLs && !hasLocalMatch(text))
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

QList<Vantle> ShelfContent::displayedVantles() const
{
    QList<Vantle> shown;
    shown.reserve(displayedCount());
    // Copies in display order, so a Vantle shown under two tags is in the list twice.
    for (qsizetype i = 0; i < displayedCount(); ++i)
        shown.append(displayedVantle(i));
    return shown;
}
