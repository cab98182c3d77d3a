/*
 * Keeps one borderless top-level window with a gradient view in it. present() decides whether it
 * shows; cover() creates it on first use and afterwards only moves and recolours it, and hide()
 * keeps it for the next time. A dismissal reported by the view is passed on as dismissed().
 */
#include "ui/shelf/shelfoverlay.h"

#include "core/store/preferences.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/fullscreenoverlayview.h"
#include "ui/shelf/palette.h"

#include <QScreen>
#include <QWidget>

ShelfOverlay::ShelfOverlay(QObject *parent)
    : QObject(parent)
{}

ShelfOverlay::~ShelfOverlay() = default;

bool ShelfOverlay::present(QScreen *screen, const Preferences &preferences, bool mayCoverScreen)
{
    // The test for a null screen has to come before cover(), which takes the screen by reference.
    if (preferences.visualStyle() != VisualStyle::Overlay || !screen || !mayCoverScreen) {
        hide();
        return false;
    }
    cover(*screen, Palette::color(preferences.accentColor()), preferences.frameTransparency(),
          Appearance::isDark());
    return true;
}

void ShelfOverlay::cover(QScreen &screen, const QColor &accent, double transparency, bool dark)
{
    if (!m_window) {
        // The window has no parent, so the unique_ptr owns it; the view is its child and goes with
        // it.
        m_window = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                          Qt::WindowStaysOnTopHint |
                                                          Qt::WindowDoesNotAcceptFocus);
        m_window->setObjectName(QStringLiteral("shelfOverlay"));
        m_window->setAttribute(Qt::WA_TranslucentBackground);
        m_view = new FullScreenOverlayView(m_window.get());
        m_view->onDismiss = [this] {
            Q_EMIT dismissed();
        };
    }
    // Done on each call, since the screen and the colours may differ from the last time.
    m_window->setGeometry(screen.geometry());
    m_view->setGeometry(m_window->rect());
    m_view->apply(accent, transparency, dark);
    m_window->show();
    m_window->raise();
}

void ShelfOverlay::hide()
{
    if (m_window)
        m_window->hide();
}

bool ShelfOverlay::isVisible() const
{
    return m_window && m_window->isVisible();
}
