#pragma once

#include <QString>
#include <QUrl>

// Hands destinations to the desktop: the default handler, a chosen
// application, or a terminal for a folder. Fire-and-forget: the answers only
// say whether the request could be made.
class Workspace {
public:
    virtual ~Workspace() = default;

    virtual bool open(const QUrl &url) = 0;
    // `applicationPath` is the path of the application's desktop file.
    virtual bool open(const QUrl &url, const QString &applicationPath) = 0;
    // Starts the application a desktop file describes. Refused for an entry
    // another user could have written.
    virtual bool launch(const QString &desktopFile) = 0;
    // A terminal whose working directory is the folder.
    virtual bool openInTerminal(const QUrl &folder) = 0;
    // The file manager showing the item selected; its folder when no file
    // manager takes the request.
    virtual void reveal(const QUrl &item) = 0;
};
