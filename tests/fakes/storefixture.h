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

// A library store over real files in a temporary folder, with in-memory
// preferences, a fixed clock and dialogs that answer as a test says.
struct StoreFixture {
    QTemporaryDir dir;
    MemoryDefaultsStore defaults;
    FakeLoginItems login;
    Preferences preferences{defaults, login};
    InodeBookmarks bookmarks;
    FakeDialogs dialogs;
    FakeClock clock;
    LibraryStore store{
        LibraryStore::Services{preferences, bookmarks, dialogs, clock},
        LibraryStore::Options{dir.filePath(QStringLiteral("data")), std::chrono::hours(1)}};

    // Adds one Vantle with the detected name of its target.
    Vantle add(const QString &target, VantleKind kind)
    {
        return store
            .add({VantleCandidate{.target = target, .name = target, .kind = kind}}, {}, QString(),
                 std::nullopt, false)
            .constFirst();
    }
};
