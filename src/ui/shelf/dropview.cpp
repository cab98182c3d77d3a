/*
 * Paints the shelf's background and takes part in drag and drop. The dragged data goes through the
 * parser on entering, to decide whether the drag is taken, and again on the drop, whose result is
 * sent out with `dropped`. The setters store what they are given and schedule a repaint, and
 * painting lays the base brush, the surface gradient and the highlight over one another in that
 * order. Near the edges, mouse moves choose a resize cursor and a left press hands the resize to
 * the window system.
 */
#include "ui/shelf/dropview.h"

#include "core/destinations/destinationparser.h"
#include "platform/mimedatapasteboard.h"

#include <QDropEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

DropView::DropView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, moves arrive only while a button is held, and the cursor would not change
    // on hovering over an edge.
    setMouseTracking(true);
    setAcceptDrops(true);
}

QList<VantleCandidate> DropView::candidates(const QMimeData *dragged) const
{
    // The parser is a borrowed pointer, never deleted here, so it has to outlive its use by the
    // view.
    if (!m_parser || !dragged)
        return {};
    const MimeDataPasteboard pasteboard(dragged);
    return m_parser->candidates(pasteboard);
}

void DropView::dragEnterEvent(QDragEnterEvent *event)
{
    if (candidates(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setHighlighted(true);
}

void DropView::dragMoveEvent(QDragMoveEvent *event)
{
    // Taken on entering: the data does not change while it moves.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropView::dragLeaveEvent(QDragLeaveEvent *)
{
    setHighlighted(false);
}

void DropView::dropEvent(QDropEvent *event)
{
    // A drop ends the drag without a leave event, so the highlight is cleared here, ahead of both
    // ways out.
    setHighlighted(false);
    const QList<VantleCandidate> found = candidates(event->mimeData());
    if (found.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT dropped(found, event->modifiers().testFlag(Qt::AltModifier));
}

void DropView::applySurface(VisualStyle style, const Palette &palette)
{
    m_palette = palette;
    m_surface = style == VisualStyle::Cleaner;
    update();
}

void DropView::setBase(const std::optional<QBrush> &base)
{
    m_base = base;
    update();
}

Qt::Edges DropView::edgesAt(const QPoint &point) const
{
    // In a view 300 wide, x from 0 to 5 is the left edge and 294 to 299 the right one. A corner
    // gives two edges at once.
    constexpr int band = 6;
    Qt::Edges edges;
    if (point.x() < band)
        edges |= Qt::LeftEdge;
    if (point.x() >= width() - band)
        edges |= Qt::RightEdge;
    if (point.y() < band)
        edges |= Qt::TopEdge;
    if (point.y() >= height() - band)
        edges |= Qt::BottomEdge;
    return edges;
}

void DropView::mouseMoveEvent(QMouseEvent *event)
{
    const Qt::Edges edges = m_resizable ? edgesAt(event->position().toPoint()) : Qt::Edges();
    // Corners are compared as exact pairs first: the looser tests below would take one for a plain
    // side.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
        setCursor(Qt::SizeFDiagCursor);
    else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge))
        setCursor(Qt::SizeBDiagCursor);
    else if (edges & (Qt::LeftEdge | Qt::RightEdge))
        setCursor(Qt::SizeHorCursor);
    else if (edges)
        setCursor(Qt::SizeVerCursor);
    else
        unsetCursor();
}

void DropView::mousePressEvent(QMouseEvent *event)
{
    const Qt::Edges edges = edgesAt(event->position().toPoint());
    // The window handle is null until the native window exists, and the resize needs one.
    if (event->button() == Qt::LeftButton && m_resizable && edges && window()->windowHandle())
        window()->windowHandle()->startSystemResize(edges);
}

void DropView::setCornerRadius(double radius)
{
    m_radius = radius;
    update();
}

void DropView::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void DropView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    // The base covers the whole rectangle, corners included; only the surface gradient is held to
    // the rounded shape.
    if (m_base)
        painter.fillRect(rect(), *m_base);
    if (m_surface) {
        const QColor window = m_palette.window;
        QLinearGradient gradient(0, 0, width(), height());
        // The fraction is the share of the second colour: 0.46 leaves 54% accent at the top left.
        gradient.setStops({{0, Palette::blend(m_palette.accent, window, 0.46)},
                           {0.48, window},
                           {1, Palette::blend(Palette::rgb(0.19, 0.035, 0.38), window, 0.28)}});
        painter.fillPath(shape, gradient);
    }
    if (m_highlighted) {
        QPainterPath fill;
        fill.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 11, 11);
        painter.fillPath(fill, Palette::withAlpha(m_palette.accent, 0.12));
        QPainterPath stroke;
        // A pen 2 wide, centred 3 inside the border, covers 2 to 4, so its outer side meets the
        // edge of the fill.
        stroke.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 10, 10);
        painter.strokePath(stroke, QPen(m_palette.accent, 2));
    }
}
