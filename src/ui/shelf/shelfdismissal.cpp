/*
 * Turns the program's loss of its focus window into focusLeft at once, and into dismissed if the
 * loss still stands when a 120 ms timer ends.
 */
#include "ui/shelf/shelfdismissal.h"

#include <QGuiApplication>
#include <QWidget>

ShelfDismissal::ShelfDismissal(const QWidget &window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    m_decision.setSingleShot(true);
    m_decision.setInterval(120);
    connect(&m_decision, &QTimer::timeout, this, &ShelfDismissal::decide);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ShelfDismissal::focusWindowChanged);
}

void ShelfDismissal::focusWindowChanged(QWindow *window)
{
    if (window || !m_window.isVisible())
        return;
    Q_EMIT focusLeft();
    if (!m_pinned)
        m_decision.start();
}

void ShelfDismissal::decide()
{
    // Checked afresh, as the shelf may have been hidden or pinned during the wait.
    if (!m_window.isVisible() || m_pinned || QGuiApplication::focusWindow())
        return;
    Q_EMIT dismissed();
}
