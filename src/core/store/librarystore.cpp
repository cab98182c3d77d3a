/*
 * Holds the library in memory and keeps it in step with the data file, one file job at a time. An
 * edit changes the library, raises the generation and asks for a save; the job gets a snapshot,
 * runs on the serial queue and leaves its outcome under a mutex, from where it is taken back and
 * applied on the store's own thread. The generation noted at the start of a job tells whether the
 * library changed while it ran. Requests made during a job wait as one pending load and one
 * pending save.
 */
#include "core/store/librarystore.h"

#include "core/ports/bookmarks.h"
#include "core/ports/dialogs.h"
#include "core/store/conflictcopies.h"
#include "core/store/librarymerge.h"
#include "core/store/preferences.h"
#include "core/support/atomicfile.h"
#include "core/support/clock.h"
#include "core/support/serialqueue.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Temporary files of writes that never finished are removed at start once they
// are this old; a younger one may belong to another process saving right now.
constexpr qint64 staleTemporarySeconds = 5 * 60;

} // namespace

LibraryStore::LibraryStore(Services services, Options options, std::optional<VantleLibrary> library,
                           QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_options(std::move(options))
    , m_file(services.bookmarks)
    , m_switch({*this, services.preferences, services.bookmarks, services.dialogs, services.clock})
    , m_queue(std::make_unique<SerialQueue>(u"Library file"_s))
{
    // A library passed in is used as it is: the file is not read here and the poll timer never
    // starts.
    if (library) {
        m_library = std::move(*library);
        return;
    }
    m_library = VantleLibrary{.savedAt = m_services.clock.now()};
    // Nothing can be shown before the library is known: the first read is
    // waited for.
    AtomicFile::removeStaleTemporaryFiles(dataPath(), staleTemporarySeconds);
    runNow(true, false);
    m_pollTimer.setInterval(m_options.pollInterval);
    connect(&m_pollTimer, &QTimer::timeout, this, &LibraryStore::poll);
    m_pollTimer.start();
}

LibraryStore::~LibraryStore()
{
    // Set before the flush, so that errors from the last jobs go to the log: a call queued to this
    // object would be dropped with it. The flush also runs the saves still pending.
    m_closing = true;
    blockSignals(true);
    flush();
    // A change whose save failed lives only in memory: one more try before it
    // is gone (the folder may be writable again, or have room again). Routine:
    // with nobody left to tell, it never replaces a file that cannot be read.
    if (std::exchange(m_unsaved, false)) {
        start(Job::Kind::Save, SaveCause::Routine, false);
        flush();
    }
}

QString LibraryStore::standardDefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           u"/Morvane/Dodazev"_s;
}

// More than a getter: it resolves the bookmark each time and creates the default folder when it
// falls back to that.
QString LibraryStore::dataPath() const
{
    return m_file.path(m_services.preferences.dataFileBookmark(), m_options.defaultFolder);
}

// Gathers what a job needs by value, so that the worker does not read the store's members. The
// snapshot, time and settings are those of the moment the job starts, so a save that had to wait
// includes the edits made meanwhile.
LibraryStore::Job LibraryStore::job(Job::Kind kind, SaveCause cause, bool replacing) const
{
    return Job{.kind = kind,
               .cause = cause,
               .replacing = replacing,
               .bookmark = m_services.preferences.dataFileBookmark(),
               .defaultFolder = m_options.defaultFolder,
               .snapshot = m_library,
               .lastStamp = m_lastStamp,
               .unreadableStamp = m_unreadableStamp,
               .passedConflicts = m_passedConflicts,
               .now = m_services.clock.now(),
               .settings = m_services.preferences.syncedSettings(),
               .ownLibraries = m_services.preferences.savedAsFiles()};
}

void LibraryStore::load(bool notify, bool replacing)
{
    if (replacing) {
        // Taking another file as it is must not be undone by work still under
        // way, nor merged with changes made meanwhile: done here, now.
        runNow(notify, true);
        return;
    }
    if (m_inFlight) {
        // Waiting loads become one, which notifies if any of them asked for it: false followed by
        // true gives true.
        m_pendingLoad = notify || m_pendingLoad.value_or(false);
        return;
    }
    start(Job::Kind::Load, SaveCause::Routine, notify);
}

