#include "ui/shelf/shelfkeymonitor.h"

#include "core/shelf/shelfcontent.h"
#include "ui/shelf/shelfwindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

ShelfKeyMonitor::ShelfKeyMonitor(const ShelfWindow &window, const ShelfContent &content,
                                 QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_content(content)
{}

ShelfKeyMonitor::~ShelfKeyMonitor()
{
    remove();
}

void ShelfKeyMonitor::install()
{
    if (std::exchange(m_installed, true))
        return;
    qApp->installEventFilter(this);
}

void ShelfKeyMonitor::remove()
{
    if (std::exchange(m_installed, false))
        qApp->removeEventFilter(this);
}

bool ShelfKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != &m_window)
        return false;
    // The Menu key arrives as a context-menu request for the focused widget
    // (the filter field would show its own): with a tile selected from the
    // keyboard, the tile's menu opens instead.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard &&
        m_window.holdsKeyboardFocus() && m_content.keyboardIndex()) {
        Q_EMIT menuKeyPressed();
        return true;
    }
    // Each key press reaches the filter once, for the widget it is sent to.
    return event->type() == QEvent::KeyPress && handle(*static_cast<QKeyEvent *>(event));
}

bool ShelfKeyMonitor::handle(const QKeyEvent &event)
{
    if (!m_window.holdsKeyboardFocus())
        return false;
    const bool selected = m_content.keyboardIndex().has_value();
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT returnPressed(event.modifiers().testFlag(Qt::AltModifier));
        return true;
    case Qt::Key_Tab: Q_EMIT tabPressed(); return false;
    case Qt::Key_Escape: Q_EMIT escapePressed(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
        if (!selected)
            return false;
        Q_EMIT arrowPressed(event.key() == Qt::Key_Left    ? -1
                            : event.key() == Qt::Key_Right ? 1
                                                           : 0,
                            event.key() == Qt::Key_Up ? -1 : 0);
        return true;
    case Qt::Key_Down: Q_EMIT arrowPressed(0, 1); return true;
    case Qt::Key_F10:
        if (!selected || event.modifiers() != Qt::ShiftModifier)
            return false;
        Q_EMIT menuKeyPressed();
        return true;
    default: return false;
    }
}
