#pragma once

#include "core/model/vantle.h"

#include <QByteArray>
#include <QList>

// Writes Vantles as a Netscape bookmark file, the format every browser
// imports: a Vantle's first tag gives its folder ("Work/Docs" nests Docs in
// Work) and all its tags go into TAGS; files and folders are `file://`
// addresses, notes the bookmark's description. Untagged Vantles stand at the top.
class NetscapeBookmarkWriter {
public:
    static QByteArray write(const QList<Vantle> &vantles);

    // The address a browser opens for the Vantle.
    static QString address(const Vantle &vantle);
    // Text and attribute values as HTML.
    static QString escaped(const QString &text);
};
