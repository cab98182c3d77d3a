#pragma once

#include "core/bookmarks/bookmarkimportjob.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class BookmarkImportWindow;
class Dialogs;
class LibraryStore;
class Preferences;
class SerialQueue;
class QWidget;

// Bookmarks in and out: opens the import window (for every browser, one
// browser family, or a file) and writes the library as a Netscape bookmark
// file that browsers import. The file is written off the UI thread.
class BookmarkExchange : public QObject {
    Q_OBJECT

public:
    struct Services {
        LibraryStore &store;
        Preferences &preferences;
        const BrowserBookmarks &browsers;
        Dialogs &dialogs;
    };

    explicit BookmarkExchange(Services services, QObject *parent = nullptr);
    ~BookmarkExchange() override;

    // `what`: empty for every browser, "firefox", "chromium", or a file's path.
    // None when the window opened, else why not.
    std::optional<QString> showImport(const QString &what = QString(), QWidget *parent = nullptr);
    // Asks where, then writes every Vantle there.
    void exportLibrary();
    // Asks where, then writes these Vantles there (the shelf's view).
    void exportVantles(const QList<Vantle> &vantles);
    // Writes the Vantles to `path`; `done` gets none or the error, on this thread.
    void exportTo(const QString &path, const QList<Vantle> &vantles,
                  std::function<void(std::optional<QString>)> done = {});

    // The open import window, if any.
    BookmarkImportWindow *importWindow() const;

    // Whether `what` names a source the import action can take.
    static bool isImportSource(const QString &what);
    // What is wrong with `what` as a file to import: none for the browsers' names.
    static std::optional<QString> fileProblem(const QString &what);

private:
    Services m_services;
    QPointer<BookmarkImportWindow> m_window;
    std::unique_ptr<SerialQueue> m_queue;
};
