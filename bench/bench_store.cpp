// The whole save cycle of the library store (an edit, then: check the file,
// merge when it changed elsewhere, stamp, encode, write to a temporary file,
// fsync, rename, fsync the folder), at 10,000 and 100,000 items.
//
//   build/release/bench/bench_store --benchmark_min_time=2
//
// BM_SaveAfterEdit: the file is still what this store wrote last, so nothing
// is read. BM_SaveAfterForeignWrite: another computer rewrote the file, so
// the save reads, decodes and merges it first. peak_x_file: peak resident
// memory added during the saves, as a multiple of the file's size. Both wait
// for the worker thread: they measure the whole cycle.
//
// BM_FloorWrite: the same bytes written the same durable way (temporary file,
// fsync, rename, fsync of the folder) with nothing else: read BM_SaveAfterEdit
// as a multiple of it (target: at most 1.5× at 10,000).
//
// BM_PollUnchanged: a poll that finds the file as it was, in a synchronized
// folder holding state.range(0) other files: one stat of the file and one
// listing of its folder, for the sync tools' conflict copies. BM_FloorStat:
// the stat alone, what a poll cost before copies were looked for.
//
// BM_MainThreadStallDuringSave: the longest time the thread that runs the
// window is busy (the operation itself, then each event it handles) between
// an edit and its write reaching the file ("edit"), or between another
// computer's write and its merge being applied after a poll
// ("foreign_write"). Targets: at most 1 ms at 10,000, 4 ms at 100,000.
#include "bench/benchmain.h"
#include "bench/benchsupport.h"
#include "bench/libraryfixture.h"
#include "bench/storefixture.h"
#include "core/json/jsoncodec.h"
#include "core/ports/dialogs.h"
#include "core/ports/loginitems.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Times every event this thread handles; `longest` is the longest since reset.
class StallMeter : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        QElapsedTimer timer;
        timer.start();
        const bool handled = QCoreApplication::notify(receiver, event);
        longest = std::max(longest, timer.nsecsElapsed());
        return handled;
    }

    qint64 longest = 0;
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
        fixture.store->flush();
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

void BM_FloorWrite(benchmark::State &state)
{
    StoreFixture fixture(int(state.range(0)));
    QFile written(fixture.file);
    written.open(QIODevice::ReadOnly);
    const QByteArray bytes = written.readAll();
    const QByteArray path = QFile::encodeName(fixture.file);
    const QByteArray temporary = path + ".floor";
    const QByteArray folder = QFile::encodeName(QFileInfo(fixture.file).absolutePath());
    for (auto _ : state) {
        const int fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() ||
            ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(temporary.constData(), path.constData()) != 0) {
            state.SkipWithError("write failed");
            break;
        }
        const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::fsync(folderFd);
        ::close(folderFd);
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}

void BM_PollUnchanged(benchmark::State &state)
{
    StoreFixture fixture(1000);
    const QString folder = QFileInfo(fixture.file).absolutePath();
    for (int i = 0; i < state.range(0); ++i) {
        QFile other(folder + QStringLiteral("/Other file %1.txt").arg(i));
        other.open(QIODevice::WriteOnly);
    }
    for (auto _ : state) {
        fixture.store->poll();
        fixture.store->flush();
    }
}

void BM_FloorStat(benchmark::State &state)
{
    StoreFixture fixture(1000);
    const QByteArray path = QFile::encodeName(fixture.file);
    for (auto _ : state) {
        struct stat info {};
        benchmark::DoNotOptimize(::stat(path.constData(), &info));
    }
}

void BM_MainThreadStallDuringSave(benchmark::State &state, bool foreignWrite)
{
    auto *meter = static_cast<StallMeter *>(QCoreApplication::instance());
    StoreFixture fixture(int(state.range(0)));
    Vantle item = fixture.store->items().first();
    bool done = false;
    QObject::connect(fixture.store.get(),
                     foreignWrite ? &LibraryStore::changed : &LibraryStore::saved,
                     [&] { done = true; });
    QByteArray foreign;
    QFile file(fixture.file);
    file.open(QIODevice::ReadOnly);
    foreign = file.readAll();
    int n = 0;
    qint64 worst = 0;
    qint64 worstOperation = 0;
    qint64 worstOperationCpu = 0;
    qint64 worstEvent = 0;
    for (auto _ : state) {
        if (foreignWrite) {
            // Another computer's save: the whole file, renamed into place.
            QFile other(fixture.file + QStringLiteral(".other"));
            other.open(QIODevice::WriteOnly);
            // Sizes that differ from one to the next: a file renamed into
            // place may get the inode just freed, within the same clock tick.
            other.write(foreign + QByteArray(n++ % 2 + 1, ' '));
            other.close();
            // Over the old file at once, as a sync tool does (QFile::rename
            // would refuse an existing target).
            ::rename(QFile::encodeName(other.fileName()).constData(),
                     QFile::encodeName(fixture.file).constData());
        }
        done = false;
        meter->longest = 0;
        QElapsedTimer timer;
        timespec cpuStart{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        timer.start();
        if (foreignWrite) {
            fixture.store->poll();
        } else {
            item.name = QStringLiteral("Edited %1").arg(++n);
            fixture.store->update(item);
        }
        qint64 longest = timer.nsecsElapsed();
        timespec cpuEnd{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        if (longest > worstOperation)
            worstOperationCpu =
                (cpuEnd.tv_sec - cpuStart.tv_sec) * 1000000000 + cpuEnd.tv_nsec - cpuStart.tv_nsec;
        worstOperation = std::max(worstOperation, longest);
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        worstEvent = std::max(worstEvent, meter->longest);
        longest = std::max(longest, meter->longest);
        worst = std::max(worst, longest);
        state.SetIterationTime(double(longest) / 1e9);
        // Not measured: the worker frees what was replaced.
        fixture.store->flush();
    }
    state.counters["worst_ms"] = double(worst) / 1e6;
    state.counters["worst_call_ms"] = double(worstOperation) / 1e6;
    state.counters["worst_call_cpu_ms"] = double(worstOperationCpu) / 1e6;
    state.counters["worst_event_ms"] = double(worstEvent) / 1e6;
}

} // namespace

BENCHMARK(BM_FloorWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
// Counted iterations: the time measured is the stall, far shorter than a save.
BENCHMARK_CAPTURE(BM_MainThreadStallDuringSave, edit, false)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_MainThreadStallDuringSave, edit, false)
    ->Arg(100000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_MainThreadStallDuringSave, foreign_write, true)
    ->Arg(10000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_MainThreadStallDuringSave, foreign_write, true)
    ->Arg(100000)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PollUnchanged)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorStat)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveAfterEdit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveAfterForeignWrite)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // As the program does (see main.cpp): large buffers from the heap, freed
    // memory kept.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return BenchSupport::run<StallMeter>(argc, argv);
}
