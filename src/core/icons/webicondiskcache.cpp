/*
 * Keeps icon bodies as files and does all reading, writing and removing on one serial queue. The
 * order of the queue is what makes `store`, `load` and `clear` agree with each other. Results
 * return to the object's own thread, where an epoch number filters out loads from before a
 * `clear`.
 */
#include "core/icons/webicondiskcache.h"

#include "core/icons/webiconaddress.h"
#include "core/ports/imagedecoder.h"
#include "core/support/atomicfile.h"

#include <QDir>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Larger than any body a download keeps.
constexpr qint64 maximumFileSize = 2 << 20;

} // namespace

WebIconDiskCache::WebIconDiskCache(const QString &folder, const ImageDecoder &decoder,
                                   QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_decoder(decoder)
    , m_queue(u"Website icon files"_s)
{}

WebIconDiskCache::~WebIconDiskCache() = default;

QString WebIconDiskCache::filePath(const QString &key) const
{
    return QDir(m_folder).filePath(WebIconAddress::fileKey(key) + u".icon"_s);
}

void WebIconDiskCache::load(const QString &key)
{
    m_queue.post([this, self = QPointer(this), epoch = m_epoch, key, path = filePath(key)] {
        const AtomicFile::Contents contents = AtomicFile::read(path, 0, maximumFileSize);
        QVariant image;
        // A file that cannot be read and one that does not decode both leave the image invalid,
        // which `answer` reports as missing.
        if (contents.outcome == AtomicFile::Contents::Outcome::Read)
            image = m_decoder.decode(contents.bytes);
        QMetaObject::invokeMethod(
            self, [self, epoch, key, image] { self->answer(epoch, key, image); },
            Qt::QueuedConnection);
    });
}

void WebIconDiskCache::answer(int epoch, const QString &key, const QVariant &image)
{
    if (epoch != m_epoch)
        return;
    if (image.isValid())
        Q_EMIT loaded(key, image);
    else
        Q_EMIT missing(key);
}

void WebIconDiskCache::store(const QString &key, const QByteArray &body)
{
    m_queue.post([folder = m_folder, path = filePath(key), body] {
        // Made anew for each write, because a `clear` earlier in the queue may have removed the
        // folder.
        QDir().mkpath(folder);
        AtomicFile::write(path, body);
    });
}

void WebIconDiskCache::clear()
{
    // Raised at once, while the removal waits its turn: a load still queued may read its file, but
    // its answer is dropped.
    ++m_epoch;
    m_queue.post([folder = m_folder] { QDir(folder).removeRecursively(); });
}

void WebIconDiskCache::waitForIdle()
{
    m_queue.waitForIdle();
}
