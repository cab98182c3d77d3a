/*
 * Draws a symbol twice: once to learn its proportions, then at its final size, so it is not
 * blurred by enlarging the first image. It gives nothing when the symbol has no image.
 */
#include "ui/tray/menubaricon.h"

#include "ui/icons/symbolcatalog.h"

#include <QPainter>

#include <algorithm>

namespace MenuBarIcon {

std::optional<QImage> image(const QString &symbol, bool isDot, double devicePixelRatio)
{
    // The symbol as it is drawn at its natural size (15 points).
    const QImage configured = SymbolCatalog::image(symbol, 15, devicePixelRatio);
    if (configured.isNull())
        return std::nullopt;
    const QSizeF size = configured.deviceIndependentSize();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    const double box = isDot ? 7 : 16;
    // A 15 by 10 symbol in the box of 16 is scaled by about 1.07 to 16 by 10.67.
    const double scale = std::min(box / size.width(), box / size.height());
    const QSizeF drawn = size * scale;
    const QImage source =
        SymbolCatalog::image(symbol, std::max(drawn.width(), drawn.height()), devicePixelRatio);
    const int pixels = int(canvas * devicePixelRatio);
    QImage result(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before painting starts, so the painter works in points: at a ratio of 2 the canvas has
    // 36 pixels but still measures 18.
    result.setDevicePixelRatio(devicePixelRatio);
    // A new QImage has undefined pixels.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target((canvas - drawn.width()) / 2, (canvas - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    painter.drawImage(target, source);
    return result;
}

} // namespace MenuBarIcon
