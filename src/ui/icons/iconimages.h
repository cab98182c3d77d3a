#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// The pictures the icon picker stores in a Vantle: 256 by 256 PNG images.
namespace IconImages {

// The first character of `text` drawn in the colour emoji font at 200, centred
// by its measured size on a transparent square; null for empty text.
QImage emojiImage(const QString &text);
// The same picture as PNG bytes; none for empty text.
std::optional<QByteArray> emojiPNG(const QString &text);

// Any image Qt can read, scaled (up or down) to fit 256 by 256, centred on a
// transparent square; none when the bytes are not an image.
std::optional<QByteArray> normalizedImage(const QByteArray &bytes);

} // namespace IconImages
