#pragma once

#include "core/json/jsoncodec.h"
#include "core/model/vantlecandidate.h"
#include "core/model/vantlelibrary.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <optional>

struct stat;

class Bookmarks;
class Clock;
class Preferences;
class Dialogs;

// The library in memory and its data file on disk. Finds the file, reads it at
// start, writes it after every change (reading and merging it first), polls it
// for changes made elsewhere, and switches to another file on request. Every
// item operation saves once and then calls `changed` once.
class LibraryStore : public QObject {
    Q_OBJECT

public:
    struct Services {
        Preferences &preferences;
        Bookmarks &bookmarks;
        Dialogs &dialogs;
        const Clock &clock;
    };

    struct Options {
        // Folder of the default data file ($XDG_DATA_HOME/Morvane/Dodazev).
        QString defaultFolder;
        std::chrono::milliseconds pollInterval{5000};
    };

    // With a library: starts with it, reads no file and does not poll.
    // Without: loads the data file (notifying, merging) and starts polling.
    LibraryStore(Services services, Options options,
                 std::optional<VantleLibrary> library = std::nullopt, QObject *parent = nullptr);
    ~LibraryStore() override;

    static QString standardDefaultFolder();

    std::function<void()> changed;

    const VantleLibrary &library() const { return m_library; }
    const QList<Vantle> &items() const { return m_library.items; }

    // The data file's path: the chosen file when its bookmark resolves, else
    // the default file (whose folder is created).
    QString dataPath();

    void load(bool notify = true, bool replacing = false);

    // Who asked for a save. Saves that nobody asked for (at launch, after a
    // settings change) never replace a data file that cannot be read; a change
    // the user makes does, after keeping a copy of it beside it.
    enum class SaveCause { Routine, UserChange };
    void save(SaveCause cause = SaveCause::Routine);

    // The file switches of the settings window.
    void chooseDataFile(const std::function<void()> &completion = {});
    void saveDataFileAs(const std::function<void()> &completion = {});
    void useDefaultDataFile(const std::function<void()> &completion = {});
    // None on success, else the error.
    std::optional<QString> useExistingDataFile(const QString &path);

    // An alert with `message` and the error's description, shown from the event loop.
    void showError(const QString &message, const QString &description);

    // Item operations.
    QList<Vantle> add(const QList<VantleCandidate> &candidates, const QStringList &tags,
                      const QString &notes, const std::optional<QString> &openWithAppPath,
                      bool openFolderInTerminal);
    void update(const Vantle &vantle);
    void deleteVantles(const QSet<QUuid> &ids);
    void deleteVantle(const QUuid &id) { deleteVantles({id}); }
    std::optional<Vantle> duplicate(const VantleCandidate &candidate) const;
    void recordOpen(const QUuid &id);
    std::optional<QUrl> resolvedURL(const Vantle &vantle) const;
    void setLocalReplacement(const QUrl &fileURL, const QUuid &id);

    // Runs one poll now, as the timer does.
    void poll();

private:
    // What identifies a version of the file: a different one after any write.
    struct FileStamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNanoseconds = 0;
        // Also moves when the permissions change, which can make the file readable.
        qint64 changedNanoseconds = 0;
        friend bool operator==(const FileStamp &, const FileStamp &) = default;
    };
    static std::optional<FileStamp> stamp(const QString &path);
    static FileStamp stamp(const struct stat &info);

    enum class ReadOutcome { Decoded, Missing, Unreadable };
    // `version` is the stamp of the very file that was read, taken before its
    // bytes: a writer replacing it meanwhile leaves a newer stamp to poll for.
    ReadOutcome read(const QString &path, std::optional<VantleLibrary> &library,
                     QString *error = nullptr, std::optional<FileStamp> *version = nullptr);
    // savedAt now and the settings captured from the preferences.
    void stampForWriting(VantleLibrary &library) const;
    // Writes a copy of `library`, stamped.
    std::optional<QString> writeLibrary(const QString &path, VantleLibrary library);
    // Writes `library` as it is.
    std::optional<QString> writeStamped(const QString &path, const VantleLibrary &library);
    // Keeps an unreadable data file beside itself before it is written over.
    bool setAsideUnreadable(const QString &path);
    void applySettings(const std::optional<SyncedSettings> &settings);
    void finishOperation();
    Vantle *find(const QUuid &id);

    Services m_services;
    Options m_options;
    VantleLibrary m_library;
    JsonCodec m_codec;
    QTimer m_pollTimer;
    std::optional<FileStamp> m_lastStamp;
    // The version of the file that was last found unreadable: polls wait for
    // another one instead of reading it again.
    std::optional<FileStamp> m_unreadableStamp;
    bool m_isApplyingSettings = false;
    // The data file the user was told cannot be saved to, until a save works.
    QString m_toldRefusal;
};
