#pragma once

#include "core/destinations/destinationparser.h"
#include "fakes/fakeapplicationcatalog.h"
#include "fakes/fakeworkspace.h"
#include "fakes/storefixture.h"

// A library store and what the editor asks of the desktop: a workspace that
// records, the applications it is told and a parser.
struct EditorFixture : StoreFixture {
    FakeWorkspace workspace;
    FakeApplicationCatalog catalog;
    DestinationParser parser{bookmarks};
};
