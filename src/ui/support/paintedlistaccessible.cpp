/*
 * Presents a self-painting widget as a list whose child interfaces are made on demand and
 * registered with Qt, which hands back an id for each. The ids are kept by row index, so asking
 * again gives the same interface, and the ids are also what is needed to delete them. The static
 * functions send events for the widget, and rowsChanged also drops the children that no longer
 * have a row.
 */
#include "ui/support/paintedlistaccessible.h"

#include "ui/support/painteditemaccessible.h"

#include <QWidget>

PaintedListAccessible::PaintedListAccessible(QWidget *widget, Rows rows)
    : QAccessibleWidget(widget, QAccessible::List)
    , m_rows(std::move(rows))
{}

PaintedListAccessible::~PaintedListAccessible()
{
    // Qt's registry holds the row interfaces, so they do not go away with the hash of ids.
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

int PaintedListAccessible::childCount() const
{
    return isValid() ? m_rows.count() : 0;
}

QAccessibleInterface *PaintedListAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    if (const auto found = m_children.constFind(index); found != m_children.cend())
        return QAccessible::accessibleInterface(*found);
    auto *item = new PaintedItemAccessible(widget(), index);
    m_children.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int PaintedListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *item = dynamic_cast<const PaintedItemAccessible *>(child);
    return item && item->widget() == widget() ? item->index() : -1;
}

QAccessibleInterface *PaintedListAccessible::childAt(int x, int y) const
{
    // The first row whose rectangle holds the point wins. Both are in screen coordinates.
    for (int index = 0; index < childCount(); ++index) {
        if (m_rows.rect(index).contains(x, y))
            return child(index);
    }
    return nullptr;
}

QAccessibleInterface *PaintedListAccessible::focusChild() const
{
    if (!isValid())
        return nullptr;
    const std::optional<int> selected = m_rows.selected();
    return selected && widget()->hasFocus() ? child(*selected) : nullptr;
}

void PaintedListAccessible::selectionChanged(QWidget *widget, std::optional<int> row)
{
    if (!QAccessible::isActive() || !row)
        return;
    // The event names the widget, and the child index narrows it to the row. An empty selection is
    // not announced.
    QAccessibleEvent selection(widget, QAccessible::Selection);
    selection.setChild(*row);
    QAccessible::updateAccessibility(&selection);
    if (widget->hasFocus()) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        focus.setChild(*row);
        QAccessible::updateAccessibility(&focus);
    }
}

void PaintedListAccessible::rowsChanged(QWidget *widget)
{
    if (!QAccessible::isActive())
        return;
    // Rows past the end are gone: their interfaces go with them, and the
    // reader reads the list again.
    if (auto *list =
            dynamic_cast<PaintedListAccessible *>(QAccessible::queryAccessibleInterface(widget))) {
        // Zero when the list is no longer valid, which drops every child.
        const int count = list->childCount();
        for (auto it = list->m_children.begin(); it != list->m_children.end();) {
            // Going from 5 rows to 3 deletes the interfaces at 3 and 4. Those at 0 to 2 stay and
            // read whatever now stands at their index.
            if (it.key() < count) {
                ++it;
                continue;
            }
            QAccessible::deleteAccessibleInterface(it.value());
            // erase returns the next entry, so the loop must not advance again.
            it = list->m_children.erase(it);
        }
    }
    QAccessibleEvent reorder(widget, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
}
