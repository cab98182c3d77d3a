#pragma once

#include "core/bookmarks/importedbookmark.h"
#include "core/support/result.h"

#include <QString>

#include <atomic>

// Reads the bookmarks of a Firefox profile from its places.sqlite, through a
// copy: a running Firefox holds the file locked and keeps the newest changes
// in places.sqlite-wal, so both are copied together and the copy is read.
// The folders below Firefox's roots (menu, toolbar, "Other Bookmarks",
// mobile) are the bookmark's folders; tags and keywords belong to the address.
class FirefoxPlaces {
public:
    static Result<BookmarkHaul> read(const QString &placesPath, const std::atomic_bool &cancelled);

    // What is said of a source that is a pipe, a device or a folder.
    static QString notAFile(const QString &path);
};
