#pragma once

#include "core/bookmarks/importedbookmark.h"
#include "core/support/result.h"

#include <QStringView>

#include <atomic>

// Reads the Netscape bookmark file every browser exports ("Export
// bookmarks…"), as browsers write it rather than as strict HTML: unclosed
// <DT> and <p>, a rule and the next entry on one line, attributes in any
// letter case, entities in names and addresses. The folders a browser marks
// as its toolbar or unfiled root give no tag; folders deeper than the tag
// tree goes are left out of a bookmark's folders.
class NetscapeBookmarkReader {
public:
    // Deeper folders than this are refused rather than read.
    static constexpr qsizetype deepestFolder = 1000;
    // More bookmarks than this are refused rather than held in memory.
    static constexpr qsizetype mostBookmarks = 200000;

    // A failure says what is wrong with the file; a read stopped by
    // `cancelled` fails too.
    static Result<BookmarkHaul> read(QStringView html, const std::atomic_bool *cancelled = nullptr);

    // "&amp;", "&#233;", "&#xE9;" and the other entities browsers write.
    static QString decodeEntities(QStringView text);
};
