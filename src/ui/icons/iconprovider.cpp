/*
 * Answers at once with the best icon at hand and fetches better ones in the background. A custom
 * symbol comes first, then custom image data, then a local or web icon, and last the symbol of the
 * kind. When a lookup ends, its result is kept in memory and updated is emitted, upon which the
 * caller is expected to ask again. Web icons pass from memory to disk to download, with m_waiting
 * and m_failed holding the Vantles to tell. The counter m_epoch marks work begun before a refresh
 * as stale.
 */
#include "ui/icons/iconprovider.h"

#include "core/destinations/destinationparser.h"
#include "core/ports/imagedecoder.h"
#include "ui/icons/symbolcatalog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The target is part of the key, so a Vantle whose target is edited gets a new lookup instead of
// its old icon.
QString localKey(const QUuid &id, const QString &target)
{
    return id.toString(QUuid::WithoutBraces) + u'\n' + target;
}

QImage fitted(const QImage &image, double side, double devicePixelRatio)
{
    // A side of 32 at a ratio of 1.5 gives 48 pixels, so a 200 by 100 image becomes 48 by 24. At
    // least one pixel is kept, as scaling to zero would give a null image.
    const int pixels = std::max(1, int(std::lround(side * devicePixelRatio)));
    QImage scaled = image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(devicePixelRatio);
    return scaled;
}

// Without a desktop that names its icon theme (a bare X session, the
// offscreen platform), Qt knows only the "hicolor" base: the full set every
// desktop installs is used instead.
void useDesktopIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, u"icons"_s, QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder))
            paths.append(folder);
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(u"Adwaita"_s);
}

} // namespace

IconProvider::IconProvider(const ImageDecoder &decoder, const QString &cacheFolder)
    : IconProvider(decoder, cacheFolder, Options{})
{}

IconProvider::IconProvider(const ImageDecoder &decoder, const QString &cacheFolder, Options options)
    : m_decoder(decoder)
    , m_options(options)
    , m_disk(cacheFolder, decoder)
    , m_fetcher(decoder, options.limits)
    , m_local(decoder)
    , m_webIcons(options.memoryBytes)
    , m_customIcons(options.memoryBytes)
{
    useDesktopIconTheme();
    // One thread, so custom pictures are decoded one after the other.
    m_customDecoding.setMaxThreadCount(1);

    connect(&m_disk, &WebIconDiskCache::loaded, this, &IconProvider::arrived);
    connect(&m_disk, &WebIconDiskCache::missing, this, [this](const QString &key) {
        // A miss that nobody waits for any more, as after a refresh, starts no download.
        const auto waiting = m_waiting.constFind(key);
        if (waiting == m_waiting.cend() || waiting->isEmpty())
            return;
        // Only websites are downloaded; the target is the first asker's.
        if (!m_fetcher.fetch(key, m_pendingTargets.take(key)))
            notFound(key);
    });
    connect(&m_fetcher, &WebIconFetcher::fetched, this,
            [this](const QString &key, const QByteArray &body, const QVariant &image) {
                // The downloaded bytes go to disk as they came; only the decoded image goes on to
                // memory.
                m_disk.store(key, body);
                arrived(key, image);
            });
    connect(&m_fetcher, &WebIconFetcher::failed, this, &IconProvider::notFound);
    connect(&m_local, &LocalIcons::found, this,
            [this](const QUuid &id, const QString &target, const LocalIcons::Found &found) {
                m_localFound.insert(localKey(id, target), found);
                Q_EMIT updated(id);
            });
}

IconProvider::~IconProvider()
{
    // Decodes not started are dropped; the one under way ends within its budget.
    m_customDecoding.clear();
}

void IconProvider::setLocator(VantleLocator locator)
{
    m_local.setLocator(std::move(locator));
}

// Each step that has nothing to give falls through to the next. A local target never tries the
// web, and the final symbol is marked as a template to tint, like a custom symbol.
IconSource::Icon IconProvider::icon(const Vantle &vantle, double side, double devicePixelRatio)
{
    if (vantle.customSymbolName) {
        QImage symbol = SymbolCatalog::image(*vantle.customSymbolName, side, devicePixelRatio);
        if (!symbol.isNull())
            return {symbol, true};
    }
    if (vantle.customIconData) {
        if (auto custom = customIcon(vantle, side, devicePixelRatio))
            return *custom;
    }
    if (DestinationParser::localURL(vantle.target, vantle.kind)) {
        if (auto local = localIcon(vantle, side, devicePixelRatio))
            return *local;
    } else if (vantle.kind == VantleKind::Web) {
        if (auto web = webIcon(vantle, side, devicePixelRatio))
            return *web;
    }
    return {SymbolCatalog::image(vantle.kind.symbol(), side, devicePixelRatio), true};
}

