#pragma once

#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "fakes/fakeclock.h"
#include "fakes/fakedialogs.h"
#include "fakes/fakeloginitems.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"

#include <QTemporaryDir>

#include <memory>

// What a library store runs on in tests: a temporary folder for real files,
// in-memory preferences, real bookmarks, a fixed clock and dialogs that answer
// as a test says.
struct StoreServicesFixture {
    QTemporaryDir dir;
    MemoryDefaultsStore defaults;
    FakeLoginItems login;
    Preferences preferences{defaults, login};
    InodeBookmarks bookmarks;
    FakeDialogs dialogs;
    FakeClock clock;

    LibraryStore::Services services() { return {preferences, bookmarks, dialogs, clock}; }
};

// A library store over those services, started at once.
struct StoreFixture : StoreServicesFixture {
    LibraryStore store{services(), LibraryStore::Options{dir.filePath(QStringLiteral("data")),
                                                         std::chrono::hours(1)}};

    // Adds one Vantle with the detected name of its target.
    Vantle add(const QString &target, VantleKind kind)
    {
        return store
            .add({VantleCandidate{.target = target, .name = target, .kind = kind}}, {}, QString(),
                 std::nullopt, false)
            .constFirst();
    }
};
