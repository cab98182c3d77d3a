/*
 * Paints a shelf tile or section header straight onto a given painter, keeping no state between
 * calls. paintTile layers hover fill, selection, icon, name and type label from back to front, and
 * takes the icon's square from iconRect, so a grid name starts right below the place iconRect
 * gives. The colours and measures come from the Style passed in. The font, pen and render hints
 * set here stay on the painter afterwards; a clip is undone before returning.
 */
#include "ui/shelf/vantletilepainter.h"

#include "core/model/vantle.h"
#include "core/store/rgbcolor.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace VantleTilePainter {

namespace {

void fillRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &color)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, color);
}

} // namespace

QRectF iconRect(const QRectF &frame, const Style &style)
{
    // A list row centres the icon vertically, 5 from the left edge: a row 60 high with a 48 icon
    // leaves 6 above and below.
    if (style.compact)
        return {frame.x() + 5, frame.y() + (frame.height() - style.iconSize) / 2, style.iconSize,
                style.iconSize};
    // A higher density moves the icon up: the inset is 9 at density 0, 2 at 100, and 4.59 at the
    // default 63.
    const double inset = 9 - 7 * style.verticalDensity / 100;
    return {frame.x() + (frame.width() - style.iconSize) / 2, frame.y() + inset, style.iconSize,
            style.iconSize};
}

void paintTile(QPainter &painter, const QRectF &frame, const Tile &tile, const Style &style)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (tile.hovered)
        fillRounded(painter, frame.adjusted(1, 1, -1, -1), 7, style.palette.hover);
    if (tile.selected) {
        // A tint and a solid ring: seen on any backdrop, light or dark.
        QPainterPath path;
        path.addRoundedRect(frame.adjusted(1.5, 1.5, -1.5, -1.5), 7, 7);
        painter.fillPath(path, Palette::withAlpha(style.palette.accent, 0.22));
        // The pen is centred on a path 1.5 inside the frame, so a ring 2.5 wide covers 0.25 to
        // 2.75 inwards and stays within the tile.
        painter.strokePath(path, QPen(style.palette.accent, 2.5));
    }

    const QRectF icon = iconRect(frame, style);
    if (!tile.icon.isNull()) {
        // Scaled to fit the icon square, centred.
        const QSizeF size = tile.icon.deviceIndependentSize();
        // The smaller ratio keeps the proportions: a 32 by 16 image in a 48 square is scaled by
        // 1.5 to 48 by 24. Smaller images are enlarged as well.
        const double scale = std::min(icon.width() / size.width(), icon.height() / size.height());
        const QSizeF drawn = size * scale;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRectF(icon.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
            tile.icon);
    }

    const double w = frame.width();
    painter.setFont(style.labelFont);
    painter.setPen(style.palette.text);
    if (style.compact) {
        // The name starts 8 after the icon and ends 5 before the right edge: 61 to 195 in a row
        // 200 wide with a 48 icon. The minimum of 1 keeps the width positive in a very narrow row.
        const QRectF name(frame.x() + style.iconSize + 13,
                          frame.y() + (frame.height() - style.lineHeight) / 2,
                          std::max(w - style.iconSize - 18, 1.0), style.lineHeight);
        const QString elided =
            painter.fontMetrics().elidedText(tile.wrappedName, Qt::ElideRight, int(name.width()));
        painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
        // A list row ends here, so it shows no type label even when showsType is set.
        return;
    }
    // One more line than there are breaks, so an empty name still takes up one line and the type
    // label keeps its distance from the icon.
    const qsizetype lines = tile.wrappedName.count(u'\n') + 1;
    const QRectF name(frame.x() + 4, icon.bottom() + 4, std::max(w - 8, 1.0),
                      double(lines) * style.lineHeight);
    painter.save();
    // Lines too wide for the tile are cut off here, not elided. The clip has to be lifted before
    // the type label, which lies below this rectangle.
    painter.setClipRect(name);
    double y = name.y();
    for (const QStringView line : QStringView(tile.wrappedName).split(u'\n')) {
        painter.drawText(QRectF(name.x(), y, name.width(), style.lineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, line.toString());
        y += style.lineHeight;
    }
    painter.restore();
    if (style.showsType) {
        painter.setFont(style.typeFont);
        painter.setPen(style.palette.muted);
        painter.drawText(QRectF(frame.x() + 4, name.bottom(), std::max(w - 8, 1.0), 15),
                         Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, tile.typeLabel);
    }
}

void paintHeader(QPainter &painter, const QRectF &frame, const QString &title,
                 const std::optional<QColor> &tint, double labelWidth, const Style &style)
{
    painter.setRenderHint(QPainter::Antialiasing);
    if (tint)
        fillRounded(painter, frame, 8, Palette::withAlpha(*tint, 0.1));
    painter.setFont(style.headerFont);
    painter.setPen(style.headerColor);
    const QRectF label(frame.x() + 8, frame.y() + 12, std::max(labelWidth - 12, 1.0), 18);
    painter.save();
    // A title longer than labelWidth allows is clipped, which keeps it out of the space to its
    // right.
    painter.setClipRect(label);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter.restore();
}

QColor tint(const Vantle &vantle, const Palette &palette)
{
    if (vantle.customSymbolColor) {
        // A custom colour that does not parse falls through to the colour of the kind.
        if (const std::optional<RgbColor> color = RgbColor::fromHexText(*vantle.customSymbolColor))
            return QColor::fromRgbF(float(color->red), float(color->green), float(color->blue));
    }
    if (vantle.kind == VantleKind::Folder)
        return Palette::systemBlue();
    if (vantle.kind == VantleKind::Email)
        return Palette::systemPurple();
    return palette.accent;
}

QString toolTip(const Vantle &vantle)
{
    return vantle.kind.label() + u" · " + vantle.target;
}

} // namespace VantleTilePainter
