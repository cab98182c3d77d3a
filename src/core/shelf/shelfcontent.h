#pragma once

#include "core/model/vantlegroup.h"
#include "core/shelf/labellinecache.h"
#include "core/shelf/searchindex.h"
#include "core/shelf/shelfarrangement.h"
#include "core/shelf/shelffilter.h"
#include "core/shelf/shelfgeometry.h"
#include "core/shelf/shelfoptions.h"
#include "core/shelf/sidebarmodel.h"

#include <QList>
#include <QRectF>
#include <QUrl>

#include <optional>
#include <vector>

class FontMetrics;

// What the shelf shows, without any window: the sidebar rows, the filter, the
// Vantles shown and their sections, and the keyboard selection. The window
// feeds it the library, the settings it reads, the filter text and key
// presses, and draws the result.
class ShelfContent {
public:
    // Take effect with the next rebuild of the sidebar or the items.
    void setOptions(ShelfOptions options) { m_options = std::move(options); }
    const ShelfOptions &options() const { return m_options; }

    // The store's items, in library order. Prepares what every keystroke
    // needs (search texts, sort keys) once a library change.
    void setItems(const QList<Vantle> &items);
    const QList<Vantle> &items() const { return m_items; }

    void rebuildSidebar() { m_sidebar.rebuild(m_options); }
    const QList<SidebarEntry> &sidebarEntries() const { return m_sidebar.entries(); }
    // The row whose id is the current filter, if any.
    std::optional<qsizetype> selectedSidebarRow() const { return m_sidebar.rowOf(currentFilter()); }

    // The filter in its stored text form.
    const QString &currentFilter() const { return m_filter.id(); }
    void setCurrentFilter(const QString &filter) { m_filter = ShelfFilter::fromId(filter); }
    // The user picked a row: a separator is refused; otherwise the filter
    // changes (the caller remembers it as the last filter). Rebuild the items after.
    bool chooseSidebarEntry(qsizetype row);
    // Each showing: the filter the startup view asks for, no selection.
    void applyStartupView(StartupView view, const QString &lastFilter);

    void rebuildItems(const QString &filterText);

    // The Vantles shown, in display order across sections (a Vantle can be
    // shown twice, under two tags).
    qsizetype displayedCount() const { return qsizetype(m_shown.displayed.size()); }
    // The Vantles shown, in their order.
    QList<Vantle> displayedVantles() const;
    const Vantle &displayedVantle(qsizetype index) const
    {
        return m_items[m_shown.displayed[size_t(index)]];
    }

    // The sections; none means one untitled section of everything shown.
    qsizetype groupCount() const { return m_shown.groups.size(); }
    const QString &groupTitle(qsizetype group) const { return m_shown.groups[group].title; }
    const std::optional<QString> &groupColorKey(qsizetype group) const
    {
        return m_shown.groups[group].colorKey;
    }
    qsizetype groupSize(qsizetype group) const
    {
        return qsizetype(m_shown.groups[group].items.size());
    }
    QList<VantleGroup> groups() const;

    // One section a group, or one untitled section of everything shown.
    QList<ShelfSection> sections() const;

    // The geometry of what is shown. `base` carries width, presentation,
    // densities, icon size and type line; names are wrapped once a width and
    // font (`fontKey`) and remembered across keystrokes and library changes.
    ShelfGeometry layout(ShelfGeometry::Input base, const FontMetrics &font,
                         const FontMetrics &headerFont, const QString &fontKey);

    // With text in the filter and "Select the first match as you type", the
    // first match is selected until the user moves the selection.
    std::optional<qsizetype> keyboardIndex() const { return m_keyboardIndex; }
    bool isFirstMatchSelection() const { return m_firstMatch; }
    void clearKeyboardSelection()
    {
        m_keyboardIndex.reset();
        m_firstMatch = false;
    }
    // Moves the selection; `frames` are the item frames of the current
    // geometry section by section (none: move through the list by dx).
    // False when nothing was there to move.
    bool moveKeyboard(int dx, int dy, const QList<QList<QRectF>> *frames);

    // What Return opens: the keyboard selection, else the view's selection.
    std::optional<Vantle> selectionToOpen(std::optional<qsizetype> viewSelection) const;

    // Return in the filter field: a search URL, or a typed web address when no
    // Vantle matches the text; none when Return should open the selection.
    std::optional<QUrl> commandURL(const QString &text) const;
    bool hasLocalMatch(const QString &text) const;

    // A per-Vantle shortcut: the Vantle with that id, in library order.
    std::optional<Vantle> vantle(const QUuid &id) const;

private:
    ShelfOptions m_options;
    QList<Vantle> m_items;
    SearchIndex m_index;
    SidebarModel m_sidebar;
    ShelfFilter m_filter;
    ShelfArrangement m_shown;
    std::optional<qsizetype> m_keyboardIndex;
    bool m_firstMatch = false;
    // Wrapped line counts by library position for m_lineWidth and m_lineFont
    // (0: not known yet), backed by a cache by name that outlives the library.
    std::vector<int> m_lineCounts;
    double m_lineWidth = -1;
    QString m_lineFont;
    LabelLineCache m_lineCache;
};
