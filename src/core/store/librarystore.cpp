#include "core/store/librarystore.h"

#include "core/destinations/destinationparser.h"
#include "core/store/librarymerge.h"
#include "core/store/preferences.h"
#include "core/support/atomicfile.h"
#include "core/support/clock.h"
#include "platform/bookmarks.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

const auto dataFileName = u"Dodazev.json"_s;

// Temporary files of writes that never finished are removed at start once they
// are this old; a younger one may belong to another process saving right now.
constexpr qint64 staleTemporarySeconds = 5 * 60;

// Far beyond any library (100,000 Vantles take about 120 MB): a larger file is
// not read into memory.
constexpr qint64 maximumDataFileSize = qint64(1) << 30;

// Counters and positions stop at their largest value instead of wrapping round.
qint64 saturatingIncrement(qint64 value)
{
    return value < std::numeric_limits<qint64>::max() ? value + 1 : value;
}

} // namespace

LibraryStore::LibraryStore(Services services, Options options, std::optional<VantleLibrary> library,
                           QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_options(std::move(options))
{
    if (library) {
        m_library = std::move(*library);
        return;
    }
    m_library = VantleLibrary{.savedAt = m_services.clock.now()};
    AtomicFile::removeStaleTemporaryFiles(dataPath(), staleTemporarySeconds);
    load(true, false);
    m_pollTimer.setInterval(m_options.pollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, &LibraryStore::poll);
    m_pollTimer.start();
}

LibraryStore::~LibraryStore() = default;

QString LibraryStore::standardDefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Morvane/Dodazev"_s;
}

QString LibraryStore::dataPath()
{
    if (const auto bookmark = m_services.preferences.dataFileBookmark()) {
        // A stale bookmark is used as it is; one that no longer resolves falls
        // back to the default file and is tried again next time.
        if (const auto resolved = m_services.bookmarks.resolve(*bookmark))
            return resolved->path;
    }
    QDir().mkpath(m_options.defaultFolder);
    return m_options.defaultFolder + u'/' + dataFileName;
}

LibraryStore::FileStamp LibraryStore::stamp(const struct stat &info)
{
    return FileStamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                     qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

std::optional<LibraryStore::FileStamp> LibraryStore::stamp(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stamp(info);
}

LibraryStore::ReadOutcome LibraryStore::read(const QString &path,
                                             std::optional<VantleLibrary> &library, QString *error,
                                             std::optional<FileStamp> *version)
{
    // Room behind the bytes lets the codec read them in place, without a copy.
    const AtomicFile::Contents contents =
        AtomicFile::read(path, JsonCodec::readingPadding(), maximumDataFileSize);
    if (version && contents.info)
        *version = stamp(*contents.info);
    QString problem = contents.error;
    switch (contents.outcome) {
    case AtomicFile::Contents::Outcome::Missing: return ReadOutcome::Missing;
    case AtomicFile::Contents::Outcome::Unreadable: break;
    case AtomicFile::Contents::Outcome::Read:
        if (auto decoded = m_codec.decodeLibrary(contents.bytes)) {
            library = std::move(decoded).value();
            return ReadOutcome::Decoded;
        } else {
            problem = decoded.error();
        }
        break;
    }
    if (error)
        *error = problem;
    return ReadOutcome::Unreadable;
}

void LibraryStore::applySettings(const std::optional<SyncedSettings> &settings)
{
    if (!settings)
        return;
    // While the settings are applied, the save that their change notification
    // leads to does nothing.
    m_isApplyingSettings = true;
    m_services.preferences.apply(*settings);
    m_isApplyingSettings = false;
}

void LibraryStore::load(bool notify, bool replacing)
{
    const QString path = dataPath();
    std::optional<VantleLibrary> decoded;
    std::optional<FileStamp> version;
    const ReadOutcome outcome = read(path, decoded, nullptr, &version);
    if (outcome == ReadOutcome::Decoded) {
        const std::optional<SyncedSettings> settings = decoded->settings;
        m_library = replacing ? std::move(*decoded) : LibraryMerge::merge(m_library, *decoded);
        if (replacing)
            applySettings(settings);
        m_lastStamp = version;
        m_unreadableStamp.reset();
    } else if (outcome == ReadOutcome::Missing) {
        save();
    } else {
        m_unreadableStamp = version ? version : stamp(path);
    }
    // An existing file that cannot be read leaves library, stamp and file as
    // they are; the next save keeps a copy of it before writing.
    if (notify && changed)
        changed();
}

bool LibraryStore::setAsideUnreadable(const QString &path)
{
    const QFileInfo info(AtomicFile::resolvedPath(path));
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + u".unreadable-"_s +
                         m_services.clock.now().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    const QString suffix = u'.' + (info.suffix().isEmpty() ? u"json"_s : info.suffix());
    QString copy = stem + suffix;
    for (int n = 2; QFile::exists(copy); ++n)
        copy = stem + u'-' + QString::number(n) + suffix;
    if (!QFile::copy(path, copy))
        return false;
    showError(u"Could not read Dodazev"_s, u"The data file “%1” could not be read. It was kept as "
                                           u"“%2”, and the current vantles were saved in "
                                           "its place."_s.arg(path, copy));
    return true;
}

void LibraryStore::save(SaveCause cause)
{
    if (m_isApplyingSettings)
        return;
    const QString path = dataPath();
    if (const auto refused = AtomicFile::refusal(path)) {
        // The library keeps its changes in memory; the user hears of it once.
        if (m_toldRefusal != path) {
            m_toldRefusal = path;
            showError(u"Could not save Dodazev"_s,
                      u"Dodazev cannot save to its data file. %1"_s.arg(*refused));
        }
        return;
    }
    // Unchanged since this store last read or wrote it: nothing to merge.
    const auto current = stamp(path);
    if (!current || current != m_lastStamp) {
        std::optional<VantleLibrary> decoded;
        switch (read(path, decoded)) {
        case ReadOutcome::Decoded: m_library = LibraryMerge::merge(m_library, *decoded); break;
        case ReadOutcome::Missing: break;
        case ReadOutcome::Unreadable:
            // The file may be mid-way through a sync, or hold a library this
            // computer cannot read yet: only a change the user makes replaces
            // it, and never without a copy kept beside it.
            if (cause != SaveCause::UserChange)
                return;
            if (!setAsideUnreadable(path)) {
                showError(u"Could not save Dodazev"_s,
                          u"The data file “%1” could not be read, and no copy of it could be kept, "
                          u"so it was not "
                          "replaced."_s.arg(path));
                return;
            }
            break;
        }
    }
    stampForWriting(m_library);
    if (const auto error = writeStamped(path, m_library))
        showError(u"Could not save Dodazev"_s, *error);
    else
        m_toldRefusal.clear();
    m_lastStamp = stamp(path);
}

void LibraryStore::stampForWriting(VantleLibrary &library) const
{
    library.savedAt = m_services.clock.now();
    library.settings = m_services.preferences.syncedSettings();
}

std::optional<QString> LibraryStore::writeLibrary(const QString &path, VantleLibrary library)
{
    stampForWriting(library);
    return writeStamped(path, library);
}

std::optional<QString> LibraryStore::writeStamped(const QString &path, const VantleLibrary &library)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return u"The folder “%1” could not be created."_s.arg(folder);
    const auto bytes = m_codec.encodeLibrary(library);
    if (!bytes)
        return bytes.error();
    return AtomicFile::write(path, *bytes);
}

