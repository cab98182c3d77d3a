#pragma once

#include "core/destinations/destinationparser.h"
#include "fakes/fakewindowsystem.h"
#include "fakes/fakeworkspace.h"
#include "fakes/storefixture.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/shelf/shelfcontroller.h"

// A library store and what the shelf asks of the desktop: a workspace that
// records, a window system, the kind symbols as icons and a parser.
struct ShelfServicesFixture : StoreFixture {
    FakeWorkspace workspace;
    FakeWindowSystem windows;
    KindSymbolIconSource icons;
    DestinationParser parser{bookmarks};

    ShelfController::Services shelfServices()
    {
        return {store, preferences, workspace, dialogs, icons, windows, parser};
    }
};
