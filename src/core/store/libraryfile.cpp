#include "core/store/libraryfile.h"

#include "core/ports/bookmarks.h"
#include "core/store/conflictcopies.h"
#include "core/store/librarymerge.h"
#include "core/support/atomicfile.h"
#include "core/support/filelock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Far beyond any library (100,000 Vantles take about 120 MB): a larger file is
// not read into memory.
constexpr qint64 maximumDataFileSize = qint64(1) << 30;
// The pieces a save writes while it encodes the rest: few enough system calls,
// and the disk starts early.
constexpr size_t savePieceSize = size_t(1) << 20;
// How long a save waits for another program's save of the same file.
constexpr std::chrono::milliseconds lockPatience{2000};

} // namespace

LibraryFile::LibraryFile(const Bookmarks &bookmarks)
    : m_bookmarks(bookmarks)
{}

QString LibraryFile::fileName()
{
    return u"Dodazev.json"_s;
}

QString LibraryFile::path(const std::optional<QByteArray> &bookmark,
                          const QString &defaultFolder) const
{
    if (bookmark) {
        // A stale bookmark is used as it is; one that no longer resolves falls
        // back to the default file and is tried again next time.
        if (const auto resolved = m_bookmarks.resolve(*bookmark))
            return resolved->path;
    }
    QDir().mkpath(defaultFolder);
    return defaultFolder + u'/' + fileName();
}

LibraryFile::Stamp LibraryFile::stamp(const struct stat &info)
{
    return Stamp{quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
                 qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec};
}

std::optional<LibraryFile::Stamp> LibraryFile::stampIfWritten(const QString &path,
                                                              const AtomicFile::Written &written)
{
    // Another program may have replaced the file since the rename, or written
    // into it: that version is not this library's, and the next poll or save
    // must read it.
    // A rename moves only the change time; a program writing into the file
    // moves the size or the modification time.
    const auto current = stamp(path);
    Stamp ours = stamp(written.info);
    ours.changedNanoseconds = current ? current->changedNanoseconds : 0;
    if (current && *current == ours)
        return current;
    return std::nullopt;
}

std::optional<LibraryFile::Stamp> LibraryFile::stamp(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return stamp(info);
}

LibraryFile::Reading LibraryFile::read(const QString &path)
{
    // Room behind the bytes lets the codec read them in place, without a copy.
    const AtomicFile::Contents contents =
        AtomicFile::read(path, JsonCodec::readingPadding(), maximumDataFileSize);
    Reading reading;
    if (contents.info)
        reading.version = stamp(*contents.info);
    reading.error = contents.error;
    switch (contents.outcome) {
    case AtomicFile::Contents::Outcome::Missing: reading.outcome = ReadOutcome::Missing; break;
    case AtomicFile::Contents::Outcome::Unreadable:
        reading.outcome = ReadOutcome::Unreadable;
        break;
    case AtomicFile::Contents::Outcome::Read:
        if (auto decoded = m_codec.decodeLibrary(contents.bytes)) {
            reading.library = std::move(decoded).value();
            reading.outcome = ReadOutcome::Decoded;
        } else {
            reading.error = decoded.error();
            reading.outcome = ReadOutcome::Unreadable;
        }
        break;
    }
    return reading;
}

std::optional<QString> LibraryFile::write(const QString &path, const VantleLibrary &library,
                                          AtomicFile::Written *written)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return u"The folder “%1” could not be created."_s.arg(folder);
    return AtomicFile::write(
        path,
        [&](const AtomicFile::Sink &sink) {
            return m_codec.encodeLibrary(library, JsonCodec::Layout::Pretty, savePieceSize, sink);
        },
        written);
}

LibraryFile::Outcome LibraryFile::run(Job job)
{
    Outcome outcome;
    outcome.path = path(job.bookmark, job.defaultFolder);
    outcome.lastStamp = job.lastStamp;
    outcome.unreadableStamp = job.unreadableStamp;
    outcome.passedConflicts = job.passedConflicts;
    switch (job.kind) {
    case Job::Kind::Load:
        load(job, outcome);
        mergeConflicts(job, outcome);
        break;
    case Job::Kind::Poll: {
        const auto current = stamp(outcome.path);
        if (current && current != job.lastStamp && current != job.unreadableStamp)
            load(job, outcome);
        mergeConflicts(job, outcome);
        break;
    }
    case Job::Kind::Save: save(job, outcome); break;
    }
    return outcome;
}

