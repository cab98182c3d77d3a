#pragma once

#include "ui/shelf/palette.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
struct Vantle;

// Draws one tile (grid tile or list row), a section header and the tile
// decorations, in the tile's own coordinates.
namespace VantleTilePainter {

struct Style {
    Palette palette;
    QFont labelFont;
    QFont typeFont;
    QFont headerFont;
    QColor headerColor; // the secondary label colour of the window's appearance
    double lineHeight = 16;
    double iconSize = 48;
    double verticalDensity = 63;
    bool compact = false;
    bool showsType = false;
};

struct Tile {
    QString wrappedName; // grid: lines joined by "\n"; list: the plain name
    QString typeLabel;
    QImage icon; // already tinted when it is a template
    bool hovered = false;
    bool selected = false;
};

void paintTile(QPainter &painter, const QRectF &frame, const Tile &tile, const Style &style);
void paintHeader(QPainter &painter, const QRectF &frame, const QString &title,
                 const std::optional<QColor> &tint, double labelWidth, const Style &style);

// The colour a template icon is painted in: the custom symbol colour when it
// parses, else blue for folders, purple for e-mail addresses, the accent.
QColor tint(const Vantle &vantle, const Palette &palette);
// "Website · https://…"
QString toolTip(const Vantle &vantle);

// Where the icon of a tile of this size goes.
QRectF iconRect(const QRectF &frame, const Style &style);

} // namespace VantleTilePainter
