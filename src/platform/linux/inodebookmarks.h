#pragma once

#include "core/ports/bookmarks.h"

// Bookmarks in our own byte form: a tag, a version, the item's device and inode
// numbers and its absolute path. Resolving finds the item at its path; when the
// path now holds a different item the result is marked stale.
class InodeBookmarks : public Bookmarks {
public:
    std::optional<QByteArray> create(const QString &path) const override;
    std::optional<Resolved> resolve(const QByteArray &bookmark) const override;
};
