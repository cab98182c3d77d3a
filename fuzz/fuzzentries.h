#pragma once

#include <QByteArrayView>
#include <QString>

// The entry points the fuzzers drive, one per reader of outside input. Each
// runs its input through the program's own code and checks what must always
// hold; it answers an empty text, or what broke. The fuzzers stop on a broken
// property, and the test suite runs every kept input through the same entries.
namespace FuzzEntries {

// A data file: whatever the reader accepts, the writer writes, and that reads
// back to the same library (decode, encode, decode).
QString libraryDocument(QByteArrayView input);

// A preferences file: whatever it holds, the settings captured from it are
// written into a library that reads back.
QString preferencesFile(QByteArrayView input);

// Text typed, pasted or dropped: the destination parser, the typed-address
// rule, and search engines built from the input (shortcode, template,
// conversions) resolving a query.
QString destinations(QByteArrayView input);

// A stored shortcut record: decoding, its labels, and writing it back.
QString shortcutRecord(QByteArrayView input);

// Base64 text, as the data file holds bookmarks and icons: every kernel the
// processor has reads it alike, and what it reads is written alike by each and
// reads back.
QString base64Text(QByteArrayView input);

// A Netscape bookmark file: whatever it gives is planned into Vantles, and
// those, exported and read back, plan into the same names, targets and kinds.
QString bookmarkFile(QByteArrayView input);

// A Chromium `Bookmarks` file: whatever it gives has addresses, none of them
// a bookmarklet, and plans into Vantles.
QString chromiumBookmarks(QByteArrayView input);

} // namespace FuzzEntries