void LibraryFile::load(Job &job, Outcome &outcome)
{
    Reading reading = read(outcome.path);
    outcome.read = true;
    switch (reading.outcome) {
    case ReadOutcome::Decoded:
        if (job.replacing) {
            outcome.settingsToApply = reading.library->settings;
            outcome.library = std::move(*reading.library);
        } else {
            outcome.library = LibraryMerge::merge(job.snapshot, *reading.library);
        }
        outcome.lastStamp = reading.version;
        outcome.unreadableStamp.reset();
        break;
    case ReadOutcome::Missing:
        job.cause = SaveCause::Routine;
        save(job, outcome);
        break;
    case ReadOutcome::Unreadable:
        // The library, its stamp and the file stay as they are; the next save
        // keeps a copy of the file before writing.
        outcome.unreadableStamp = reading.version ? reading.version : stamp(outcome.path);
        break;
    }
}

bool LibraryFile::setAsideUnreadable(const QString &path, const QDateTime &now, Outcome &outcome)
{
    const QFileInfo info(AtomicFile::resolvedPath(path));
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + u".unreadable-"_s +
                         now.toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    const QString suffix = u'.' + (info.suffix().isEmpty() ? u"json"_s : info.suffix());
    QString copy = stem + suffix;
    for (int n = 2; QFile::exists(copy); ++n)
        copy = stem + u'-' + QString::number(n) + suffix;
    if (!QFile::copy(path, copy))
        return false;
    outcome.alerts << Alert{u"Could not read Dodazev"_s,
                            u"The data file “%1” could not be read. It was kept as “%2”, and the "
                            u"current vantles were saved in its place."_s.arg(path, copy)};
    return true;
}

std::optional<FileLock> LibraryFile::lockFor(const QString &path)
{
    // Beside the file, never on it: sync tools replace the file itself.
    const QFileInfo file(AtomicFile::resolvedPath(path));
    std::optional<FileLock> lock = FileLock::acquire(
        file.absolutePath() + u"/."_s + file.fileName() + u".lock"_s, lockPatience);
    if (!lock) {
        static std::once_flag logged;
        std::call_once(logged, [&] {
            qWarning("Dodazev: saving %s without its lock (held elsewhere for more than %lld ms, "
                     "or the folder does not allow it)",
                     qPrintable(path), qlonglong(lockPatience.count()));
        });
    }
    return lock;
}

void LibraryFile::save(Job &job, Outcome &outcome)
{
    const QString &path = outcome.path;
    if (const auto refused = AtomicFile::refusal(path)) {
        outcome.refusal = refused;
        return;
    }
    // Another program on this computer saving the same file (a second session,
    // the command-line tool) waits here, so that neither misses the other's
    // changes between its read and its write.
    const std::optional<FileLock> lock = lockFor(path);
    VantleLibrary &library = job.snapshot;
    bool merged = false;
    // The version of the file the library holds everything of.
    std::optional<Stamp> known = job.lastStamp;
    // Unchanged since this store last read or wrote it: nothing to merge.
    const auto current = stamp(path);
    if (!current || current != job.lastStamp) {
        Reading reading = read(path);
        switch (reading.outcome) {
        case ReadOutcome::Decoded:
            library = LibraryMerge::merge(library, *reading.library);
            merged = true;
            known = reading.version;
            break;
        case ReadOutcome::Missing: break;
        case ReadOutcome::Unreadable:
            // The file may be mid-way through a sync, or hold a library this
            // computer cannot read yet: only a change the user makes replaces
            // it, and never without a copy kept beside it.
            if (job.cause != SaveCause::UserChange)
                return;
            if (!setAsideUnreadable(path, job.now, outcome)) {
                outcome.alerts << Alert{u"Could not save Dodazev"_s,
                                        u"The data file “%1” could not be read, and no copy of it "
                                        u"could be kept, so it was not replaced."_s.arg(path)};
                return;
            }
            break;
        }
    }
    // Later than a version from a clock in the future: the settings written
    // here are the newest.
    library.savedAt = library.savedAt > job.now ? changeStamp(job.now, library.savedAt) : job.now;
    library.settings = job.settings;
    outcome.stamped = true;
    outcome.savedAt = library.savedAt;
    AtomicFile::Written written;
    if (const auto error = write(path, library, &written)) {
        outcome.alerts << Alert{u"Could not save Dodazev"_s, *error};
        outcome.lastStamp = known;
    } else {
        outcome.wrote = true;
        outcome.lastStamp = stampIfWritten(path, written);
    }
    if (merged)
        outcome.library = std::move(library);
}

