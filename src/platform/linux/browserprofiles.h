#pragma once

#include "core/ports/browserbookmarks.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>

// Finds the browser profiles of one user: Firefox (its legacy ~/.mozilla and
// its XDG folder, and the Flatpak and Snap homes) through profiles.ini, and
// the Chromium family (Chromium, Chrome, Brave, Vivaldi, Edge) through their
// user data folders and "Local State". Only profiles holding a bookmarks file
// are listed, each once.
class BrowserProfiles {
public:
    static QList<BookmarkSource> find(const QString &home, const QProcessEnvironment &environment);

    // The sections of an INI file ("[Profile0]" → its keys and values), in order.
    static QList<std::pair<QString, QHash<QString, QString>>> iniSections(const QByteArray &text);
};
