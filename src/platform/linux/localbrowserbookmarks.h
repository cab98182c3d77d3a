#pragma once

#include "core/ports/browserbookmarks.h"

// The browsers' bookmarks in this user's home folder, and bookmark files.
class LocalBrowserBookmarks : public BrowserBookmarks {
public:
    // Larger bookmark files (HTML or a browser's JSON) are refused unread.
    static constexpr qint64 largestFile = 64 * 1024 * 1024;

    QList<BookmarkSource> find() const override;
    Result<BookmarkHaul> read(const BookmarkSource &source,
                              const std::atomic_bool &cancelled) const override;
};
