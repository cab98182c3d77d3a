#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// Which of an application's frames is the window the user looks at. The
// frame's active mark alone cannot be trusted: Chromium leaves it on a window
// the user has left, or sets it on none. The window system names the active
// window's title and place; a page can copy another window's title, so the
// title settles it only when one frame has it.
namespace ActiveFrame {

struct Frame {
    QString name;
    bool showing = false;
    bool active = false;
    std::optional<QRect> extents;
};

// The frame's index; none when no shown frame can be told apart from the
// others.
std::optional<qsizetype> choose(const QList<Frame> &frames, const QString &windowTitle,
                                const std::optional<QRect> &windowGeometry);

} // namespace ActiveFrame