void LibraryStore::runNow(bool notify, bool replacing)
{
    // The job below runs on the calling thread with the same m_file as the queue, so the queue
    // must have finished first. It also brings in the stamps that the new job copies.
    flush();
    Job work = job(Job::Kind::Load, SaveCause::Routine, replacing);
    const InFlight flight{Job::Kind::Load, notify, m_generation, work.settings};
    // Taken as it is, the file's library leaves nothing of this one unsaved.
    if (replacing)
        m_unsaved = false;
    apply(flight, m_file.run(std::move(work)));
}

void LibraryStore::save(SaveCause cause)
{
    // While the settings are applied, the save that their change notification
    // leads to does nothing.
    if (m_isApplyingSettings)
        return;
    if (m_inFlight) {
        // The stronger cause is kept: a Routine request after a UserChange leaves UserChange,
        // without which the save would not replace an unreadable file.
        m_pendingSave = std::max(cause, m_pendingSave.value_or(SaveCause::Routine));
        return;
    }
    start(Job::Kind::Save, cause, false);
}

void LibraryStore::poll()
{
    // A skipped poll is not queued; the next tick of the timer tries again.
    if (m_inFlight || m_pendingSave || m_pendingLoad)
        return;
    start(Job::Kind::Poll, SaveCause::Routine, true);
}

// Call only with no job in flight: there is one slot for the running job and one for its outcome,
// and a second job would overwrite them.
void LibraryStore::start(Job::Kind kind, SaveCause cause, bool notify)
{
    Job work = job(kind, cause, false);
    m_inFlight = InFlight{kind, notify, m_generation, work.settings};
    m_queue->post([this, work = std::move(work)]() mutable {
        LibraryFile::Outcome outcome = m_file.run(std::move(work));
        {
            const QMutexLocker lock(&m_arrivedMutex);
            m_arrived = std::move(outcome);
        }
        // Queued, so that the outcome is applied on the store's thread and the worker never
        // touches the library.
        QMetaObject::invokeMethod(this, &LibraryStore::takeOutcome, Qt::QueuedConnection);
    });
}

void LibraryStore::startPending()
{
    // A listener called while the last outcome was applied may have started a job already; the
    // pending requests then wait for that one.
    if (m_inFlight)
        return;
    // The load goes first and the save stays pending until its outcome is in, so the save's
    // snapshot holds what the load merged.
    if (const std::optional<bool> notify = std::exchange(m_pendingLoad, std::nullopt))
        start(Job::Kind::Load, SaveCause::Routine, *notify);
    else if (const std::optional<SaveCause> cause = std::exchange(m_pendingSave, std::nullopt))
        start(Job::Kind::Save, *cause, false);
}

void LibraryStore::flush()
{
    // A loop, since taking an outcome can start a pending job. The outcome is taken directly here
    // because the queued call needs the event loop; that call later finds nothing left to take.
    while (m_inFlight) {
        m_queue->waitForIdle();
        takeOutcome();
    }
}

// Calls `done` before returning when no job is in flight, otherwise after the last pending job. It
// gets false when the last changes could not be written.
void LibraryStore::whenIdle(std::function<void(bool saved)> done)
{
    m_idleWaiters.push_back(std::move(done));
    if (!m_inFlight)
        tellIdle();
}

void LibraryStore::tellIdle()
{
    // The list is emptied before the calls, so a callback that registers another waiter does not
    // alter the list being walked.
    for (const auto &done : std::exchange(m_idleWaiters, {}))
        done(!m_unsaved);
}

void LibraryStore::takeOutcome()
{
    std::optional<LibraryFile::Outcome> outcome;
    {
        const QMutexLocker lock(&m_arrivedMutex);
        outcome = std::exchange(m_arrived, std::nullopt);
    }
    // Already taken by a flush.
    if (!outcome || !m_inFlight)
        return;
    // Cleared before applying, so that a save asked for by a listener starts at once instead of
    // waiting behind a job that is over.
    const InFlight flight = *std::exchange(m_inFlight, std::nullopt);
    apply(flight, std::move(*outcome));
    startPending();
    if (!m_inFlight)
        tellIdle();
}

