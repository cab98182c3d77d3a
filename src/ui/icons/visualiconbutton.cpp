/*
 * Draws one checkable cell of the grid: the image is tinted once on construction, and painting
 * fits it over a background that shows the checked state.
 */
#include "ui/icons/visualiconbutton.h"

#include "ui/icons/symbolcatalog.h"

#include <QPainter>
#include <QPainterPath>

VisualIconButton::VisualIconButton(const QImage &image, std::optional<QColor> tint, QWidget *parent)
    : QAbstractButton(parent)
    , m_image(tint ? SymbolCatalog::tinted(image, *tint) : image)
{
    setCheckable(true);
}

void VisualIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Highlight);
    QPainterPath cell;
    // Inset by 2 so that the outline, centred on this edge, stays inside the widget.
    cell.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 5, 5);
    if (isChecked()) {
        QColor wash = accent;
        wash.setAlphaF(0.18);
        painter.fillPath(cell, wash);
        painter.strokePath(cell, QPen(accent, 2));
    } else {
        painter.fillPath(cell, palette().color(QPalette::Base));
    }
    if (m_image.isNull())
        return;
    const QSizeF size = m_image.deviceIndependentSize();
    // Fits the picture into 30 by 30 points, enlarging small ones: 60 by 40 gives min(0.5, 0.75) =
    // 0.5, drawn as 30 by 20.
    const double scale =
        std::min(30 / std::max(size.width(), 1.0), size.height() < 1 ? 30 : 30 / size.height());
    const QSizeF drawn = size * scale;
    painter.setOpacity(isEnabled() ? 1.0 : 0.35);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(QRectF(rect()).center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
        m_image);
}
