/*
 * Turns untyped bytes into one QImage in a QVariant, or an empty QVariant when any step refuses
 * them. The leading bytes fix the format, one reader pass measures the pictures by their headers,
 * and a second reader decodes the one chosen. Both readers draw from one buffer that stops giving
 * bytes once the deadline passes or the process-wide quit flag is set.
 */
#include "ui/icons/qtimagedecoder.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <atomic>
#include <climits>

namespace {

// Shared by decodes on every thread and never cleared once set. Relaxed order is enough because no
// other data is published through it.
std::atomic<bool> abandoned = false;

// The bytes of one decode: reading fails once the decode has outlasted its
// budget or the program is quitting, and the reader gives up with it.
class BudgetedBuffer : public QBuffer {
public:
    BudgetedBuffer(QByteArray *bytes, QDeadlineTimer deadline)
        : QBuffer(bytes)
        , m_deadline(deadline)
    {}

    bool expired() const
    {
        // Tested only when a reader asks for bytes, so a decoder busy with bytes it already holds
        // runs on; decode() therefore asks once more at the end.
        return abandoned.load(std::memory_order_relaxed) || m_deadline.hasExpired();
    }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        if (expired()) {
            setErrorString(QStringLiteral("The picture took too long to read."));
            return -1;
        }
        return QBuffer::readData(data, most);
    }

private:
    QDeadlineTimer m_deadline;
};

quint32 bigEndian32(QByteArrayView bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.data() + at);
}

quint32 littleEndian32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

// The sizes the pictures of an ICO file hold, read from the pictures
// themselves: the file's directory cannot tell a size past 256, and the
// reader passes that on while a picture inside may be any size.
std::optional<QList<QSize>> icoPictureSizes(QByteArrayView bytes)
{
    // The header is 6 bytes: a zero, the type 1 and the number of pictures, each 16 bits,
    // little-endian.
    if (bytes.size() < 6 || qFromLittleEndian<quint16>(bytes.data()) != 0 ||
        qFromLittleEndian<quint16>(bytes.data() + 2) != 1)
        return std::nullopt;
    const int count = qFromLittleEndian<quint16>(bytes.data() + 4);
    QList<QSize> sizes;
    for (int i = 0; i < count; ++i) {
        // Entries of 16 bytes follow the header, so the second starts at 22. A cut-off directory
        // ends the list early, and value(i) in decode() then yields an invalid size, which is
        // refused.
        const qsizetype entry = 6 + 16 * qsizetype(i);
        if (entry + 16 > bytes.size())
            return sizes;
        const qsizetype at = littleEndian32(bytes, entry + 12);
        if (at + 24 > bytes.size()) {
            // An empty size keeps the list in step with the reader's picture numbers. 24 bytes are
            // needed because the PNG height ends there.
            sizes.append(QSize());
            continue;
        }
        if (bytes.sliced(at, 8) == QByteArrayView("\x89PNG\r\n\x1a\n")) {
            // The PNG header's width and height.
            sizes.append(QSize(int(std::min<quint32>(bigEndian32(bytes, at + 16), INT_MAX)),
                               int(std::min<quint32>(bigEndian32(bytes, at + 20), INT_MAX))));
        } else {
            // A bitmap's header: its height counts the colour and the mask rows.
            const auto width = qint32(littleEndian32(bytes, at + 4));
            // A 32 by 32 icon stores 64 here, halved below. Negative values stay negative and fail
            // the validity test in decode().
            const auto height = qint32(littleEndian32(bytes, at + 8));
            sizes.append(QSize(width, height / 2));
        }
    }
    return sizes;
}

} // namespace

QByteArray QtImageDecoder::rasterFormat(QByteArrayView bytes)
{
    const auto starts = [&](QByteArrayView magic, qsizetype at = 0) {
        // The length test must come first: sliced() may not reach past the end.
        return bytes.size() >= at + magic.size() && bytes.sliced(at, magic.size()) == magic;
    };
    if (starts("\x89PNG\r\n\x1a\n"))
        return "png";
    if (starts("\xff\xd8\xff"))
        return "jpeg";
    if (starts("GIF87a") || starts("GIF89a"))
        return "gif";
    // The length is given because a literal's view would end at its first zero byte.
    if (starts(QByteArrayView("\0\0\1\0", 4)))
        return "ico";
    if (starts("BM"))
        return "bmp";
    if (starts("RIFF") && starts("WEBP", 8) &&
        QImageReader::supportedImageFormats().contains("webp"))
        return "webp";
    return {};
}

void QtImageDecoder::abandonAll()
{
    abandoned.store(true, std::memory_order_relaxed);
}

bool QtImageDecoder::isAbandoned()
{
    return abandoned.load(std::memory_order_relaxed);
}

QVariant QtImageDecoder::decode(const QByteArray &bytes) const
{
    const QByteArray format = rasterFormat(bytes);
    if (format.isEmpty() || abandoned.load(std::memory_order_relaxed))
        return {};
    // QBuffer wants a pointer to a non-const array, which must outlive it, hence a local declared
    // before the buffer.
    QByteArray data = bytes;
    BudgetedBuffer buffer(&data, QDeadlineTimer(m_budget));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Keeps the reader from trying another format than the one rasterFormat() accepted.
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead())
        return {};

    const auto fits = [this](QSize size) {
        return size.isValid() && !size.isEmpty() && size.width() <= m_maximumSize.width() &&
               size.height() <= m_maximumSize.height();
    };
    // The largest picture that fits; a reader that holds one picture answers 0 or 1.
    int best = -1;
    QSize bestSize;
    const std::optional<QList<QSize>> icoSizes =
        reader.format() == "ico" ? icoPictureSizes(bytes) : std::nullopt;
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i))
            break;
        const QSize size = icoSizes ? icoSizes->value(i) : reader.size();
        // With 16, 48 and 2048 pixel squares and a limit of 1024, the 48 wins. Testing fits()
        // first also keeps huge sizes out of the multiplication; on equal areas the earlier
        // picture stays.
        if (fits(size) &&
            (best < 0 || size.width() * size.height() > bestSize.width() * bestSize.height())) {
            best = i;
            bestSize = size;
        }
    }
    if (best < 0)
        return {};

    // Measuring moved the buffer's position, so the chosen picture gets a fresh reader from the
    // start.
    buffer.seek(0);
    QImageReader picked(&buffer, format);
    picked.setAutoDetectImageFormat(false);
    if (best > 0 && !picked.jumpToImage(best))
        return {};
    QImage image = picked.read();
    // The decoded size is checked again, since the choice rested on what the headers claimed.
    if (image.isNull() || !fits(image.size()) || buffer.expired())
        return {};
    // Only shrinks: 1024 by 512 becomes 256 by 128, while smaller pictures keep their size.
    if (std::max(image.width(), image.height()) > m_drawnSize)
        image =
            image.scaled(m_drawnSize, m_drawnSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}