std::optional<IconSource::Icon> IconProvider::customIcon(const Vantle &vantle, double side,
                                                         double devicePixelRatio)
{
    const QByteArray &data = *vantle.customIconData;
    // The data is compared as well as the id, so a newly chosen picture is not answered with the
    // old one.
    if (const Custom *cached = m_customIcons.object(vantle.id); cached && cached->data == data) {
        // A null image records that these bytes could not be decoded. They are not tried again at
        // each drawing, and the caller goes on to the other icons.
        if (cached->image.isNull())
            return std::nullopt;
        return Icon{fitted(cached->image, side, devicePixelRatio), false};
    }
    // Until the picture is decoded, the kind's symbol: no other icon is
    // looked up for a Vantle that has its own.
    const Icon waiting{SymbolCatalog::image(vantle.kind.symbol(), side, devicePixelRatio), true};
    // The same bytes are already being decoded, so repeated drawing starts no second decode.
    if (const auto pending = m_customPending.constFind(vantle.id);
        pending != m_customPending.cend() && *pending == data)
        return waiting;
    m_customPending.insert(vantle.id, data);
    const QPointer<IconProvider> self(this);
    // The worker uses the decoder and its own copies of the id and data, and leaves the provider's
    // tables alone. The decoder must therefore outlive any decode still running.
    m_customDecoding.start([self, decoder = &m_decoder, id = vantle.id, data, epoch = m_epoch] {
        const QImage image = decoder->decode(data).value<QImage>();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, data, image, epoch] {
                // Drops a result whose provider is gone, that predates a refresh, or that was
                // overtaken. If picture A is being decoded when B is asked for, the pending entry
                // holds B and the result for A is ignored.
                if (!self || epoch != self->m_epoch || self->m_customPending.value(id) != data)
                    return;
                self->m_customPending.remove(id);
                self->m_customIcons.insert(id, new Custom{data, image},
                                           std::max<qint64>(image.sizeInBytes(), 1));
                if (!image.isNull())
                    Q_EMIT self->updated(id);
            },
            Qt::QueuedConnection);
    });
    return waiting;
}

std::optional<IconSource::Icon> IconProvider::localIcon(const Vantle &vantle, double side,
                                                        double devicePixelRatio)
{
    const QString key = localKey(vantle.id, vantle.target);
    const auto found = m_localFound.constFind(key);
    if (found == m_localFound.cend()) {
        // Asked once per id and target until a refresh, however often the tile is drawn meanwhile.
        if (!m_localAsked.contains(key)) {
            m_localAsked.insert(key);
            m_local.ask(vantle);
        }
        return std::nullopt;
    }
    if (const QImage picture = found->image.value<QImage>(); !picture.isNull())
        return Icon{fitted(picture, side, devicePixelRatio), false};
    // The names are tried in order, and the first that the theme can draw wins.
    for (const QString &name : found->themeNames) {
        const QIcon themed = QIcon::fromTheme(name);
        if (themed.isNull())
            continue;
        const QPixmap pixmap = themed.pixmap(QSize(int(side), int(side)), devicePixelRatio);
        if (!pixmap.isNull())
            return Icon{pixmap.toImage(), false};
    }
    return std::nullopt;
}

// Keyed by the normalized target, so Vantles with the same one share a single lookup. Returns none
// unless the image is in memory; the id is then noted in m_failed or m_waiting, so that this
// Vantle hears of the next change.
std::optional<IconSource::Icon> IconProvider::webIcon(const Vantle &vantle, double side,
                                                      double devicePixelRatio)
{
    const QString key = vantle.normalizedTarget();
    if (const QImage *cached = m_webIcons.object(key))
        return Icon{fitted(*cached, side, devicePixelRatio), false};

    if (const auto failed = m_failed.find(key); failed != m_failed.end()) {
        failed->insert(vantle.id);
        return std::nullopt;
    }
    auto waiting = m_waiting.find(key);
    if (waiting != m_waiting.end()) {
        waiting->insert(vantle.id);
        return std::nullopt;
    }
    // The waiter and the target are recorded before the load, so that whatever the disk answers
    // finds them in place.
    m_waiting.insert(key, {vantle.id});
    m_pendingTargets.insert(key, vantle.target);
    m_disk.load(key);
    return std::nullopt;
}

void IconProvider::arrived(const QString &key, const QVariant &image)
{
    const QImage picture = image.value<QImage>();
    if (picture.isNull()) {
        notFound(key);
        return;
    }
    // Stored before updated is emitted, so a tile that asks again in response can find it. The
    // cost is the size in bytes, at least 1.
    m_webIcons.insert(key, new QImage(picture), qMax<qint64>(picture.sizeInBytes(), 1));
    m_pendingTargets.remove(key);
    for (const QUuid &id : m_waiting.take(key))
        Q_EMIT updated(id);
}

void IconProvider::notFound(const QString &key)
{
    m_pendingTargets.remove(key);
    // Moves the waiters to m_failed, where the key's presence holds back further lookups until the
    // retry.
    m_failed.insert(key, m_waiting.take(key));
    // The epoch is compared because a refresh clears m_failed: a timer from before it would
    // otherwise cut short the pause of a key that has failed again since.
    QTimer::singleShot(m_options.retryAfter, this, [this, key, epoch = m_epoch] {
        if (epoch == m_epoch)
            retry(key);
    });
}

void IconProvider::retry(const QString &key)
{
    // The tiles that show the kind's symbol ask again when they are drawn.
    for (const QUuid &id : m_failed.take(key))
        Q_EMIT updated(id);
}

// Forgets every icon and lookup, on disk too, and raises the epoch so that late decodes and retry
// timers are ignored. The signal comes last: tiles that ask again in response must meet empty
// tables, or they would get old icons or wait on lookups already dropped.
void IconProvider::refresh()
{
    ++m_epoch;
    m_fetcher.reset();
    m_disk.clear();
    m_local.clear();
    m_webIcons.clear();
    m_waiting.clear();
    m_pendingTargets.clear();
    m_failed.clear();
    m_localFound.clear();
    m_localAsked.clear();
    m_customIcons.clear();
    m_customPending.clear();
    Q_EMIT allChanged();
}
