/*
 * Moves the window by its top bar, through startSystemMove where that succeeds, otherwise by
 * following the pointer until release.
 */
#include "ui/shelf/shelfdragview.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWindow>

ShelfDragView::ShelfDragView(QWidget *parent)
    : QWidget(parent)
{}

void ShelfDragView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The window manager moves the window when it can; otherwise follow the pointer.
    if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    m_dragging = true;
    // Kept constant while dragging: pressed at x 500 with the window at 480, the grab is 20, so a
    // pointer at 530 puts the window at 510.
    m_grab = event->globalPosition().toPoint() - window()->pos();
}

void ShelfDragView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        window()->move(event->globalPosition().toPoint() - m_grab);
}

void ShelfDragView::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT menuRequested(event->globalPos());
}

void ShelfDragView::mouseReleaseEvent(QMouseEvent *)
{
    if (std::exchange(m_dragging, false))
        Q_EMIT moved();
}
