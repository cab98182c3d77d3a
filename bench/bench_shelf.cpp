// One keystroke on the shelf: the filter text changes, the shown Vantles are
// computed again, and the geometry of the result is laid out with a real
// font, at 1,000, 10,000 and 100,000 items, in the grid and the list.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_shelf --benchmark_min_time=2
//
// The query alternates between a one-letter and a two-letter text, as typing
// and deleting would, so every run filters the whole library.
#include "bench/benchmain.h"
#include "bench/benchsupport.h"
#include "bench/libraryfixture.h"
#include "core/shelf/shelfcontent.h"
#include "core/shelf/shelfgeometry.h"
#include "ui/shelf/qtfontmetrics.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// The shelf's label font: 12 points, no kerning (see QtFontMetrics).
QFont labelFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    return QtFontMetrics::labelFont(font);
}

void keystroke(benchmark::State &state, PresentationMode presentation, const QString &first,
               const QString &second)
{
    ShelfContent content;
    content.setOptions({.presentation = presentation});
    content.setItems(generatedLibrary(int(state.range(0))).items);
    const QFont font = labelFont();
    const QtFontMetrics metrics(font);
    QFont headerFont = font;
    headerFont.setWeight(QFont::Medium);
    const QtFontMetrics headerMetrics(headerFont);

    const QString fontKey = font.toString();
    // The first layout after a library change wraps every name once; the
    // keystrokes measured here come after it.
    const ShelfGeometry::Input input{.width = 860,
                                     .compact = presentation == PresentationMode::List};
    content.rebuildItems(QString());
    content.layout(input, metrics, headerMetrics, fontKey);
    bool flip = false;
    qsizetype shown = 0;
    for (auto _ : state) {
        content.rebuildItems((flip = !flip) ? first : second);
        const ShelfGeometry geometry = content.layout(input, metrics, headerMetrics, fontKey);
        shown = content.displayedCount();
        benchmark::DoNotOptimize(geometry);
    }
    state.counters["shown"] = double(shown);
}

void BM_KeystrokeGrid(benchmark::State &state)
{
    keystroke(state, PresentationMode::Grid, QStringLiteral("r"), QStringLiteral("re"));
}

void BM_KeystrokeList(benchmark::State &state)
{
    keystroke(state, PresentationMode::List, QStringLiteral("r"), QStringLiteral("re"));
}

// A selective query: what a user types to find one item.
void BM_KeystrokeGridSelective(benchmark::State &state)
{
    keystroke(state, PresentationMode::Grid, QStringLiteral("kernel weekly"),
              QStringLiteral("kernel weekl"));
}

} // namespace

// The first layout of a library, every name wrapped (nothing cached).
void BM_FirstGridLayout(benchmark::State &state)
{
    ShelfContent content;
    content.setItems(generatedLibrary(int(state.range(0))).items);
    content.rebuildItems(QString());
    const QtFontMetrics metrics(labelFont());
    // Without remembered line counts every name is wrapped, as on the first layout.
    for (auto _ : state) {
        benchmark::DoNotOptimize(ShelfGeometry::compute(
            {.sections = content.sections(), .width = 860}, metrics, metrics));
    }
}

BENCHMARK(BM_KeystrokeGrid)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KeystrokeList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstGridLayout)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KeystrokeGridSelective)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return BenchSupport::run<QGuiApplication>(argc, argv);
}
