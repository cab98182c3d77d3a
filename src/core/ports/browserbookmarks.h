#pragma once

#include "core/bookmarks/importedbookmark.h"
#include "core/support/result.h"

#include <QList>
#include <QString>

#include <atomic>

// Where bookmarks can be imported from: a browser profile found on this
// computer, or a bookmark file the user picked.
struct BookmarkSource {
    enum class Format { FirefoxPlaces, ChromiumJson, NetscapeHtml };

    Format format = Format::NetscapeHtml;
    // "Firefox", "Chromium", "Brave", …, or "Bookmark file".
    QString browser;
    // The profile's name ("default-release", "Person 1"), or the file's name.
    QString profile;
    // The file read: places.sqlite, Bookmarks, or the HTML file.
    QString path;

    friend bool operator==(const BookmarkSource &, const BookmarkSource &) = default;
};

// The browsers' bookmarks on this computer. Both calls touch the disk: run
// them off the UI thread; they may run on several threads at once.
class BrowserBookmarks {
public:
    virtual ~BrowserBookmarks() = default;

    // The profiles of the browsers installed for this user, with bookmarks.
    virtual QList<BookmarkSource> find() const = 0;

    // Reads one source; a failure says what is wrong with it. Stops early,
    // failing, once `cancelled` is set.
    virtual Result<BookmarkHaul> read(const BookmarkSource &source,
                                      const std::atomic_bool &cancelled) const = 0;
};
