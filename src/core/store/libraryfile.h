#pragma once

#include "core/json/jsoncodec.h"
#include "core/model/vantlelibrary.h"
#include "core/support/atomicfile.h"
#include "core/support/filelock.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct stat;

class Bookmarks;

// The work on the data file that the library store hands to its worker thread:
// finding the file, reading and decoding it, merging it with a snapshot of the
// library in memory and writing the result durably. Holds no state between
// jobs except its codec; one job runs at a time.
class LibraryFile {
public:
    // What identifies a version of the file: a different one after any write.
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        // Also moves when the permissions change, which can make the file readable.
        qint64 changedNanoseconds = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    static std::optional<Stamp> stamp(const QString &path);
    static Stamp stamp(const struct stat &info);
    // The stamp of the file at `path` when it is still the one a write put
    // there; none when something else is there now.
    static std::optional<Stamp> stampIfWritten(const QString &path,
                                               const AtomicFile::Written &written);

    // Who asked for a save. Saves that nobody asked for (at launch, after a
    // settings change) never replace a data file that cannot be read; a change
    // the user makes does, after keeping a copy of it beside it.
    enum class SaveCause { Routine, UserChange };

    struct Job {
        enum class Kind {
            // Reads the file and merges it (or takes it as it is, replacing);
            // writes the snapshot when there is no file yet.
            Load,
            // Loads when the file is not the version last seen.
            Poll,
            // Merges a changed file, then writes the snapshot stamped.
            Save,
        };
        Kind kind = Kind::Save;
        SaveCause cause = SaveCause::Routine;
        bool replacing = false;
        // Where the file is: the chosen file's bookmark when it resolves, else
        // the default file in `defaultFolder`.
        std::optional<QByteArray> bookmark;
        QString defaultFolder;
        VantleLibrary snapshot;
        std::optional<Stamp> lastStamp;
        std::optional<Stamp> unreadableStamp;
        // Conflict copies read before and not merged (unreadable, or no
        // library), by name, with the version that was read.
        QHash<QString, Stamp> passedConflicts;
        // What a write stamps the library with.
        QDateTime now;
        std::optional<SyncedSettings> settings;
        // Libraries this program wrote with "Save Current As…" (real paths):
        // named like a computer's copy ("Dodazev-work.json"), they are none.
        QStringList ownLibraries;
    };

    struct Alert {
        QString message;
        QString description;
        // Said once: the same alert found again at a later poll is not shown.
        bool once = false;
    };

    struct Outcome {
        QString path;
        // The library the file was merged into, or the one read when replacing;
        // none when the file added nothing to the snapshot.
        std::optional<VantleLibrary> library;
        // The settings read when replacing.
        std::optional<SyncedSettings> settingsToApply;
        std::optional<Stamp> lastStamp;
        std::optional<Stamp> unreadableStamp;
        QHash<QString, Stamp> passedConflicts;
        // The file was read (a load, or a poll that found a new version).
        bool read = false;
        // The snapshot was stamped with `savedAt` and the settings for writing.
        bool stamped = false;
        QDateTime savedAt;
        bool wrote = false;
        // Why the file may not be written, when that is so.
        std::optional<QString> refusal;
        QList<Alert> alerts;
        // Conflict copies merged and moved aside, where each was.
        QStringList movedCopies;
    };

    explicit LibraryFile(const Bookmarks &bookmarks);

    static QString fileName();
    // The data file's path; creates the default file's folder.
    QString path(const std::optional<QByteArray> &bookmark, const QString &defaultFolder) const;

    Outcome run(Job job);

    enum class ReadOutcome { Decoded, Missing, Unreadable };
    struct Reading {
        ReadOutcome outcome = ReadOutcome::Missing;
        std::optional<VantleLibrary> library;
        QString error;
        // The stamp of the very file that was read, taken before its bytes: a
        // writer replacing it meanwhile leaves a newer stamp to poll for.
        std::optional<Stamp> version;
    };
    Reading read(const QString &path);
    // Writes `library` as it is. None on success, else the error.
    std::optional<QString> write(const QString &path, const VantleLibrary &library,
                                 AtomicFile::Written *written = nullptr);

private:
    void load(Job &job, Outcome &outcome);
    void save(Job &job, Outcome &outcome);
    // Merges the sync tools' conflict copies beside the file, saves the
    // result and moves the merged copies aside.
    void mergeConflicts(Job &job, Outcome &outcome);
    static void moveAside(const QStringList &copies, Outcome &outcome);
    // Whether the two libraries know a Vantle in common (current or deleted).
    static bool sharesVantles(const VantleLibrary &copy, const VantleLibrary &library);
    static std::optional<FileLock> lockFor(const QString &path);
    // Keeps an unreadable data file beside itself before it is written over.
    static bool setAsideUnreadable(const QString &path, const QDateTime &now, Outcome &outcome);

    const Bookmarks &m_bookmarks;
    JsonCodec m_codec;
};