void LibraryStore::dispose(VantleLibrary library)
{
    // The empty job owns the library, which is released when the queue lets go of the job rather
    // than during this call.
    m_queue->post([doomed = std::move(library)] {});
}

void LibraryStore::replaceLibrary(VantleLibrary library)
{
    dispose(std::exchange(m_library, std::move(library)));
    // Makes the outcome of a job begun with the previous library count as outdated in apply.
    ++m_generation;
}

void LibraryStore::apply(const InFlight &flight, LibraryFile::Outcome outcome)
{
    // A poll notifies only if it read a new version; the flag it was started with is not used.
    bool notify = flight.kind == Job::Kind::Poll ? outcome.read : flight.notify;
    bool replaced = false;
    m_lastStamp = outcome.lastStamp;
    m_unreadableStamp = outcome.unreadableStamp;
    m_passedConflicts = outcome.passedConflicts;
    m_currentDataPath = outcome.path;
    if (outcome.library) {
        // A job started at generation 4 returns a library built from that snapshot; if an edit has
        // raised the count to 5, putting it in would lose the edit.
        if (flight.generation == m_generation) {
            replaceLibrary(std::move(*outcome.library));
            replaced = true;
            applySettings(outcome.settingsToApply);
            // A save that merged changes made elsewhere shows them.
            notify = true;
        } else {
            // Changed here meanwhile, and saved again after this: that save
            // reads the file again and merges it into the newer library.
            dispose(std::move(*outcome.library));
            // Without a stamp the next save cannot take the file for unchanged, so it reads and
            // merges what was just dropped.
            m_lastStamp.reset();
            notify = false;
        }
    }
    // A library put in above already carries its date and settings. Otherwise the one in memory
    // takes the date and the settings the job was started with, as the preferences may have
    // changed since.
    if (outcome.stamped && !replaced) {
        m_library.savedAt = outcome.savedAt;
        m_library.settings = flight.settings;
    }
    // Refused, or stamped for writing and then not written: changes the file
    // lacks. A save that left an unreadable file alone on purpose is not counted.
    if (outcome.wrote)
        m_unsaved = false;
    else if (flight.kind == Job::Kind::Save && (outcome.refusal || outcome.stamped))
        m_unsaved = true;
    for (const LibraryFile::Alert &alert : m_notices.toShow(outcome))
        showError(alert.message, alert.description);
    // Told from the event loop, like the alerts: the first load runs before
    // anyone could listen.
    if (!outcome.movedCopies.isEmpty())
        QMetaObject::invokeMethod(
            this,
            [this, copies = outcome.movedCopies] {
                // The copies of one outcome all lay beside the same data file, so the first one's
                // folder stands for all.
                Q_EMIT conflictCopiesMerged(copies, QFileInfo(copies.first()).absolutePath() +
                                                        u'/' + ConflictCopies::mergedFolderName());
            },
            Qt::QueuedConnection);
    if (outcome.wrote)
        Q_EMIT saved();
    if (notify)
        Q_EMIT changed();
}

void LibraryStore::applySettings(const std::optional<SyncedSettings> &settings)
{
    if (!settings)
        return;
    // Covers only notifications that arrive during the call to apply; one delivered later would
    // lead to a save.
    m_isApplyingSettings = true;
    m_services.preferences.apply(*settings);
    m_isApplyingSettings = false;
}

void LibraryStore::adopt(VantleLibrary library, std::optional<LibraryFile::Stamp> version)
{
    // Finishes the running and pending jobs first, so that none of their outcomes is applied over
    // the adopted library.
    flush();
    const std::optional<SyncedSettings> settings = library.settings;
    replaceLibrary(std::move(library));
    m_unsaved = false;
    // Must be the stamp of the file version this library came from: a matching stamp lets the next
    // save skip reading the file, and none makes it read and merge.
    m_lastStamp = version;
    m_unreadableStamp.reset();
    // Switched by the user, who waits for the file work on this thread anyway.
    m_currentDataPath = dataPath();
    applySettings(settings);
    Q_EMIT changed();
}

