/*
 * Sets up a working library store in a temporary folder, over in-memory preferences and services
 * that never ask anything. The constructor saves and then flushes, so a benchmark starts with the
 * data file in place. Members are destroyed in reverse order: the store goes before the services
 * it was built over, and the folder goes last.
 */
#pragma once

#include "bench/benchsupport.h"
#include "bench/libraryfixture.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"

#include <QTemporaryDir>

#include <memory>

// A library store of `count` generated Vantles over silent services, its
// data file written once.
struct StoreFixture {
    QTemporaryDir dir;
    MemoryDefaultsStore defaults;
    BenchSupport::NoLoginItems login;
    // Built from the two members above, which must stay declared before it.
    Preferences preferences{defaults, login};
    InodeBookmarks bookmarks;
    BenchSupport::NoDialogs dialogs;
    SystemClock clock;
    std::unique_ptr<LibraryStore> store;
    QString file;

    explicit StoreFixture(int count)
    {
        const QString folder = dir.filePath(QStringLiteral("Morvane/Dodazev"));
        file = folder + QStringLiteral("/Dodazev.json");
        store = std::make_unique<LibraryStore>(
            LibraryStore::Services{preferences, bookmarks, dialogs, clock},
            LibraryStore::Options{folder, std::chrono::hours(1)}, generatedLibrary(count));
        store->save();
        store->flush();
    }
};
