#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The applications installed for a destination: those that declare they open
// its content type, or its scheme for a link. Answers from what is installed
// and from the name alone: the destination itself is never read.
class ApplicationCatalog {
public:
    struct Application {
        // The application's desktop file.
        QString path;
        QString displayName;
    };

    virtual ~ApplicationCatalog() = default;
    virtual QList<Application> applicationsFor(const QUrl &url, bool folder) const = 0;
};
