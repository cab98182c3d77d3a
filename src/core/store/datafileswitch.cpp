/*
 * Switches the program between data files, either by adopting a file's library into the store or
 * by writing the current library out first. The bookmark in the preferences names the active file,
 * and having none means the default one, so setting or clearing it is the actual switch. Every
 * path flushes the store before it reads or writes, so that file work under way cannot mix with
 * the switch.
 */
#include "core/store/datafileswitch.h"

#include "core/ports/bookmarks.h"
#include "core/ports/dialogs.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

DataFileSwitch::DataFileSwitch(Services services)
    : m_services(services)
    , m_file(services.bookmarks)
{}

std::optional<QString> DataFileSwitch::useExisting(const QString &path)
{
    LibraryStore &store = m_services.store;
    store.flush();
    // Everything that can fail comes before the first change: if the file cannot be read or
    // bookmarked, the preferences and the store's library stay as they were.
    LibraryFile::Reading reading = m_file.read(path);
    switch (reading.outcome) {
    case LibraryFile::ReadOutcome::Missing: return u"The file “%1” does not exist."_s.arg(path);
    case LibraryFile::ReadOutcome::Unreadable: return reading.error;
    case LibraryFile::ReadOutcome::Decoded: break;
    }
    const auto bookmark = m_services.bookmarks.create(path);
    if (!bookmark)
        return u"The location of “%1” could not be remembered."_s.arg(path);
    // The bookmark is set before the library is adopted, because the store's data path follows it.
    m_services.preferences.setDataFileBookmark(*bookmark);
    store.adopt(std::move(*reading.library), reading.version);
    return std::nullopt;
}

void DataFileSwitch::chooseExisting(const std::function<void()> &completion)
{
    const auto path = m_services.dialogs.chooseExistingFile(
        u"Use Existing Dodazev Data File"_s, u"Use Existing"_s,
        u"Use this file’s vantles and settings as your active "
        "library."_s);
    // A cancelled panel is no error: nothing changes and the completion does not run.
    if (!path)
        return;
    if (const auto error = useExisting(*path)) {
        m_services.store.showError(u"Could not use that data file"_s, *error);
        return;
    }
    if (completion)
        completion();
}

std::optional<QString> DataFileSwitch::writeCopy(const QString &path)
{
    m_services.store.flush();
    VantleLibrary copy = m_services.store.library();
    // The time and settings are stamped on a copy, so the store's own library is not altered by
    // writing it out.
    copy.savedAt = m_services.clock.now();
    copy.settings = m_services.preferences.syncedSettings();
    return m_file.write(path, copy);
}

void DataFileSwitch::saveAs(const std::function<void()> &completion)
{
    const auto path = m_services.dialogs.chooseSaveFile(u"Save Current Dodazev Data As"_s,
                                                        LibraryFile::fileName());
    if (!path)
        return;
    auto error = writeCopy(*path);
    if (!error) {
        // Beside another library, named like a computer's copy of it, it is
        // still no copy.
        const QString written = QFileInfo(*path).canonicalFilePath();
        // The canonical path can be resolved only once the file exists, hence after the write; it
        // is empty when that fails, and the chosen path is recorded instead.
        m_services.preferences.addSavedAsFile(written.isEmpty() ? *path : written,
                                              m_services.clock.now());
        // The new file is read back like any other chosen file, so one that cannot be read is
        // reported and does not become the active file.
        error = useExisting(*path);
    }
    if (error) {
        m_services.store.showError(u"Could not save that data file"_s, *error);
        return;
    }
    if (completion)
        completion();
}

void DataFileSwitch::useDefault(const std::function<void()> &completion)
{
    LibraryStore &store = m_services.store;
    store.flush();
    // Kept so that cancelling can restore it. The previous path also has to be taken now, since
    // clearing the bookmark changes what dataPath returns.
    const std::optional<QByteArray> bookmark = m_services.preferences.dataFileBookmark();
    const QString previous = store.dataPath();
    m_services.preferences.setDataFileBookmark(std::nullopt);
    const QString defaultPath = store.dataPath();

    const auto writeCopyAndReload = [&] {
        if (const auto error = writeCopy(defaultPath))
            store.showError(u"Could not save Dodazev"_s, *error);
        store.load(true, true);
    };
    // Cleaning makes spellings such as "a//b" and "a/./b" equal; it works on the text alone and
    // does not resolve symbolic links.
    if (QDir::cleanPath(previous) == QDir::cleanPath(defaultPath)) {
        // Already on it: rewritten as a save the user asked for, which first
        // merges what another computer wrote since the last poll and keeps a
        // copy of a file that cannot be read. Then read back, merging: taken as
        // it is, a file the save could not write would undo the library's
        // changes. Its settings are the preferences' own, just written.
        store.save(LibraryStore::SaveCause::UserChange);
        // Waits for the save to finish, so that the load below reads its result.
        store.flush();
        store.load(true, false);
    } else if (!QFile::exists(defaultPath)) {
        writeCopyAndReload();
    } else {
        switch (m_services.dialogs.ask(
            u"A local Dodazev file already exists"_s,
            u"Replace it with the current vantles and settings, or switch to the existing "
            "local file?"_s,
            {u"Overwrite with Current"_s, u"Use Existing"_s, u"Cancel"_s})) {
        case 0: writeCopyAndReload(); break;
        case 1: store.load(true, true); break;
        // Cancel, or any answer other than the first two, puts the old bookmark back. Nothing has
        // been written or loaded by then, so the previous file simply stays active.
        default: m_services.preferences.setDataFileBookmark(bookmark); break;
        }
    }
    // Reached from every branch, Cancel and a reported write error included, unlike in the other
    // two switches, which return early.
    if (completion)
        completion();
}
