#include "ui/shelf/shelfkeymonitor.h"

#include "core/shelf/shelfcontent.h"
#include "ui/shelf/shelfwindow.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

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
    if (event->type() != QEvent::KeyPress)
        return false;
    // A key the focused widget leaves goes on to its parents: it is taken
    // once, for the focused widget (or for the widget it was sent to, while Qt
    // has no focus widget in the window).
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != watched)
        return false;
    return handle(*static_cast<QWidget *>(watched), *static_cast<QKeyEvent *>(event));
}

bool ShelfKeyMonitor::handle(QWidget &receiver, const QKeyEvent &event)
{
    if (!m_window.holdsKeyboardFocus())
        return false;
    // The widget the key was sent to: the one with the focus.
    const QLineEdit *filter = m_window.filterField();
    const VantleCollectionView *tiles = m_window.collection();
    if (&receiver != &m_window && &receiver != filter && &receiver != tiles &&
        &receiver != tiles->viewport())
        return handleElsewhere(receiver, event);
    if (&receiver != filter && (isText(event) || event.key() == Qt::Key_Backspace))
        return sendToFilter(event);
    const bool selected = m_content.keyboardIndex().has_value();
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT returnPressed(event.modifiers().testFlag(Qt::AltModifier));
        return true;
    case Qt::Key_Escape: Q_EMIT escapePressed(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // A first match selected for the typing leaves the text cursor its keys.
        if (!selected || m_content.isFirstMatchSelection())
            return false;
        [[fallthrough]];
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

bool ShelfKeyMonitor::handleElsewhere(QWidget &focus, const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Escape: m_window.filterField()->setFocus(Qt::ShortcutFocusReason); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QAbstractButton *>(&focus)) {
            button->click();
            return true;
        }
        return false;
    default:
        // Space presses a button or picks a row; other text is for the filter.
        if (isText(event) && event.key() != Qt::Key_Space)
            return sendToFilter(event);
        return false;
    }
}

bool ShelfKeyMonitor::isText(const QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

bool ShelfKeyMonitor::sendToFilter(const QKeyEvent &event)
{
    // A copy the field leaves (were it ever read-only) is not sent again.
    if (m_forwarding)
        return false;
    const QScopedValueRollback forwarding(m_forwarding, true);
    QLineEdit *filter = m_window.filterField();
    filter->setFocus(Qt::ShortcutFocusReason);
    // Typed after whatever the field holds, not over a selection made when
    // the shelf opened.
    filter->deselect();
    filter->end(false);
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat(),
                   ushort(event.count()));
    QCoreApplication::sendEvent(filter, &copy);
    return true;
}
