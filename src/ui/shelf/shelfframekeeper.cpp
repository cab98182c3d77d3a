/*
 * Places and sizes the shelf's window and remembers its frame in the preferences. Frames set here
 * pass through setProgramGeometry, which notes them so that store can tell them from the user's. A
 * change of the window restarts a 250 ms timer that ends in store, which writes nothing until
 * restore or resetToDefault has run.
 */
#include "ui/shelf/shelfframekeeper.h"

#include "core/shelf/shelfplacement.h"
#include "core/store/preferences.h"
#include "ui/shelf/shelfwindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>

ShelfFrameKeeper::ShelfFrameKeeper(ShelfWindow &window, Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_preferences(preferences)
{
    m_save.setSingleShot(true);
    m_save.setInterval(250);
    connect(&m_save, &QTimer::timeout, this, &ShelfFrameKeeper::store);
}

QScreen *ShelfFrameKeeper::preferredScreen() const
{
    if (QScreen *pointer = QGuiApplication::screenAt(QCursor::pos()))
        return pointer;
    if (m_window.windowHandle() && m_window.windowHandle()->screen())
        return m_window.windowHandle()->screen();
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

QRectF ShelfFrameKeeper::visibleFrame(const QScreen *screen)
{
    // Without a screen, a fixed area of 1200 by 800 keeps the placement arithmetic working.
    return screen ? QRectF(screen->availableGeometry()) : QRectF(0, 0, 1200, 800);
}

void ShelfFrameKeeper::setProgramGeometry(const QRect &frame)
{
    m_programGeometry = frame;
    m_window.setGeometry(frame);
    m_window.layoutPanes();
}

void ShelfFrameKeeper::placeAtDefault()
{
    const QPointF origin =
        ShelfPlacement::defaultPosition(visibleFrame(preferredScreen()), QSizeF(m_window.size()));
    setProgramGeometry(
        QRect(QPoint(int(std::lround(origin.x())), int(std::lround(origin.y()))), m_window.size()));
}

void ShelfFrameKeeper::restore()
{
    // A stored frame wins over a stored origin. The origin alone moves the window and keeps its
    // present size.
    if (const std::optional<QRectF> stored = m_preferences.shelfFrame()) {
        QList<QRectF> visible;
        for (const QScreen *screen : QGuiApplication::screens())
            visible << visibleFrame(screen);
        setProgramGeometry(ShelfPlacement::restoredFrame(*stored, visible).toRect());
    } else if (const std::optional<QPointF> origin = m_preferences.shelfOrigin()) {
        setProgramGeometry(QRect(origin->toPoint(), m_window.size()));
    } else {
        placeAtDefault();
    }
    m_restored = true;
}

void ShelfFrameKeeper::store()
{
    if (!m_restored || !m_window.isVisible() || m_window.geometry() == m_programGeometry)
        return;
    m_preferences.setShelfFrame(QRectF(m_window.geometry()));
    m_preferences.setShelfOrigin(QPointF(m_window.pos()));
}

void ShelfFrameKeeper::resetToDefault()
{
    m_preferences.setShelfOrigin(std::nullopt);
    m_preferences.setShelfFrame(std::nullopt);
    // Resized first, because placeAtDefault computes the position from the window's current size.
    m_window.resize(int(ShelfPlacement::defaultWidth), int(ShelfPlacement::defaultHeight));
    placeAtDefault();
    m_restored = true;
    // Written directly: store would skip this frame, as it equals the one just set by the program.
    m_preferences.setShelfFrame(QRectF(m_window.geometry()));
    m_preferences.setShelfOrigin(QPointF(m_window.pos()));
}

void ShelfFrameKeeper::followContent(const std::function<double(double)> &contentHeight)
{
    if (m_preferences.shelfFrame() ||
        m_preferences.shelfSizingMode() != ShelfSizingMode::ScaleWindow)
        return;
    QScreen *screen = m_window.windowHandle() ? m_window.windowHandle()->screen() : nullptr;
    const QRectF visible = visibleFrame(screen ? screen : preferredScreen());
    const QRect frame = m_window.geometry();
    const double width = ShelfPlacement::followingWidth(frame.width(), visible);
    // The tiles get what the sidebar and a fixed 26 leave: at a width of 800 with the sidebar
    // shown, 800 - 168 - 26 = 606.
    const double sidebar = m_preferences.sidebarVisible() ? 168 : 0;
    const double height =
        ShelfPlacement::followingHeight(contentHeight(width - sidebar - 26), visible);
    // Differences of up to one pixel are ignored, since the wanted size is fractional and the
    // window's is whole: 600.4 against 600 changes nothing.
    if (std::abs(width - frame.width()) <= 1 && std::abs(height - frame.height()) <= 1)
        return;
    setProgramGeometry(
        QRect(frame.x(), frame.y(), int(std::lround(width)), int(std::lround(height))));
    // Only the origin is stored, because a stored frame would stop the following at the check
    // above. Before the first restore even that is left alone, so the remembered origin is not
    // overwritten.
    if (hasRestored())
        m_preferences.setShelfOrigin(QPointF(m_window.pos()));
}
