// The shelf window with 10,000 Vantles, on the offscreen platform:
//   - from toggleShelf() to the first completed paint of the window
//     (the filter emptied, the startup view, content and layout rebuilt,
//     every visible tile drawn), for the first showing after start and for
//     every later one;
//   - one scrolling frame of the grid: the view moves by 40 points and the
//     visible tiles are drawn again;
//   - resident memory with the 10,000 Vantles shown (counters);
//   - the same first showing with the website icons of every Vantle in the
//     cache folder: the first paint (placeholders where icons are still being
//     read), and the time until every tile in sight shows its icon.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_shelfwindow --benchmark_min_time=2
#include "bench/benchmain.h"
#include "bench/benchsupport.h"
#include "bench/libraryfixture.h"
#include "core/destinations/destinationparser.h"
#include "core/icons/webiconaddress.h"
#include "core/ports/workspace.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "core/support/clock.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"
#include "platform/windowsystem.h"
#include "ui/icons/iconprovider.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/icons/qtimagedecoder.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

class NoWorkspace : public Workspace {
public:
    bool open(const QUrl &) override { return true; }
    bool open(const QUrl &, const QString &) override { return true; }
    bool launch(const QString &) override { return true; }
    bool openInTerminal(const QUrl &) override { return true; }
    void reveal(const QUrl &) override {}
};

class Composited : public WindowSystem {
public:
    bool isCompositing() const override { return true; }
    void setOnAllDesktops(QWindow &) override {}
    void setInTaskbar(QWindow &, bool) override {}
    bool holdsKeyboardFocus(const QWindow &window) const override
    {
        return QGuiApplication::focusWindow() == &window;
    }
};

// A shelf over an in-memory library of `count` generated Vantles.
struct Shelf {
    MemoryDefaultsStore defaults;
    BenchSupport::NoLoginItems login;
    Preferences preferences{defaults, login};
    InodeBookmarks bookmarks;
    BenchSupport::NoDialogs dialogs;
    SystemClock clock;
    NoWorkspace workspace;
    Composited windows;
    KindSymbolIconSource kindSymbols;
    IconSource &icons;
    DestinationParser parser{bookmarks};
    LibraryStore store;
    ShelfController shelf;

    Shelf(int count, PresentationMode presentation, IconSource *iconSource = nullptr)
        : icons(iconSource ? *iconSource : kindSymbols)
        , store(LibraryStore::Services{preferences, bookmarks, dialogs, clock},
                LibraryStore::Options{}, generatedLibrary(count))
        , shelf((preferences.setPresentation(presentation),
                 ShelfController::Services{store, preferences, workspace, dialogs, icons, windows,
                                           parser}))
    {}
};

void BM_ShowToFirstPaint(benchmark::State &state, PresentationMode presentation)
{
    Shelf s(int(state.range(0)), presentation);
    // The first showing places the window; what is timed is every showing.
    s.shelf.toggleShelf();
    s.shelf.hideShelf();
    // Painting the whole window into an image of its size: what the screen
    // gets, without depending on when the platform asks for it.
    QImage frame(s.shelf.window()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        s.shelf.toggleShelf();
        s.shelf.window()->render(&frame);
        state.PauseTiming();
        s.shelf.hideShelf();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["shown"] = double(s.shelf.content().displayedCount());
}

// The first showing after the program started: the window is placed and
// laid out at its real width for the first time.
void BM_FirstShowToFirstPaint(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Shelf>(int(state.range(0)), PresentationMode::Grid);
        QImage frame(s->shelf.window()->size(), QImage::Format_ARGB32_Premultiplied);
        state.ResumeTiming();
        s->shelf.toggleShelf();
        s->shelf.window()->render(&frame);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}

// A cache folder holding a 64 by 64 icon for every website of the library.
const QString &filledIconCache(int count)
{
    static QTemporaryDir folder;
    static int filled = 0;
    if (filled != count) {
        QImage icon(64, 64, QImage::Format_ARGB32);
        icon.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        icon.save(&buffer, "PNG");
        const QtImageDecoder decoder;
        IconProvider provider(decoder, folder.path());
        QDir().mkpath(folder.path());
        for (const Vantle &vantle : generatedLibrary(count).items) {
            QFile file(provider.diskCache().filePath(vantle.normalizedTarget()));
            if (vantle.kind == VantleKind::Web && file.open(QIODevice::WriteOnly))
                file.write(png);
        }
        filled = count;
    }
    static const QString path = folder.path();
    return path;
}

// From the first showing to its first paint, and then on until every tile
// in sight has been drawn with its icon from the cache folder.
void BM_FirstShowWithCachedIcons(benchmark::State &state, bool untilIconsShown)
{
    const QString &cache = filledIconCache(int(state.range(0)));
    const QtImageDecoder decoder;
    for (auto _ : state) {
        state.PauseTiming();
        auto provider = std::make_unique<IconProvider>(decoder, cache);
        auto s =
            std::make_unique<Shelf>(int(state.range(0)), PresentationMode::Grid, provider.get());
        QImage frame(s->shelf.window()->size(), QImage::Format_ARGB32_Premultiplied);
        int arrived = 0;
        QObject::connect(provider.get(), &IconSource::updated, [&arrived] { ++arrived; });
        state.ResumeTiming();
        s->shelf.toggleShelf();
        s->shelf.window()->render(&frame);
        if (untilIconsShown) {
            provider->diskCache().waitForIdle();
            QCoreApplication::processEvents();
            s->shelf.window()->render(&frame);
        }
        state.PauseTiming();
        state.counters["iconsArrived"] = arrived;
        s.reset();
        provider.reset();
        state.ResumeTiming();
    }
}

void BM_ScrollFrame(benchmark::State &state)
{
    Shelf s(int(state.range(0)), PresentationMode::Grid);
    s.shelf.toggleShelf();
    VantleCollectionView &view = *s.shelf.collection();
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar &bar = *view.verticalScrollBar();
    int step = 40;
    for (auto _ : state) {
        if (bar.value() + step > bar.maximum() || bar.value() + step < 0)
            step = -step;
        bar.setValue(bar.value() + step);
        frame.fill(Qt::transparent);
        view.viewport()->render(&frame);
    }
    state.counters["contentHeight"] = view.layoutGeometry().size.height();
}

void BM_ResidentWithShelfShown(benchmark::State &state)
{
    for (auto _ : state) {
        Shelf s(int(state.range(0)), PresentationMode::Grid);
        s.shelf.toggleShelf();
        s.shelf.window()->grab();
        QCoreApplication::processEvents();
        state.counters["VmRSS_MB"] = double(BenchSupport::statusKilobytes("VmRSS:")) / 1024;
        state.counters["VmHWM_MB"] = double(BenchSupport::statusKilobytes("VmHWM:")) / 1024;
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_ShowToFirstPaint, grid, PresentationMode::Grid)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_ShowToFirstPaint, list, PresentationMode::List)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstShowToFirstPaint)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstShowWithCachedIcons, firstPaint, false)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FirstShowWithCachedIcons, iconsInSight, true)
    ->Arg(10000)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ScrollFrame)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResidentWithShelfShown)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return BenchSupport::run<QApplication>(argc, argv);
}
