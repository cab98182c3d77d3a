/*
 * Turns an emoji or the bytes of an image into a square picture, and encodes it as PNG. Both ways
 * start from the same transparent square and centre their content on it, so results have one size
 * whatever the input. Failure is passed on as a null image or an empty optional.
 */
#include "ui/icons/iconimages.h"

#include "ui/icons/qtimagedecoder.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>

using namespace Qt::StringLiterals;

namespace IconImages {

namespace {

constexpr int side = 256;

std::optional<QByteArray> png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

QImage blankSquare()
{
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    return square;
}

} // namespace

QImage emojiImage(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    // A grapheme may span several code units: a thumbs-up with a skin tone takes four and is kept
    // whole, while text after it is dropped.
    const qsizetype end = boundaries.toNextBoundary();
    const QString character = end > 0 ? text.left(end) : text;

    QFont font(u"Noto Color Emoji"_s);
    font.setPixelSize(200);
    QImage square = blankSquare();
    QPainter painter(&square);
    painter.setFont(font);
    const QSizeF size = QFontMetricsF(font).size(Qt::TextSingleLine, character);
    const QRectF box((side - size.width()) / 2, (side - size.height()) / 2, size.width(),
                     size.height());
    painter.drawText(box, Qt::AlignCenter, character);
    // Ends the painting before the image is handed out, as it must not be read with a painter
    // still active on it.
    painter.end();
    return square;
}

std::optional<QByteArray> emojiPNG(const QString &text)
{
    const QImage image = emojiImage(text);
    return image.isNull() ? std::nullopt : png(image);
}

std::optional<QByteArray> normalizedImage(const QByteArray &bytes)
{
    // Large photos are welcome here; what is drawn is 256 pixels at most.
    const QImage image = QtImageDecoder(QSize(4096, 4096), 4096).decode(bytes).value<QImage>();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // The smaller ratio fits the longer side: 1024 by 512 gives min(0.25, 0.5) = 0.25, so 256 by
    // 128, with 64 transparent rows above and below.
    const double scale = std::min(double(side) / image.width(), double(side) / image.height());
    const QSizeF drawn(image.width() * scale, image.height() * scale);
    QImage square = blankSquare();
    QPainter painter(&square);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Writes the picture's pixels with their own alpha instead of blending them over the square.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(
        QRectF(QPointF((side - drawn.width()) / 2, (side - drawn.height()) / 2), drawn), image);
    painter.end();
    return png(square);
}

} // namespace IconImages
