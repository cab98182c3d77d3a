#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// Where a website's icon is looked for, and the name of its file in the cache.
namespace WebIconAddress {

// The cache folder of website icons: "WebIcons" in the program's folder of
// the user's cache.
QString standardFolder();

// The cache file name of a key, without its extension: every character that
// is not a letter or a digit becomes "_", and the result is cut to its first
// 120 characters (and to what a file name can hold).
QString fileKey(const QString &key);

// The touch icon and then the favicon at the root of the target's site (its
// scheme, host and port); empty when the target has no host or is not an
// http or https address.
QList<QUrl> candidates(const QString &target);

} // namespace WebIconAddress
