#pragma once

#include <QList>
#include <QRectF>

#include <optional>

// Moving the keyboard selection through the shelf's tiles with the arrow keys.
namespace GridNavigation {

// Where the selection goes from `current` (none: nothing selected yet) among
// `count` tiles. Up and down go to the nearest tile above or below in `frames`
// (section by section; the nearest in x among those on the nearest row), left
// and right to the previous or next tile; without frames, up and down move
// through the list by dx. None when there is no tile at all.
std::optional<qsizetype> move(std::optional<qsizetype> current, qsizetype count, int dx, int dy,
                              const QList<QList<QRectF>> *frames);

} // namespace GridNavigation
