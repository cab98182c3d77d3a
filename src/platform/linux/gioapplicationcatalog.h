#pragma once

#include "core/ports/applicationcatalog.h"

// The desktop's applications through GIO: those registered for the content
// type guessed from a file's name (a folder is "inode/directory"), or for a
// link's scheme ("x-scheme-handler/<scheme>").
class GioApplicationCatalog : public ApplicationCatalog {
public:
    QList<Application> applicationsFor(const QUrl &url, bool folder) const override;
};
