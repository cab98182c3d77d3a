#pragma once

#include "core/icons/localicons.h"
#include "core/icons/webicondiskcache.h"
#include "core/icons/webiconfetcher.h"
#include "ui/icons/iconsource.h"

#include <QCache>
#include <QHash>
#include <QSet>
#include <QThreadPool>

#include <chrono>

class ImageDecoder;

// The picture of each Vantle, first rule that applies: its custom symbol, its
// custom image, the desktop's icon of its local file, folder or application,
// its website's own icon (from memory, the cache folder, or a download), else
// its kind's symbol. Answers at once; what needs the disk or the network is
// looked up off the UI thread and announced with `updated` when it arrives.
class IconProvider : public IconSource {
    Q_OBJECT

public:
    struct Options {
        WebIconFetcher::Limits limits;
        // A site that gave no icon is asked again after this long (it may
        // have been down, or the computer offline), not at every redraw.
        std::chrono::milliseconds retryAfter = std::chrono::minutes(10);
        // What the decoded website icons may hold in memory; the cache
        // folder has them all.
        qint64 memoryBytes = 64 << 20;
    };

    IconProvider(const ImageDecoder &decoder, const QString &cacheFolder);
    IconProvider(const ImageDecoder &decoder, const QString &cacheFolder, Options options);
    ~IconProvider() override;

    Icon icon(const Vantle &vantle, double side, double devicePixelRatio) override;
    void setLocator(VantleLocator locator) override;
    // Empties the memory and the cache folder; icons are fetched again as
    // tiles ask for them.
    void refresh() override;

    WebIconDiskCache &diskCache() { return m_disk; }
    WebIconFetcher &fetcher() { return m_fetcher; }
    LocalIcons &localIcons() { return m_local; }

private:
    // The Vantle's own picture, the kind's symbol while it is decoded, or none
    // when its bytes are no picture.
    std::optional<Icon> customIcon(const Vantle &vantle, double side, double devicePixelRatio);
    std::optional<Icon> localIcon(const Vantle &vantle, double side, double devicePixelRatio);
    std::optional<Icon> webIcon(const Vantle &vantle, double side, double devicePixelRatio);
    void arrived(const QString &key, const QVariant &image);
    void notFound(const QString &key);
    void retry(const QString &key);

    const ImageDecoder &m_decoder;
    const Options m_options;
    WebIconDiskCache m_disk;
    WebIconFetcher m_fetcher;
    LocalIcons m_local;
    // Website icons by key (the normalised target), as decoded.
    QCache<QString, QImage> m_webIcons;
    // Keys looked up on disk or downloading → the Vantles that asked.
    QHash<QString, QSet<QUuid>> m_waiting;
    // Keys looked up on disk → the target to download from when it is not there.
    QHash<QString, QString> m_pendingTargets;
    // Keys that found no icon until they may be tried again, and the Vantles
    // that asked, told when that time has come.
    QHash<QString, QSet<QUuid>> m_failed;
    // Local icons by Vantle and target (an edit may point it elsewhere).
    QHash<QString, LocalIcons::Found> m_localFound;
    QSet<QString> m_localAsked;
    // Counts refreshes: a retry planned before one is void.
    int m_epoch = 0;

    // Custom pictures (library data, perhaps from another computer) decoded
    // off the UI thread, by Vantle, with the bytes they were decoded from; a
    // null image for bytes that are no picture.
    struct Custom {
        QByteArray data;
        QImage image;
    };
    QCache<QUuid, Custom> m_customIcons;
    // Vantles whose picture is being decoded, with its bytes.
    QHash<QUuid, QByteArray> m_customPending;
    QThreadPool m_customDecoding;
};
