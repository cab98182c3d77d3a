#pragma once

#include "core/ports/workspace.h"

#include <QStringList>

// Records what would have been opened, one line a request:
// "open <url>", "open <url> with <app>", "terminal <folder>", "launch <desktop file>" (URLs
// encoded).
class FakeWorkspace : public Workspace {
public:
    bool open(const QUrl &url) override
    {
        requests << u"open " + url.toString(QUrl::FullyEncoded);
        return true;
    }
    bool open(const QUrl &url, const QString &applicationPath) override
    {
        requests << u"open " + url.toString(QUrl::FullyEncoded) + u" with " + applicationPath;
        return true;
    }
    bool launch(const QString &desktopFile) override
    {
        requests << u"launch " + desktopFile;
        return launchAnswer;
    }
    bool openInTerminal(const QUrl &folder) override
    {
        requests << u"terminal " + folder.toString(QUrl::FullyEncoded);
        return true;
    }

    void reveal(const QUrl &item) override
    {
        requests << u"reveal " + item.toString(QUrl::FullyEncoded);
    }

    QStringList requests;
    bool launchAnswer = true;
};
