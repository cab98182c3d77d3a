#pragma once

#include "core/model/vantlecandidate.h"
#include "core/model/vantlelibrary.h"
#include "core/store/datafileswitch.h"
#include "core/store/libraryfile.h"
#include "core/store/storenotices.h"
#include "core/store/vantlelocation.h"

#include <QMutex>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Bookmarks;
class Clock;
class Preferences;
class Dialogs;
class SerialQueue;

// The library in memory and its data file on disk. Finds the file, reads it at
// start, writes it after every change (reading and merging it first), polls it
// for changes made elsewhere, and switches to another file on request.
//
// The library in memory changes at once; the file work runs on a worker
// thread, one job at a time, and what it read is applied here. Saves asked for
// while one runs are written by one following save. Every item operation
// emits `changed` once; a save or poll that merged changes made elsewhere
// emits it again when they are applied.
class LibraryStore : public QObject {
    Q_OBJECT

public:
    struct Services {
        Preferences &preferences;
        // Resolved on the worker thread.
        const Bookmarks &bookmarks;
        Dialogs &dialogs;
        const Clock &clock;
    };

    struct Options {
        // Folder of the default data file ($XDG_DATA_HOME/Morvane/Dodazev).
        QString defaultFolder;
        std::chrono::milliseconds pollInterval{5000};
    };

    // With a library: starts with it, reads no file and does not poll.
    // Without: loads the data file (merging) before returning and starts polling.
    LibraryStore(Services services, Options options,
                 std::optional<VantleLibrary> library = std::nullopt, QObject *parent = nullptr);
    // Finishes the file work asked for, silently, and tries once more to save
    // changes that a failed save left out of the file.
    ~LibraryStore() override;

    static QString standardDefaultFolder();

    const VantleLibrary &library() const { return m_library; }
    const QList<Vantle> &items() const { return m_library.items; }

    // The data file's path: the chosen file when its bookmark resolves, else
    // the default file (whose folder is created).
    QString dataPath() const;
    // The path the file work last used, known without touching the disk.
    const QString &currentDataPath() const { return m_currentDataPath; }

    // Reads the file and merges it; `replacing` takes it as it is instead, with
    // its settings, before returning.
    void load(bool notify = true, bool replacing = false);

    using SaveCause = LibraryFile::SaveCause;
    void save(SaveCause cause = SaveCause::Routine);

    // Blocks until the file work asked for so far is done and applied.
    void flush();
    // Runs `done` here once the file work asked for so far is done and
    // applied (at once when none is under way), with whether the library's
    // changes are in the file.
    void whenIdle(std::function<void(bool saved)> done);

    // The file switches of the settings window (see DataFileSwitch).
    void chooseDataFile(const std::function<void()> &completion = {})
    {
        m_switch.chooseExisting(completion);
    }
    void saveDataFileAs(const std::function<void()> &completion = {})
    {
        m_switch.saveAs(completion);
    }
    void useDefaultDataFile(const std::function<void()> &completion = {})
    {
        m_switch.useDefault(completion);
    }
    // None on success, else the error.
    std::optional<QString> useExistingDataFile(const QString &path)
    {
        return m_switch.useExisting(path);
    }

    // Takes `library`, read from the data file at `version`, as it is, with
    // its settings, after the file work under way.
    void adopt(VantleLibrary library, std::optional<LibraryFile::Stamp> version);

    // An alert with `message` and the error's description, shown from the event loop.
    void showError(const QString &message, const QString &description);

