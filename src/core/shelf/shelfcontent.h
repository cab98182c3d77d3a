#pragma once

#include "core/model/sidebarentry.h"
#include "core/model/vantlegroup.h"
#include "core/shelf/labellinecache.h"
#include "core/shelf/shelfgeometry.h"

#include <QList>
#include <QRectF>
#include <QUrl>

#include <optional>
#include <string>
#include <vector>

class FontMetrics;
class Preferences;

// What the shelf shows, without any window: the sidebar rows, the filter, the
// Vantles shown and their sections, and the keyboard selection. The window
// feeds it the library, the filter text and key presses, and draws the result.
class ShelfContent {
public:
    explicit ShelfContent(Preferences &preferences);

    // The store's items, in library order. Prepares what every keystroke
    // needs (search texts, sort keys) once a library change.
    void setItems(const QList<Vantle> &items);
    const QList<Vantle> &items() const { return m_items; }

    void rebuildSidebar();
    const QList<SidebarEntry> &sidebarEntries() const { return m_sidebarEntries; }
    // The row whose id is the current filter, if any.
    std::optional<qsizetype> selectedSidebarRow() const;

    const QString &currentFilter() const { return m_currentFilter; }
    void setCurrentFilter(const QString &filter) { m_currentFilter = filter; }
    // The user picked a row: a separator is refused; otherwise the filter
    // changes and is remembered as the last filter. Rebuild the items after.
    bool chooseSidebarEntry(qsizetype row);
    // Each showing: the filter the startup view asks for, no selection.
    void applyStartupView();

    void rebuildItems(const QString &filterText);

    // The Vantles shown, in display order across sections (a Vantle can be
    // shown twice, under two tags).
    qsizetype displayedCount() const { return qsizetype(m_displayed.size()); }
    const Vantle &displayedVantle(qsizetype index) const
    {
        return m_items[m_displayed[size_t(index)]];
    }

    // The sections; none means one untitled section of everything shown.
    qsizetype groupCount() const { return m_groups.size(); }
    const QString &groupTitle(qsizetype group) const { return m_groups[group].title; }
    const std::optional<QString> &groupColorKey(qsizetype group) const
    {
        return m_groups[group].colorKey;
    }
    qsizetype groupSize(qsizetype group) const { return qsizetype(m_groups[group].items.size()); }
    QList<VantleGroup> groups() const;

    // One section a group, or one untitled section of everything shown.
    QList<ShelfSection> sections() const;

    // The geometry of what is shown. `base` carries width, presentation,
    // densities, icon size and type line; names are wrapped once a width and
    // font (`fontKey`) and remembered across keystrokes and library changes.
    ShelfGeometry layout(ShelfGeometry::Input base, const FontMetrics &font,
                         const FontMetrics &headerFont, const QString &fontKey);

    std::optional<qsizetype> keyboardIndex() const { return m_keyboardIndex; }
    void clearKeyboardSelection() { m_keyboardIndex.reset(); }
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
    bool passesTextTest(qsizetype item, const std::string &query) const;
    bool passesFilter(const Vantle &vantle) const;

    // A group of the shown Vantles, as positions in the library.
    struct Group {
        QString title;
        std::vector<qsizetype> items;
        std::optional<QString> colorKey;
    };

    std::vector<qsizetype> orderedKept(const std::vector<char> &kept,
                                       const std::vector<qsizetype> &order) const;

    Preferences &m_preferences;
    QList<Vantle> m_items;
    // Wrapped line counts by library position for m_lineWidth and m_lineFont
    // (0: not known yet), backed by a cache by name that outlives the library.
    std::vector<int> m_lineCounts;
    double m_lineWidth = -1;
    QString m_lineFont;
    LabelLineCache m_lineCache;
    // Library positions sorted once a library change: by name, by kind and
    // name, by manual order (each stable), so a keystroke only picks.
    std::vector<qsizetype> m_byName;
    std::vector<qsizetype> m_byType;
    std::vector<qsizetype> m_byManualOrder;
    // Per library position: its name's place in name order (equal names, equal ranks).
    std::vector<qsizetype> m_nameRank;
    // Per item: lower-cased, NFC-normalised UTF-8 of name, target, tags
    // joined with spaces and notes, each ended by '\0', in one buffer.
    std::string m_searchText;
    std::vector<size_t> m_searchOffsets;

    // Every tag path and its ancestors, sorted; none until the sidebar needs them.
    std::optional<QStringList> m_tagPaths;
    QList<SidebarEntry> m_sidebarEntries;
    QString m_currentFilter = QStringLiteral("all");
    std::vector<qsizetype> m_displayed;
    QList<Group> m_groups;
    std::optional<qsizetype> m_keyboardIndex;
};
