#pragma once

#include "core/bookmarks/importedbookmark.h"
#include "core/support/result.h"

#include <QByteArray>

// Reads the `Bookmarks` file of a Chromium-family browser's profile (JSON:
// "roots" holds the bookmarks bar, "Other bookmarks" and the mobile folder,
// whose names give no tag).
class ChromiumBookmarkReader {
public:
    // Deeper folders than this are refused rather than read.
    static constexpr int deepestFolder = 200;

    static Result<BookmarkHaul> read(const QByteArray &json);
};
