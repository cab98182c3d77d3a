/*
 * Fits the shelf window to a screen by clamping sizes and positions, without keeping any state.
 * Minimum sizes are applied before the screen's limit, so the limit wins when the two conflict.
 */
#include "core/shelf/shelfplacement.h"

#include <algorithm>

namespace ShelfPlacement {

namespace {

double area(const QRectF &rect)
{
    return rect.isValid() ? rect.width() * rect.height() : 0;
}

} // namespace

QRectF restoredFrame(const QRectF &stored, const QList<QRectF> &visibleFrames)
{
    QRectF visible = stored;
    // Starting below zero lets the first screen win even without any overlap, so a frame
    // remembered from a screen that is gone moves there.
    double best = -1;
    for (const QRectF &candidate : visibleFrames) {
        const double overlap = area(candidate.intersected(stored));
        if (overlap > best) {
            best = overlap;
            visible = candidate;
        }
    }
    const double width = std::min(std::max(stored.width(), minimumWidth), visible.width());
    const double height = std::min(std::max(stored.height(), minimumHeight), visible.height());
    const double x = std::min(std::max(stored.x(), visible.left()), visible.right() - width);
    const double y = std::min(std::max(stored.y(), visible.top()), visible.bottom() - height);
    return {x, y, width, height};
}

// On a screen 1000 high starting at 0, a window 545 high gets a lift of 500 - 272.5 + 200 = 427.5,
// which puts its top edge at 27.5.
QPointF defaultPosition(const QRectF &visible, const QSizeF &size)
{
    const double x = visible.center().x() - size.width() / 2;
    // The distance of the window's bottom edge above the visible bottom, as
    // the rule is stated with y upwards, then turned into a top edge.
    const double lift =
        std::min(std::max(visible.height() / 2 - size.height() / 2 + 0.2 * visible.height(), 0.0),
                 visible.height() - size.height());
    return {x, visible.bottom() - lift - size.height()};
}

double followingWidth(double currentWidth, const QRectF &visible)
{
    return std::min(std::max(currentWidth, minimumWidth), 0.86 * visible.width());
}

double followingHeight(double contentHeight, const QRectF &visible)
{
    // On a screen 480 high the cap is 393.6, which wins over the minimum of 410.
    return std::min(std::max(contentHeight + 76, minimumHeight), 0.82 * visible.height());
}

} // namespace ShelfPlacement
