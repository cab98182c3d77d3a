#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QRect>

#include <functional>
#include <optional>

// What a screen reader learns of a widget that paints its rows itself (the
// shelf's tiles, the sidebar): a list of items, each named in words, with the
// selected one marked. The widget tells of a new selection with
// `selectionChanged`, and of new rows with `rowsChanged`.
class PaintedListAccessible : public QAccessibleWidget {
public:
    struct Rows {
        std::function<int()> count;
        std::function<QString(int)> name;
        std::function<QString(int)> description;
        // On the screen.
        std::function<QRect(int)> rect;
        std::function<std::optional<int>()> selected;
    };

    PaintedListAccessible(QWidget *widget, Rows rows);
    ~PaintedListAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    const Rows &rows() const { return m_rows; }

    // Announces the row now selected (and focused, when the widget holds the keys).
    static void selectionChanged(QWidget *widget, std::optional<int> row);
    // Announces rows named anew, added or gone.
    static void rowsChanged(QWidget *widget);

private:
    Rows m_rows;
    // One interface a row, made when first asked for and kept while the
    // list is: a screen reader holds on to the ones it has seen.
    mutable QHash<int, QAccessible::Id> m_children;
};