void LibraryStore::showError(const QString &message, const QString &description)
{
    if (m_closing) {
        qWarning("%s: %s", qPrintable(message), qPrintable(description));
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, message, description] { m_services.dialogs.showError(message, description); },
        Qt::QueuedConnection);
}

void LibraryStore::finishOperation()
{
    // Raised after the edit and before the save, so that the job carries the new number; otherwise
    // a library merged by this very save would be discarded as outdated.
    ++m_generation;
    save(SaveCause::UserChange);
    Q_EMIT changed();
}
QList<Vantle> LibraryStore::add(const QList<VantleCandidate> &candidates, const QStringList &tags,
                                const QString &notes, const std::optional<QString> &openWithAppPath,
                                bool openFolderInTerminal)
{
    qint64 order = m_library.nextManualOrder();
    const QStringList normalized = LibraryMerge::normalizeTags(tags);
    const QDateTime now = m_services.clock.now();
    QList<Vantle> added;
    for (const VantleCandidate &candidate : candidates) {
        // The whole batch shares one time and one set of tags, while the manual order counts on:
        // starting at 7, three candidates get 7, 8 and 9.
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
    Vantle *existing = m_library.item(vantle.id);
    if (!existing)
        return;
    // Read before the overwrite, because the new stamp is based on the stored time; the caller's
    // modifiedAt is ignored. A merge picks the later stamp, so an edit dated before the file's
    // version would lose to it.
    const QDateTime replaced = existing->modifiedAt;
    *existing = vantle;
    existing->modifiedAt = changeStamp(m_services.clock.now(), replaced);
    existing->tags = LibraryMerge::normalizeTags(vantle.tags);
    finishOperation();
}

void LibraryStore::addAndUpdate(QList<Vantle> additions, QList<Vantle> updates)
{
    for (Vantle &vantle : additions)
        vantle.tags = LibraryMerge::normalizeTags(vantle.tags);
    for (Vantle &vantle : updates)
        vantle.tags = LibraryMerge::normalizeTags(vantle.tags);
    // Nothing is saved or announced when the import reports no change.
    if (m_library.takeImport(additions, updates, m_services.clock.now()))
        finishOperation();
}

void LibraryStore::deleteVantles(const QSet<QUuid> &ids)
{
    if (!m_library.deleteItems(ids, m_services.clock.now()))
        return;
    finishOperation();
}

void LibraryStore::recordOpen(const QUuid &id)
{
    Vantle *vantle = m_library.item(id);
    if (!vantle)
        return;
    const QDateTime now = m_services.clock.now();
    vantle->lastOpenedAt = now;
    vantle->openCount = saturatingIncrement(vantle->openCount);
    // Opening counts as a change: a merge takes whole Vantles by modifiedAt, so without a new
    // stamp the count and date could lose to the file's version.
    vantle->modifiedAt = changeStamp(now, vantle->modifiedAt);
    finishOperation();
}

std::optional<QUrl> LibraryStore::resolvedURL(const Vantle &vantle) const
{
    return VantleLocation::locate(vantle, m_services.preferences.deviceID(), m_services.bookmarks);
}

VantleLocator LibraryStore::locator() const
{
    // The device ID is copied now, but the bookmarks are held by reference and must outlive the
    // returned function. The store itself is not captured.
    return [deviceID = m_services.preferences.deviceID(),
            &bookmarks = m_services.bookmarks](const Vantle &vantle) {
        return VantleLocation::locate(vantle, deviceID, bookmarks);
    };
}

void LibraryStore::setLocalReplacement(const QUrl &fileURL, const QUuid &id)
{
    Vantle *vantle = m_library.item(id);
    if (!vantle)
        return;
    // Sets the path for this device only; entries under other device IDs stay, and an earlier one
    // for this device is replaced.
    vantle->perMacTargets.insert(m_services.preferences.deviceID(), fileURL.toLocalFile());
    vantle->modifiedAt = changeStamp(m_services.clock.now(), vantle->modifiedAt);
    finishOperation();
}
