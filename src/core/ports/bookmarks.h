#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Remembers where a file-system item is, so that it can still be found after
// it moved. The bytes are stored in the library and travel between computers.
class Bookmarks {
public:
    struct Resolved {
        QString path;
        // The item at `path` is not the one the bookmark was made for, or was
        // found by other means: the caller should make a new bookmark.
        bool stale = false;
    };

    virtual ~Bookmarks() = default;

    // None when the item does not exist or cannot be described.
    virtual std::optional<QByteArray> create(const QString &path) const = 0;

    // None for bytes made elsewhere (another computer or system) and for an
    // item that cannot be found; the caller keeps the bytes unchanged.
    virtual std::optional<Resolved> resolve(const QByteArray &bookmark) const = 0;
};
