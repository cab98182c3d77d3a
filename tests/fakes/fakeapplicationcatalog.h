#pragma once

#include "core/ports/applicationcatalog.h"

// The same applications for every destination, in the order given; records
// what it was asked about.
class FakeApplicationCatalog : public ApplicationCatalog {
public:
    QList<Application> applicationsFor(const QUrl &url, bool) const override
    {
        asked << url;
        return applications;
    }

    QList<Application> applications;
    mutable QList<QUrl> asked;
};
