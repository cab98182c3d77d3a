#pragma once

#include "ui/support/paintedlistaccessible.h"

#include <QAccessibleInterface>
#include <QPointer>

// One row of a painted list, as a screen reader reads it: named in words,
// selectable, and selected and focused as the list is. It reads its row
// through the list's interface, so a row of a list that is gone reads as
// nothing.
class PaintedItemAccessible : public QAccessibleInterface {
public:
    PaintedItemAccessible(QWidget *widget, int index);

    int index() const { return m_index; }
    QWidget *widget() const { return m_widget; }

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    // The rows of the list, while both the widget and its interface are there.
    const PaintedListAccessible::Rows *rows() const;

    QPointer<QWidget> m_widget;
    int m_index;
};
