#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Accepts text typed into the shelf only when it is plainly a web address.
class DirectURLResolver {
public:
    // "example.com/docs" gets "https://" in front and needs a domain-like host;
    // a typed "http://" or "https://" address is taken as it is. Nothing with
    // white space, an "@", a user name or a password.
    static std::optional<QUrl> url(const QString &text);
};
