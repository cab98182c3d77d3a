#pragma once

#include "core/ports/browserbookmarks.h"

#include <QHash>
#include <QMutex>
#include <QSemaphore>

// Browser profiles as a test sets them: the sources found, and what reading
// each gives (by path). With `holdReads`, every read waits until the test
// lets it go, and sees the cancel flag when it is let go.
class FakeBrowserBookmarks : public BrowserBookmarks {
public:
    QList<BookmarkSource> sources;
    QHash<QString, Result<BookmarkHaul>> hauls;
    bool holdReads = false;
    QSemaphore released;
    QSemaphore started;
    // Reads let go after their import was cancelled.
    QSemaphore sawCancel;

    QList<BookmarkSource> find() const override { return sources; }

    Result<BookmarkHaul> read(const BookmarkSource &source,
                              const std::atomic_bool &cancelled) const override
    {
        auto *self = const_cast<FakeBrowserBookmarks *>(this);
        if (holdReads) {
            self->started.release();
            self->released.acquire();
            if (cancelled.load()) {
                self->sawCancel.release();
                return Result<BookmarkHaul>::failure(QStringLiteral("The import was cancelled."));
            }
        }
        return hauls.value(source.path,
                           Result<BookmarkHaul>::failure(QStringLiteral("no such source")));
    }
};
