#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The panels and alerts the program shows the user: Qt widgets in the
// program, a fake that answers as told in tests.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An open panel for one JSON file; the chosen path, or none when cancelled.
    virtual std::optional<QString> chooseExistingFile(const QString &title, const QString &prompt,
                                                      const QString &message) = 0;
    // A save panel for a JSON file; the chosen path, or none when cancelled.
    virtual std::optional<QString> chooseSaveFile(const QString &title,
                                                  const QString &proposedName) = 0;
    // An open panel for a file of bookmarks: a browser's export (HTML), or the
    // browser's own file (places.sqlite, Bookmarks); none when cancelled.
    virtual std::optional<QString> chooseBookmarkFile() = 0;
    // A save panel for a bookmark file, proposing `proposedPath`; none when cancelled.
    virtual std::optional<QString> chooseBookmarkExport(const QString &proposedPath) = 0;
    // A modal alert; the index of the button pressed.
    virtual int ask(const QString &message, const QString &informativeText,
                    const QStringList &buttons) = 0;
    // An alert with one button.
    virtual void showError(const QString &message, const QString &description) = 0;
    // A notice that waits for nobody: the program goes on while it is up.
    virtual void inform(const QString &message, const QString &informativeText) = 0;
    // An open panel for a destination that moved: folders only or files
    // only, showing `startIn` first, above every window of the program.
    virtual std::optional<QString> chooseLocation(bool folders, const QString &startIn) = 0;
    // An open panel for destinations to add: one or more files.
    virtual QStringList chooseDestinations() = 0;
    // An open panel for an application's desktop file, starting in the
    // applications folder; none when cancelled.
    virtual std::optional<QString> chooseApplication() = 0;
    // The system beep: nothing usable was there.
    virtual void beep() = 0;
};
