/*
 * Works out and paints the gradient behind one pane. `apply` turns the pane's kind, palette,
 * transparency and style into a tint and shows or hides the widget by the tint's opacity. Painting
 * then scales the tint to the current size and clips it to the rounded corners.
 */
#include "ui/shelf/panebackdropview.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Colours may carry an alpha of their own. Removing it leaves the tint's opacity as the single
// source of translucency, applied once by the painter.
QColor opaque(QColor color)
{
    color.setAlphaF(1);
    return color;
}

} // namespace

PaneBackdropView::PaneBackdropView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

PaneBackdropView::Tint PaneBackdropView::tintFor(PaneKind kind, const Palette &palette,
                                                 double transparency, VisualStyle style)
{
    Tint tint;
    // The default tint has no stops and an opacity of 0, so `apply` hides the pane in this style.
    if (style == VisualStyle::Overlay)
        return tint;
    // A transparency of 0.3 gives 0.7, a negative one gives 1, and 1 or more gives 0.
    tint.opacity = transparency < 1 ? 1 - std::max(transparency, 0.0) : 0;
    const bool sidebar = kind == PaneKind::Sidebar;
    const QColor base = opaque(sidebar ? palette.sidebar : palette.window);
    const QColor accent = opaque(palette.accent);
    // Unit points with y downwards: the design's (0, 1) → (1, 0) runs from the
    // top-left corner to the bottom-right one.
    switch (style) {
    // Two equal stops make a flat colour, so painting needs no separate path for it.
    case VisualStyle::DefaultStyle: tint.stops = {{0, base}, {1, base}}; break;
    case VisualStyle::Luminous:
        tint.stops = {{0, base}, {0.55, opaque(Palette::blend(accent, base, 0.9))}, {1, base}};
        break;
    case VisualStyle::Obsidian:
        // At the start the sidebar has 16% accent over black and the other panes 10%.
        tint.stops = {{0, opaque(Palette::blend(accent, Qt::black, sidebar ? 0.84 : 0.9))},
                      {1, Palette::grey(sidebar ? 0.025 : 0.055)}};
        break;
    case VisualStyle::Cleaner: {
        const QColor b = opaque(kind == PaneKind::Sidebar   ? palette.sidebar
                                : kind == PaneKind::Content ? palette.panel
                                                            : palette.window);
        // The toolbar gets 42% accent here, the other panes 24%. The next colour adds white to
        // this one: 26% for the content, 14% elsewhere.
        const QColor m = opaque(Palette::blend(accent, b, kind == PaneKind::Toolbar ? 0.58 : 0.76));
        const QColor w =
            opaque(Palette::blend(Qt::white, m, kind == PaneKind::Content ? 0.74 : 0.86));
        tint.stops = {{0, w}, {0.42, m}, {1, b}};
        // Outside the sidebar the gradient starts a tenth of the way in: at x = 40 in a pane 400
        // wide.
        tint.start = sidebar ? QPointF(0, 0) : QPointF(0.1, 0);
        break;
    }
    case VisualStyle::Overlay: break;
    }
    return tint;
}

void PaneBackdropView::apply(PaneKind kind, const Palette &palette, double transparency,
                             VisualStyle style)
{
    m_tint = tintFor(kind, palette, transparency, style);
    setVisible(m_tint.opacity > 0);
    update();
}

void PaneBackdropView::setCornerRadii(double window, double pane)
{
    m_windowRadius = window;
    m_paneRadius = pane;
    update();
}

void PaneBackdropView::paintEvent(QPaintEvent *)
{
    if (m_tint.opacity <= 0 || m_tint.stops.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    const QWidget *top = window();
    // The window's rectangle in the pane's own coordinates: for a pane at (0, 40) it starts at (0,
    // -40). Only those corners of the pane that lie in a corner of the window are therefore
    // rounded.
    clip.addRoundedRect(QRectF(top->rect()).translated(-QPointF(mapTo(top, QPoint(0, 0)))),
                        m_windowRadius, m_windowRadius);
    if (m_paneRadius > 0) {
        QPainterPath pane;
        pane.addRoundedRect(QRectF(rect()), m_paneRadius, m_paneRadius);
        // The pane's own rounding narrows the window's shape and does not replace it, so both
        // hold.
        clip = clip.intersected(pane);
    }
    // Scaled on each paint, so a resize needs no new tint.
    QLinearGradient gradient(m_tint.start.x() * width(), m_tint.start.y() * height(),
                             m_tint.end.x() * width(), m_tint.end.y() * height());
    gradient.setStops(m_tint.stops);
    painter.setOpacity(m_tint.opacity);
    painter.fillPath(clip, gradient);
}
