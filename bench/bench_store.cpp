// The whole save cycle of the library store (an edit, then: check the file,
// merge when it changed elsewhere, stamp, encode, write to a temporary file,
// fsync, rename, fsync the folder), at 10,000 and 100,000 items.
//
//   build/release/bench/bench_store --benchmark_min_time=2
//
// BM_SaveAfterEdit: the file is still what this store wrote last, so nothing
// is read. BM_SaveAfterForeignWrite: another computer rewrote the file, so
// the save reads, decodes and merges it first. peak_x_file: peak resident
// memory added during the saves, as a multiple of the file's size.
#include "bench/benchmain.h"
#include "bench/benchsupport.h"
#include "bench/libraryfixture.h"
#include "core/json/jsoncodec.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"
#include "platform/dialogs.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/loginitems.h"
#include "platform/memorydefaultsstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct StoreFixture {
    QTemporaryDir dir;
    MemoryDefaultsStore defaults;
    BenchSupport::NoLoginItems login;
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
    }
};

void runSaves(benchmark::State &state, bool foreignWrite)
{
    StoreFixture fixture(int(state.range(0)));
    Vantle item = fixture.store->items().first();
    QByteArray foreign;
    if (foreignWrite) {
        QFile file(fixture.file);
        file.open(QIODevice::ReadOnly);
        foreign = file.readAll();
    }
    BenchSupport::resetPeakMemory();
    const long baseline = BenchSupport::statusKilobytes("VmRSS:");
    int n = 0;
    for (auto _ : state) {
        if (foreignWrite) {
            state.PauseTiming();
            QFile file(fixture.file + QStringLiteral(".other"));
            file.open(QIODevice::WriteOnly);
            file.write(foreign);
            file.close();
            QFile::remove(fixture.file);
            QFile::rename(file.fileName(), fixture.file);
            state.ResumeTiming();
        }
        item.name = QStringLiteral("Edited %1").arg(++n);
        fixture.store->update(item);
    }
    const double fileSize = double(QFileInfo(fixture.file).size());
    state.counters["file_MB"] = fileSize / 1e6;
    state.counters["peak_x_file"] =
        double(BenchSupport::statusKilobytes("VmHWM:") - baseline) * 1024.0 / fileSize;
}

void BM_SaveAfterEdit(benchmark::State &state)
{
    runSaves(state, false);
}

void BM_SaveAfterForeignWrite(benchmark::State &state)
{
    runSaves(state, true);
}

} // namespace

BENCHMARK(BM_SaveAfterEdit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveAfterForeignWrite)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return BenchSupport::run<QCoreApplication>(argc, argv);
}
