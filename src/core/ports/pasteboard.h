#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the user copied or dropped: links and files as URLs, and plain text.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Every URL on the pasteboard, in order (file URLs for files and folders).
    virtual QList<QUrl> urls() const = 0;

    // The plain-text form, if there is one.
    virtual std::optional<QString> string() const = 0;
};
