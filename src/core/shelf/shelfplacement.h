#pragma once

#include <QList>
#include <QRectF>

// Where the shelf window goes, in screen coordinates with y downwards (Qt's):
// restoring a remembered frame, the default position and the height that
// follows the content.
namespace ShelfPlacement {

constexpr double minimumWidth = 620;
constexpr double minimumHeight = 410;
constexpr double defaultWidth = 900;
constexpr double defaultHeight = 545;

// The remembered frame inside the visible frame of the screen it overlaps
// most (the first on ties; the frame itself when there are no screens), at
// least the minimum size unless that screen is smaller.
QRectF restoredFrame(const QRectF &stored, const QList<QRectF> &visibleFrames);

// Centred horizontally, raised by a fifth of the visible height above the
// centre, kept inside the visible frame (its top edge wins when the window is
// taller than the screen). Answers the top-left corner.
QPointF defaultPosition(const QRectF &visible, const QSizeF &size);

// The window size while it follows its content: the width the layout is
// computed for, then the height for that layout's content height.
double followingWidth(double currentWidth, const QRectF &visible);
double followingHeight(double contentHeight, const QRectF &visible);

} // namespace ShelfPlacement
