#pragma once

#include "core/ports/imagedecoder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>

#include <chrono>

// Decodes pictures from websites and from the library (custom icons may come
// from another computer) with Qt's raster readers: PNG, ICO, JPEG, GIF, BMP,
// and WebP where the plugin is installed. The format is told by the bytes,
// never by a name or a server's word; SVG and every other vector or container
// format is refused, so nothing a picture names is ever read. The largest
// picture of a file that holds several (an ICO) is taken; one whose stored
// size is past `maximumSize`, or does not say its size, is refused before
// any pixel is read. Each decode gives up when it outlasts `budget`, or at
// once when the program is quitting. The result is at most `drawnSize` on its
// longer side.
class QtImageDecoder : public ImageDecoder {
public:
    explicit QtImageDecoder(QSize maximumSize = {1024, 1024}, int drawnSize = 256,
                            std::chrono::milliseconds budget = std::chrono::seconds(2))
        : m_maximumSize(maximumSize)
        , m_drawnSize(drawnSize)
        , m_budget(budget)
    {}

    QVariant decode(const QByteArray &bytes) const override;

    // The reader's name for the raster format the bytes begin with ("png",
    // "ico", "jpeg", "gif", "bmp", "webp"); empty for anything else.
    static QByteArray rasterFormat(QByteArrayView bytes);

    // Every decode under way gives up, and later ones do not start: nothing
    // keeps a quitting program waiting for a picture.
    static void abandonAll();
    static bool isAbandoned();

private:
    QSize m_maximumSize;
    int m_drawnSize;
    std::chrono::milliseconds m_budget;
};
