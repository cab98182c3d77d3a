/*
 * Runs the finding, reading and planning as jobs on one serial queue and hands each result back
 * through a call queued to this object's thread, where the signal is emitted. The jobs share the
 * m_cancelled flag, which is only ever set, so after a cancel this object reads and plans nothing
 * more.
 */
#include "core/bookmarks/bookmarkimportjob.h"

#include "core/support/serialqueue.h"

BookmarkImportJob::BookmarkImportJob(const BrowserBookmarks &browsers, QObject *parent)
    : QObject(parent)
    , m_browsers(browsers)
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("bookmark import")))
{}

BookmarkImportJob::~BookmarkImportJob()
{
    // The flag comes first so that a read under way can stop early; the queue then goes while the
    // members its jobs use still exist.
    m_cancelled.store(true);
    m_queue.reset();
}

void BookmarkImportJob::findAndRead(Filter filter)
{
    m_queue->post([this, filter = std::move(filter)] {
        QList<BookmarkSource> sources;
        for (const BookmarkSource &source : m_browsers.find()) {
            if (!filter || filter(source))
                sources.append(source);
        }
        // Queued before the first read, so found() arrives ahead of the sourceRead() signals it
        // announces.
        QMetaObject::invokeMethod(this, [this, sources] { Q_EMIT found(sources); });
        for (const BookmarkSource &source : std::as_const(sources))
            readOnWorker(source);
    });
}

void BookmarkImportJob::read(const BookmarkSource &source)
{
    m_queue->post([this, source] { readOnWorker(source); });
}

void BookmarkImportJob::readOnWorker(const BookmarkSource &source)
{
    // A source skipped here gets no sourceRead(), so a receiver can't count on one for each source
    // found.
    if (m_cancelled.load())
        return;
    Result<BookmarkHaul> haul = m_browsers.read(source, m_cancelled);
    QMetaObject::invokeMethod(
        this, [this, source, haul = std::move(haul)] { Q_EMIT sourceRead(source, haul); });
}

void BookmarkImportJob::plan(const BookmarkHaul &haul, const QList<Vantle> &library,
                             const QList<SearchEngineDefinition> &engines,
                             BookmarkImportPlan::Existing existing, const QDateTime &now)
{
    m_queue->post([this, haul, library, engines, existing, now] {
        if (m_cancelled.load())
            return;
        BookmarkImportPlan made = BookmarkImportPlan::make(haul, library, engines, existing, now);
        QMetaObject::invokeMethod(this, [this, made = std::move(made)] { Q_EMIT planned(made); });
    });
}

void BookmarkImportJob::cancel()
{
    m_cancelled.store(true);
}