void LibraryFile::mergeConflicts(Job &job, Outcome &outcome)
{
    // Taking a file as it is takes nothing else with it.
    if (job.replacing)
        return;
    // A data file linked into a synchronized folder: the sync tool leaves its
    // copies beside the real file, named after it.
    const QString canonical = QFileInfo(outcome.path).canonicalFilePath();
    const QFileInfo real(canonical.isEmpty() ? outcome.path : canonical);
    const QStringList copies = ConflictCopies::beside(real.filePath());
    // Copies no longer there are forgotten.
    outcome.passedConflicts.clear();
    if (copies.isEmpty())
        return;
    const QString folder = real.absolutePath();
    // What the copies are merged into: the file just read, or the library.
    const VantleLibrary &base = outcome.library ? *outcome.library : job.snapshot;
    std::optional<VantleLibrary> merged;
    std::optional<SyncedSettings> settings = job.settings;
    QDateTime settingsSavedAt = base.savedAt;
    QStringList mergedCopies;
    for (const QString &name : copies) {
        const QString copyPath = folder + u'/' + name;
        const std::optional<Stamp> version = stamp(copyPath);
        if (!version)
            continue;
        // Passed over before and unchanged since: no need to read it again.
        if (job.passedConflicts.value(name) == *version) {
            outcome.passedConflicts.insert(name, *version);
            continue;
        }
        const ConflictCopies::Match match = ConflictCopies::match(name, real.fileName());
        if (match == ConflictCopies::Match::CopyIfLibrary && job.ownLibraries.contains(copyPath)) {
            outcome.passedConflicts.insert(name, *version);
            continue;
        }
        Reading reading = read(copyPath);
        if (reading.outcome != ReadOutcome::Decoded) {
            outcome.passedConflicts.insert(name, reading.version.value_or(*version));
            if (match == ConflictCopies::Match::Copy && reading.outcome == ReadOutcome::Unreadable)
                outcome.alerts << Alert{
                    u"Could not merge a conflict copy"_s,
                    u"The copy “%1” that a sync tool left beside the data file "
                    u"could not be read: %2 It stays where it is."_s.arg(copyPath, reading.error)};
            continue;
        }
        // Named like a computer's copy, another library of the user's: a copy
        // shares its Vantles with the data file.
        if (match == ConflictCopies::Match::CopyIfLibrary &&
            !sharesVantles(*reading.library, base)) {
            outcome.passedConflicts.insert(name, reading.version.value_or(*version));
            continue;
        }
        // The copy's settings win when it was saved later.
        if (reading.library->settings && reading.library->savedAt > settingsSavedAt) {
            settings = reading.library->settings;
            settingsSavedAt = reading.library->savedAt;
        }
        merged = LibraryMerge::merge(merged ? *merged : base, *reading.library);
        mergedCopies << copyPath;
    }
    if (!merged)
        return;
    const bool newSettings = settings != job.settings;
    // Copies holding nothing new (another computer's earlier version of what
    // is here now) are only moved aside: writing anyway would give the sync
    // tool a new version to clash over, and so new copies, again and again.
    if (merged->items == base.items && merged->deleted == base.deleted && !newSettings) {
        moveAside(mergedCopies, outcome);
        return;
    }

    // The job is done with: its snapshot (which `base` may be) is replaced.
    Job saving = std::move(job);
    saving.snapshot = std::move(*merged);
    saving.lastStamp = outcome.lastStamp;
    saving.cause = SaveCause::Routine;
    saving.settings = settings;
    Outcome saved;
    saved.path = outcome.path;
    save(saving, saved);
    outcome.alerts << saved.alerts;
    // Not written: the copies stay and are merged again next time.
    if (!saved.wrote)
        return;
    moveAside(mergedCopies, outcome);
    outcome.read = true;
    outcome.wrote = true;
    outcome.stamped = true;
    outcome.lastStamp = saved.lastStamp;
    outcome.library = std::move(saving.snapshot);
    if (newSettings)
        outcome.settingsToApply = settings;
}

void LibraryFile::moveAside(const QStringList &copies, Outcome &outcome)
{
    for (const QString &copyPath : copies) {
        if (const std::optional<QString> error = ConflictCopies::moveAside(copyPath)) {
            outcome.alerts << Alert{u"Could not move a merged conflict copy"_s, *error, true};
            continue;
        }
        outcome.movedCopies << copyPath;
    }
}

bool LibraryFile::sharesVantles(const VantleLibrary &copy, const VantleLibrary &library)
{
    QSet<QUuid> ids;
    ids.reserve(library.items.size() + library.deleted.size());
    for (const Vantle &vantle : library.items)
        ids.insert(vantle.id);
    for (auto it = library.deleted.cbegin(); it != library.deleted.cend(); ++it)
        ids.insert(it.key());
    return std::any_of(copy.items.cbegin(), copy.items.cend(),
                       [&](const Vantle &vantle) { return ids.contains(vantle.id); }) ||
           std::any_of(copy.deleted.keyBegin(), copy.deleted.keyEnd(),
                       [&](const QUuid &id) { return ids.contains(id); });
}
