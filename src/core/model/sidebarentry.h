#pragma once

#include <QList>
#include <QString>

#include <optional>

// One row of the shelf's sidebar.
struct SidebarEntry {
    enum class Category { View, Type, Tag, Separator };

    // Stable: the shelf remembers the chosen row by it ("all", "type:web",
    // "tag:Work/Research", "tag-divider", …).
    QString id;
    QString title;
    std::optional<QString> symbol;
    int indent = 0;
    Category category = Category::View;

    // All, Favorites, Recent, Untagged; "All" shows a grid or a list symbol.
    static QList<SidebarEntry> viewEntries(bool listPresentation);
    // One a kind but "unknown", with outline symbols.
    static QList<SidebarEntry> typeEntries();
    static SidebarEntry tagDivider();
    // The row of a tag path: titled by its last level, indented by its depth.
    static SidebarEntry tagEntry(const QString &path);

    friend bool operator==(const SidebarEntry &, const SidebarEntry &) = default;
};
