#include "ui/icons/qtimagedecoder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

QVariant QtImageDecoder::decode(const QByteArray &bytes) const
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead())
        return {};

    const auto fits = [this](QSize size) {
        return size.isValid() && !size.isEmpty() && size.width() <= m_maximumSize.width() &&
               size.height() <= m_maximumSize.height();
    };
    // The largest picture that fits; a reader that holds one picture answers 0 or 1.
    int best = -1;
    QSize bestSize;
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        if (fits(size) &&
            (best < 0 || size.width() * size.height() > bestSize.width() * bestSize.height())) {
            best = i;
            bestSize = size;
        }
    }
    if (best < 0)
        return {};

    buffer.seek(0);
    QImageReader picked(&buffer);
    if (best > 0 && !picked.jumpToImage(best))
        return {};
    QImage image = picked.read();
    if (image.isNull() || !fits(image.size()))
        return {};
    if (std::max(image.width(), image.height()) > m_drawnSize)
        image =
            image.scaled(m_drawnSize, m_drawnSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