void LibraryStore::poll()
{
    const auto current = stamp(dataPath());
    if (!current || current == m_lastStamp || current == m_unreadableStamp)
        return;
    load(true, false);
}

std::optional<QString> LibraryStore::useExistingDataFile(const QString &path)
{
    std::optional<VantleLibrary> decoded;
    QString error;
    std::optional<FileStamp> version;
    switch (read(path, decoded, &error, &version)) {
    case ReadOutcome::Missing: return u"The file “%1” does not exist."_s.arg(path);
    case ReadOutcome::Unreadable: return error;
    case ReadOutcome::Decoded: break;
    }
    const auto bookmark = m_services.bookmarks.create(path);
    if (!bookmark)
        return u"The location of “%1” could not be remembered."_s.arg(path);
    m_services.preferences.setDataFileBookmark(*bookmark);
    const std::optional<SyncedSettings> settings = decoded->settings;
    m_library = std::move(*decoded);
    m_lastStamp = version;
    applySettings(settings);
    if (changed)
        changed();
    return std::nullopt;
}

void LibraryStore::chooseDataFile(const std::function<void()> &completion)
{
    const auto path = m_services.dialogs.chooseExistingFile(
        u"Use Existing Dodazev Data File"_s, u"Use Existing"_s,
        u"Use this file’s vantles and settings as your active "
        "library."_s);
    if (!path)
        return;
    if (const auto error = useExistingDataFile(*path)) {
        showError(u"Could not use that data file"_s, *error);
        return;
    }
    if (completion)
        completion();
}

void LibraryStore::saveDataFileAs(const std::function<void()> &completion)
{
    const auto path =
        m_services.dialogs.chooseSaveFile(u"Save Current Dodazev Data As"_s, dataFileName);
    if (!path)
        return;
    auto error = writeLibrary(*path, m_library);
    if (!error)
        error = useExistingDataFile(*path);
    if (error) {
        showError(u"Could not save that data file"_s, *error);
        return;
    }
    if (completion)
        completion();
}

