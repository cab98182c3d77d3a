#include "ui/shelf/dropview.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

DropView::DropView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void DropView::applySurface(VisualStyle style, const Palette &palette)
{
    m_palette = palette;
    m_surface = style == VisualStyle::Cleaner;
    update();
}

void DropView::setOpaqueBase(bool opaque)
{
    m_opaque = opaque;
    update();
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
    if (m_opaque)
        painter.fillRect(rect(), m_palette.window);
    if (m_surface) {
        const QColor window = m_palette.window;
        QLinearGradient gradient(0, 0, width(), height());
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
        stroke.addRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 10, 10);
        painter.strokePath(stroke, QPen(m_palette.accent, 2));
    }
}
