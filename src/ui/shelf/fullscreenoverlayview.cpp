/*
 * Fills its widget with a translucent three-stop gradient and reports presses through a callback.
 * `apply` computes the stops and the opacity once, and each repaint reuses them, stretched to the
 * current size.
 */
#include "ui/shelf/fullscreenoverlayview.h"

#include "ui/shelf/palette.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

FullScreenOverlayView::FullScreenOverlayView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QGradientStops FullScreenOverlayView::gradientStops(const QColor &accent, double transparency,
                                                    bool dark)
{
    // Out-of-range input is clamped: 0.3 gives an opacity of 0.7, while 1.5 counts as 1 and gives
    // 0.
    const double opacity = 1 - std::clamp(transparency, 0.0, 1.0);
    const QColor base = dark ? Palette::rgb(0.1, 0.075, 0.16) : Palette::rgb(0.93, 0.89, 0.97);
    const double fraction = dark ? 0.72 : 0.82;
    const QColor end = dark ? Palette::rgb(0.045, 0.035, 0.075) : Palette::rgb(0.84, 0.8, 0.9);
    QColor start = Palette::blend(accent, base, fraction);
    start.setAlphaF(1);
    return {{0, Palette::withAlpha(start, opacity)},
            {0.52, Palette::withAlpha(base, opacity)},
            {1, Palette::withAlpha(end, opacity)}};
}

void FullScreenOverlayView::apply(const QColor &accent, double transparency, bool dark)
{
    m_opacity = 1 - std::clamp(transparency, 0.0, 1.0);
    m_stops = gradientStops(accent, transparency, dark);
    update();
}

void FullScreenOverlayView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Source mode writes the gradient's alpha in place of what is in the buffer instead of
    // blending over it.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QLinearGradient gradient(0, 0, width(), height());
    gradient.setStops(m_stops);
    painter.fillRect(rect(), gradient);
}

void FullScreenOverlayView::mousePressEvent(QMouseEvent *)
{
    // Any mouse button counts, and with no callback set the press does nothing.
    if (onDismiss)
        onDismiss();
}