void LibraryStore::useDefaultDataFile(const std::function<void()> &completion)
{
    const std::optional<QByteArray> bookmark = m_services.preferences.dataFileBookmark();
    const QString previous = dataPath();
    const VantleLibrary copy = m_library;
    m_services.preferences.setDataFileBookmark(std::nullopt);
    const QString defaultPath = dataPath();

    const auto writeCopyAndReload = [&] {
        if (const auto error = writeLibrary(defaultPath, copy))
            showError(u"Could not save Dodazev"_s, *error);
        load(true, true);
    };
    if (QDir::cleanPath(previous) == QDir::cleanPath(defaultPath) || !QFile::exists(defaultPath)) {
        writeCopyAndReload();
    } else {
        switch (m_services.dialogs.ask(
            u"A local Dodazev file already exists"_s,
            u"Replace it with the current vantles and settings, or switch to the existing "
            "local file?"_s,
            {u"Overwrite with Current"_s, u"Use Existing"_s, u"Cancel"_s})) {
        case 0: writeCopyAndReload(); break;
        case 1: load(true, true); break;
        default: m_services.preferences.setDataFileBookmark(bookmark); break;
        }
    }
    if (completion)
        completion();
}

void LibraryStore::showError(const QString &message, const QString &description)
{
    QMetaObject::invokeMethod(
        this, [this, message, description] { m_services.dialogs.showError(message, description); },
        Qt::QueuedConnection);
}

void LibraryStore::finishOperation()
{
    save(SaveCause::UserChange);
    if (changed)
        changed();
}

Vantle *LibraryStore::find(const QUuid &id)
{
    const auto found = std::find_if(m_library.items.begin(), m_library.items.end(),
                                    [&](const Vantle &vantle) { return vantle.id == id; });
    return found == m_library.items.end() ? nullptr : &*found;
}

QList<Vantle> LibraryStore::add(const QList<VantleCandidate> &candidates, const QStringList &tags,
                                const QString &notes, const std::optional<QString> &openWithAppPath,
                                bool openFolderInTerminal)
{
    qint64 order = 0;
    if (!m_library.items.isEmpty()) {
        order =
            saturatingIncrement(std::max_element(m_library.items.cbegin(), m_library.items.cend(),
                                                 [](const Vantle &a, const Vantle &b) {
                                                     return a.manualOrder < b.manualOrder;
                                                 })
                                    ->manualOrder);
    }
    const QStringList normalized = LibraryMerge::normalizeTags(tags);
    const QDateTime now = m_services.clock.now();
    QList<Vantle> added;
    for (const VantleCandidate &candidate : candidates) {
        added.append(Vantle{.id = QUuid::createUuid(),
                            .name = candidate.name,
                            .target = candidate.target,
                            .kind = candidate.kind,
                            .tags = normalized,
                            .notes = notes,
                            .createdAt = now,
                            .modifiedAt = now,
                            .bookmarkData = candidate.bookmarkData,
                            .openWithAppPath = openWithAppPath,
                            .openFolderInTerminal =
                                openFolderInTerminal && candidate.kind == VantleKind::Folder,
                            .manualOrder = order});
        order = saturatingIncrement(order);
    }
    m_library.items.append(added);
    finishOperation();
    return added;
}

void LibraryStore::update(const Vantle &vantle)
{
    Vantle *existing = find(vantle.id);
    if (!existing)
        return;
    *existing = vantle;
    existing->modifiedAt = m_services.clock.now();
    existing->tags = LibraryMerge::normalizeTags(vantle.tags);
    finishOperation();
}

void LibraryStore::deleteVantles(const QSet<QUuid> &ids)
{
    if (!m_library.deleteItems(ids, m_services.clock.now()))
        return;
    finishOperation();
}

std::optional<Vantle> LibraryStore::duplicate(const VantleCandidate &candidate) const
{
    for (const Vantle &vantle : m_library.items) {
        if (vantle.target == candidate.target)
            return vantle;
    }
    return std::nullopt;
}

void LibraryStore::recordOpen(const QUuid &id)
{
    Vantle *vantle = find(id);
    if (!vantle)
        return;
    const QDateTime now = m_services.clock.now();
    vantle->lastOpenedAt = now;
    vantle->openCount = saturatingIncrement(vantle->openCount);
    vantle->modifiedAt = now;
    finishOperation();
}

std::optional<QUrl> LibraryStore::resolvedURL(const Vantle &vantle) const
{
    const auto local = DestinationParser::localURL(vantle.target, vantle.kind);
    if (!local) {
        const QUrl url(vantle.target, QUrl::TolerantMode);
        return url.isValid() && !url.isEmpty() ? std::optional<QUrl>(url) : std::nullopt;
    }
    const QString replacement = vantle.perMacTargets.value(m_services.preferences.deviceID());
    if (!replacement.isEmpty() && QFileInfo::exists(replacement))
        return QUrl::fromLocalFile(replacement);
    if (vantle.bookmarkData) {
        if (const auto resolved = m_services.bookmarks.resolve(*vantle.bookmarkData);
            resolved && QFileInfo::exists(resolved->path))
            return QUrl::fromLocalFile(resolved->path);
    }
    if (QFileInfo::exists(local->toLocalFile()))
        return local;
    return std::nullopt;
}

void LibraryStore::setLocalReplacement(const QUrl &fileURL, const QUuid &id)
{
    Vantle *vantle = find(id);
    if (!vantle)
        return;
    vantle->perMacTargets.insert(m_services.preferences.deviceID(), fileURL.toLocalFile());
    vantle->modifiedAt = m_services.clock.now();
    finishOperation();
}