    // Item operations.
    QList<Vantle> add(const QList<VantleCandidate> &candidates, const QStringList &tags,
                      const QString &notes, const std::optional<QString> &openWithAppPath,
                      bool openFolderInTerminal);
    void update(const Vantle &vantle);
    // An import, as one change (see VantleLibrary::takeImport).
    void addAndUpdate(QList<Vantle> additions, QList<Vantle> updates);
    void deleteVantles(const QSet<QUuid> &ids);
    void deleteVantle(const QUuid &id) { deleteVantles({id}); }
    std::optional<Vantle> duplicate(const VantleCandidate &candidate) const
    {
        return m_library.withTarget(candidate.target);
    }
    // Whether any of `candidates` has a target the library holds: one pass
    // over the library, whatever their number.
    bool anyDuplicate(const QList<VantleCandidate> &candidates) const
    {
        return m_library.holdsAnyTarget(candidates);
    }
    // The Vantle with this id as the library holds it now.
    std::optional<Vantle> vantle(const QUuid &id) const
    {
        const Vantle *found = m_library.item(id);
        return found ? std::optional(*found) : std::nullopt;
    }
    void recordOpen(const QUuid &id);
    std::optional<QUrl> resolvedURL(const Vantle &vantle) const;
    // The same look-up, for worker threads: it keeps this computer's identifier
    // and the bookmarks, not the store.
    VantleLocator locator() const;
    void setLocalReplacement(const QUrl &fileURL, const QUuid &id);

    // The data file was found unreadable: it is left alone, and saves wait
    // for a readable one.
    bool fileUnreadable() const { return m_unreadableStamp.has_value(); }
    // The last save did not reach the file.
    bool hasUnsavedChanges() const { return m_unsaved; }

    // Starts one poll now, as the timer does; skipped while other file work
    // is under way or asked for, which reads the file anyway.
    void poll();

Q_SIGNALS:
    // The library in memory changed.
    void changed();
    // A write reached the data file.
    void saved();
    // Copies a sync tool left beside the data file were merged into the
    // library and moved into `folder`.
    void conflictCopiesMerged(const QStringList &copies, const QString &folder);

private:
    using Job = LibraryFile::Job;
    // What this thread remembers of the job on the worker.
    struct InFlight {
        Job::Kind kind = Job::Kind::Save;
        bool notify = false;
        quint64 generation = 0;
        std::optional<SyncedSettings> settings;
    };

    Job job(Job::Kind kind, SaveCause cause, bool replacing) const;
    void start(Job::Kind kind, SaveCause cause, bool notify);
    void startPending();
    // A load on this thread, after the work under way.
    void runNow(bool notify, bool replacing);
    // Runs on the worker's result, here.
    void takeOutcome();
    void apply(const InFlight &flight, LibraryFile::Outcome outcome);
    // Frees a library on the worker thread.
    void dispose(VantleLibrary library);
    void replaceLibrary(VantleLibrary library);
    void applySettings(const std::optional<SyncedSettings> &settings);
    void finishOperation();
    void tellIdle();

    Services m_services;
    Options m_options;
    VantleLibrary m_library;
    // Moves with every change of the library in memory.
    quint64 m_generation = 0;
    LibraryFile m_file;
    DataFileSwitch m_switch;
    QTimer m_pollTimer;
    std::optional<LibraryFile::Stamp> m_lastStamp;
    // The version of the file that was last found unreadable: polls wait for
    // another one instead of reading it again.
    std::optional<LibraryFile::Stamp> m_unreadableStamp;
    QHash<QString, LibraryFile::Stamp> m_passedConflicts;
    QString m_currentDataPath;
    std::optional<InFlight> m_inFlight;
    std::optional<SaveCause> m_pendingSave;
    // The last save did not reach the file (refused, or the write failed): the
    // library holds changes the file lacks, tried once more at the end.
    bool m_unsaved = false;
    // A merging load asked for while other work ran; whether it notifies.
    std::optional<bool> m_pendingLoad;
    QMutex m_arrivedMutex;
    std::optional<LibraryFile::Outcome> m_arrived;
    bool m_isApplyingSettings = false;
    std::vector<std::function<void(bool saved)>> m_idleWaiters;
    bool m_closing = false;
    // Which alerts of the file work the user has been shown.
    StoreNotices m_notices;
    // Destroyed first: its jobs use the members above.
    std::unique_ptr<SerialQueue> m_queue;
};
