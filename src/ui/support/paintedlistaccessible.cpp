#include "ui/support/paintedlistaccessible.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// One row of a painted list.
class PaintedItemAccessible : public QAccessibleInterface {
public:
    PaintedItemAccessible(QWidget *widget, const PaintedListAccessible::Rows &rows, int index)
        : m_widget(widget)
        , m_rows(rows)
        , m_index(index)
    {}

    int index() const { return m_index; }
    QWidget *widget() const { return m_widget; }

    bool isValid() const override { return m_widget && m_index < m_rows.count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return m_widget ? m_widget->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_widget);
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return m_rows.name(m_index);
        case QAccessible::Description: return m_rows.description(m_index);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override { return isValid() ? m_rows.rect(m_index) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool selected = m_rows.selected() == m_index;
        state.selected = selected;
        state.focused = selected && m_widget->hasFocus();
        state.active = state.focused;
        return state;
    }

private:
    QPointer<QWidget> m_widget;
    // The list's, which outlives its rows.
    const PaintedListAccessible::Rows &m_rows;
    int m_index;
};

} // namespace

PaintedListAccessible::PaintedListAccessible(QWidget *widget, Rows rows)
    : QAccessibleWidget(widget, QAccessible::List)
    , m_rows(std::move(rows))
{}

PaintedListAccessible::~PaintedListAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_children))
        QAccessible::deleteAccessibleInterface(id);
}

int PaintedListAccessible::childCount() const
{
    return m_rows.count();
}

QAccessibleInterface *PaintedListAccessible::child(int index) const
{
    if (index < 0 || index >= m_rows.count())
        return nullptr;
    if (const auto found = m_children.constFind(index); found != m_children.cend())
        return QAccessible::accessibleInterface(*found);
    auto *item = new PaintedItemAccessible(widget(), m_rows, index);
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
    for (int index = 0; index < m_rows.count(); ++index) {
        if (m_rows.rect(index).contains(x, y))
            return child(index);
    }
    return nullptr;
}

QAccessibleInterface *PaintedListAccessible::focusChild() const
{
    const std::optional<int> selected = m_rows.selected();
    return selected && widget()->hasFocus() ? child(*selected) : nullptr;
}

void PaintedListAccessible::selectionChanged(QWidget *widget, std::optional<int> row)
{
    if (!QAccessible::isActive() || !row)
        return;
    QAccessibleEvent selection(widget, QAccessible::Selection);
    selection.setChild(*row);
    QAccessible::updateAccessibility(&selection);
    if (widget->hasFocus()) {
        QAccessibleEvent focus(widget, QAccessible::Focus);
        focus.setChild(*row);
        QAccessible::updateAccessibility(&focus);
    }
}
