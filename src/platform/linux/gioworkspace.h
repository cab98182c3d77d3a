#pragma once

#include "core/ports/workspace.h"

// Opening through GIO: the default application for a URI (mimeapps.list and
// the desktop files of the XDG data folders decide), a desktop file's
// application, and $TERMINAL (else x-terminal-emulator) for folders.
class GioWorkspace : public Workspace {
public:
    bool open(const QUrl &url) override;
    bool open(const QUrl &url, const QString &applicationPath) override;
    bool launch(const QString &desktopFile) override;
    bool openInTerminal(const QUrl &folder) override;
    // Asks org.freedesktop.FileManager1 on the session bus without waiting for
    // it; the folder opens instead when no file manager (or no bus) is there.
    void reveal(const QUrl &item) override;

private:
    // The file is in one of the XDG applications folders.
    static bool isInstalled(const QString &canonicalPath);
};
