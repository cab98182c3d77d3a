/*
 * Makes bookmarks that are just the path behind a prefix, so a test can read them and write them
 * by hand.
 */
#pragma once

#include "core/ports/bookmarks.h"

#include <QFileInfo>
#include <QStringList>

// Bookmarks as "bookmark:<path>" for items that exist; records what it was asked.
class FakeBookmarks : public Bookmarks {
public:
    std::optional<QByteArray> create(const QString &path) const override
    {
        // Recorded before the check, so failed attempts are listed too.
        created << path;
        if (!QFileInfo::exists(path))
            return std::nullopt;
        return "bookmark:" + path.toUtf8();
    }

    std::optional<Resolved> resolve(const QByteArray &bookmark) const override
    {
        if (!bookmark.startsWith("bookmark:"))
            return std::nullopt;
        // 9 is the length of "bookmark:". The path may no longer exist.
        return Resolved{QString::fromUtf8(bookmark.mid(9)), false};
    }

    mutable QStringList created;
};
