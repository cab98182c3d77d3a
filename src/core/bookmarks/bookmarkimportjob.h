#pragma once

#include "core/bookmarks/bookmarkimportplan.h"
#include "core/ports/browserbookmarks.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class SerialQueue;

// The slow part of an import, on a worker thread: finding the browsers'
// profiles, reading them and planning what to write. Results come back as
// signals on the thread that made the job. Cancelling stops the reading
// early; nothing here writes to the library.
class BookmarkImportJob : public QObject {
    Q_OBJECT

public:
    using Filter = std::function<bool(const BookmarkSource &)>;

    explicit BookmarkImportJob(const BrowserBookmarks &browsers, QObject *parent = nullptr);
    // Cancels what is under way and waits for the worker.
    ~BookmarkImportJob() override;

    // Finds the profiles that pass `filter`, then reads each of them.
    void findAndRead(Filter filter);
    void read(const BookmarkSource &source);
    void plan(const BookmarkHaul &haul, const QList<Vantle> &library,
              const QList<SearchEngineDefinition> &engines, BookmarkImportPlan::Existing existing,
              const QDateTime &now);
    void cancel();

Q_SIGNALS:
    void found(const QList<BookmarkSource> &sources);
    void sourceRead(const BookmarkSource &source, const Result<BookmarkHaul> &haul);
    void planned(const BookmarkImportPlan &plan);

private:
    void readOnWorker(const BookmarkSource &source);

    const BrowserBookmarks &m_browsers;
    std::atomic_bool m_cancelled = false;
    // Destroyed first: its jobs use the members above.
    std::unique_ptr<SerialQueue> m_queue;
};
