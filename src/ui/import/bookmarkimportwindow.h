#pragma once

#include "core/bookmarks/bookmarkimportjob.h"

#include <QDialog>

#include <functional>
#include <optional>

class Dialogs;
class LibraryStore;
class Preferences;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

// "Import Bookmarks": lists the browser profiles found on this computer, each
// checked, with how many bookmarks it holds and the tags its folders give;
// reads a bookmark file the user picks; imports what is checked on Return.
// Reading and planning run off the UI thread; the library changes once, at
// the end, so Cancel at any point leaves it as it was.
class BookmarkImportWindow : public QDialog {
    Q_OBJECT

public:
    BookmarkImportWindow(LibraryStore &store, Preferences &preferences,
                         const BrowserBookmarks &browsers, Dialogs &dialogs,
                         QWidget *parent = nullptr);
    ~BookmarkImportWindow() override;

    // Finds the profiles that pass `filter` (all without one) and reads them.
    void findBrowsers(BookmarkImportJob::Filter filter = {});
    // Adds a bookmark file (or a browser's own file) to the list and reads it.
    void addFile(const QString &path);

    // For tests and the screenshots.
    QListWidget *sources() const { return m_list; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *cancelButton() const { return m_cancel; }
    QRadioButton *updateExisting() const { return m_update; }
    QLabel *status() const { return m_status; }
    QProgressBar *progress() const { return m_progress; }
    bool isReading() const { return m_pending > 0 || m_finding; }
    // Import was asked for and has not ended.
    bool isImporting() const { return m_planning || m_importWhenRead; }

Q_SIGNALS:
    // The library and the search engines took the import.
    void imported(const BookmarkImportPlan &plan);

private:
    struct Entry {
        BookmarkSource source;
        std::optional<Result<BookmarkHaul>> haul;
    };

    void expect(const QList<BookmarkSource> &sources);
    void takeHaul(const BookmarkSource &source, const Result<BookmarkHaul> &haul);
    void refreshRow(qsizetype index);
    void updateState();
    bool checkable() const;
    void startImport();
    void apply(const BookmarkImportPlan &plan);
    void chooseAndAddFile();

    LibraryStore &m_store;
    Preferences &m_preferences;
    Dialogs &m_dialogs;
    BookmarkImportJob m_job;
    QList<Entry> m_entries;
    qsizetype m_pending = 0;
    bool m_finding = false;
    // Some source was asked for: until then, no "nothing found".
    bool m_asked = false;
    bool m_importWhenRead = false;
    bool m_planning = false;
    bool m_done = false;
    QLabel *m_intro;
    QListWidget *m_list;
    QPushButton *m_chooseFile;
    QRadioButton *m_skip;
    QRadioButton *m_update;
    QProgressBar *m_progress;
    QLabel *m_status;
    QDialogButtonBox *m_buttons;
    QPushButton *m_import;
    QPushButton *m_cancel;
};
