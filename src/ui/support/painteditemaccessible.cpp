/*
 * Answers for one row by its index, asking the list's interface anew on each call instead of
 * keeping a pointer to it or a copy of the row. Whatever the list shows at that index now is what
 * gets read.
 */
#include "ui/support/painteditemaccessible.h"

#include <QWidget>
#include <QWindow>

PaintedItemAccessible::PaintedItemAccessible(QWidget *widget, int index)
    : m_widget(widget)
    , m_index(index)
{}

const PaintedListAccessible::Rows *PaintedItemAccessible::rows() const
{
    if (!m_widget)
        return nullptr;
    const auto *list = dynamic_cast<const PaintedListAccessible *>(parent());
    return list && list->isValid() ? &list->rows() : nullptr;
}

bool PaintedItemAccessible::isValid() const
{
    const PaintedListAccessible::Rows *shown = rows();
    // A row past the end of a list that has shrunk is invalid, though this object may still exist.
    return shown && m_index < shown->count();
}

QWindow *PaintedItemAccessible::window() const
{
    return m_widget ? m_widget->window()->windowHandle() : nullptr;
}

QAccessibleInterface *PaintedItemAccessible::parent() const
{
    return m_widget ? QAccessible::queryAccessibleInterface(m_widget) : nullptr;
}

QString PaintedItemAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    // Other kinds of text, such as a value or help, are empty.
    switch (t) {
    case QAccessible::Name: return rows()->name(m_index);
    case QAccessible::Description: return rows()->description(m_index);
    default: return {};
    }
}

QRect PaintedItemAccessible::rect() const
{
    return isValid() ? rows()->rect(m_index) : QRect();
}

QAccessible::State PaintedItemAccessible::state() const
{
    QAccessible::State state;
    state.selectable = true;
    state.focusable = true;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    // With nothing selected the optional is empty and equals no index.
    const bool selected = rows()->selected() == m_index;
    state.selected = selected;
    // The row itself never holds the keys: it counts as focused when it is selected and its widget
    // has the focus.
    state.focused = selected && m_widget->hasFocus();
    state.active = state.focused;
    return state;
}
