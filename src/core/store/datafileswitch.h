#pragma once

#include "core/store/libraryfile.h"

#include <QString>

#include <functional>
#include <optional>

class Bookmarks;
class Clock;
class Dialogs;
class LibraryStore;
class Preferences;

// The three switches of the data file in the settings window: use an existing
// file, save the library as a new file and use it, go back to the default
// file. Each waits for the store's file work under way, then reads and writes
// on the calling thread (going back to the default file that is already in
// use saves through the store's worker and waits); the user has just chosen in
// a panel.
class DataFileSwitch {
public:
    struct Services {
        LibraryStore &store;
        Preferences &preferences;
        const Bookmarks &bookmarks;
        Dialogs &dialogs;
        const Clock &clock;
    };

    explicit DataFileSwitch(Services services);

    void chooseExisting(const std::function<void()> &completion);
    void saveAs(const std::function<void()> &completion);
    void useDefault(const std::function<void()> &completion);
    // None on success, else the error.
    std::optional<QString> useExisting(const QString &path);

private:
    // A copy of the library stamped for writing, written to `path`.
    std::optional<QString> writeCopy(const QString &path);

    Services m_services;
    LibraryFile m_file;
};
