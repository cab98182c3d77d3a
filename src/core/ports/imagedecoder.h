#pragma once

#include <QByteArray>
#include <QVariant>

// Turns bytes from a website or a file into a picture the windows can draw.
// Called on worker threads, so an implementation keeps no shared state.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    // The picture, or an invalid value when the bytes are not an image the
    // program accepts: an unknown format, a damaged file, or one larger than
    // it would ever draw.
    virtual QVariant decode(const QByteArray &bytes) const = 0;
};
