#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The copies that sync tools leave beside a data file when two computers
// saved it within one sync: Syncthing, Nextcloud and ownCloud, Dropbox,
// Resilio and OneDrive each name theirs in their own way. Nothing else ever
// reads them, so their edits would be lost; the store merges them.
class ConflictCopies {
public:
    enum class Match {
        None,
        Copy,          // named as only a sync tool names a copy
        CopyIfLibrary, // "<name>-<computer>.json": a copy only when it holds a library
    };

    // Whether `fileName` is a conflict copy of the data file `dataFileName`.
    static Match match(const QString &fileName, const QString &dataFileName);
    // The copies beside the data file at `dataPath`, from one listing of its
    // folder, in name order.
    static QStringList beside(const QString &dataPath);

    // The folder beside the data file that merged copies are moved into.
    static QString mergedFolderName();
    // Moves a merged copy into that folder, keeping its name (a number is
    // added when the name is taken there). None on success, else the error.
    static std::optional<QString> moveAside(const QString &copyPath);
};
