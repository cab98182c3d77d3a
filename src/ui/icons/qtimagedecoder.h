#pragma once

#include "core/ports/imagedecoder.h"

#include <QSize>

// Decodes with Qt's image readers (PNG, ICO, JPEG, GIF, SVG, …) into a QImage.
// The largest picture of a file that holds several (an ICO) is taken; one
// whose stored size is past `maximumSize`, or does not say its size, is
// refused before any pixel is read. The result is at most `drawnSize` on
// its longer side.
class QtImageDecoder : public ImageDecoder {
public:
    explicit QtImageDecoder(QSize maximumSize = {1024, 1024}, int drawnSize = 256)
        : m_maximumSize(maximumSize)
        , m_drawnSize(drawnSize)
    {}

    QVariant decode(const QByteArray &bytes) const override;

private:
    QSize m_maximumSize;
    int m_drawnSize;
};
