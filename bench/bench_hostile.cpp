// Libraries shaped to stall the window, against the least work their
// operation needs, on the same data: read each as a multiple of its floor.
//
//   QT_QPA_PLATFORM=offscreen build/release/bench/bench_hostile --benchmark_min_time=2
//
// BM_QuickAdd: 20,000 addresses handed to the program at once (a drop with
// Alt, a second start with many files) into a library of 10,000: parsing
// them, the check for duplicates, the add and the one notification, all on
// the thread of the window. BM_FloorAdd: the store's add of the same
// candidates alone.
//
// BM_SidebarTags: the sidebar's rows for a library of 100,000 distinct
// tags, built again after a change of its tags; BM_SidebarAfterOpen, after a
// change of anything else (an open). BM_FloorSortTags: sorting those tags
// with the collator, as the sidebar orders them.
//
// BM_SidebarDeepTag: the rows for one tag 20,000 levels deep (a 120 KB
// text). BM_FloorSplitTag: splitting that tag into its levels.
//
// BM_FilterLongName: one keystroke's filter over 10,000 Vantles, one of
// them named with 10 MB; BM_FloorFilter: the same without the long name.
#include "app/companions.h"
#include "app/incomingrouter.h"
#include "bench/benchmain.h"
#include "bench/libraryfixture.h"
#include "bench/storefixture.h"
#include "core/destinations/destinationparser.h"
#include "core/model/tagpath.h"
#include "core/shelf/searchindex.h"
#include "core/shelf/shelfoptions.h"
#include "core/shelf/sidebarmodel.h"
#include "core/support/naturalorder.h"

#include <QApplication>
#include <QUrl>

#include <benchmark/benchmark.h>

namespace {

class CountingCompanions : public Companions {
public:
    void beginAdd(const QList<VantleCandidate> &, QWidget *) override { ++editors; }
    void beginEdit(const Vantle &, QWidget *) override {}
    void chooseIcon(const Vantle &, QWidget *) override {}
    void notifyAdded(const QList<Vantle> &) override { ++notifications; }
    void captureBrowserTab(std::function<void(const Result<VantleCandidate> &)>) override {}
    void showSettings(QWidget *) override {}
    void showHelp(QWidget *) override {}
    int editors = 0;
    int notifications = 0;
};

QList<QUrl> addresses(int count)
{
    QList<QUrl> urls;
    for (int i = 0; i < count; ++i)
        urls << QUrl(u"https://added%1.example/page"_s.arg(i));
    return urls;
}

void BM_QuickAdd(benchmark::State &state)
{
    const QList<QUrl> urls = addresses(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<StoreFixture>(10000);
        DestinationParser parser(store->bookmarks);
        CountingCompanions companions;
        IncomingRouter router(*store->store, store->dialogs, parser, companions);
        state.ResumeTiming();
        router.openURLs(urls, true);
        state.PauseTiming();
        if (companions.notifications != 1 || companions.editors != 0)
            state.SkipWithError("not one quick add");
        store.reset();
        state.ResumeTiming();
    }
}

void BM_FloorAdd(benchmark::State &state)
{
    const QList<QUrl> urls = addresses(int(state.range(0)));
    QList<VantleCandidate> candidates;
    for (const QUrl &url : urls)
        candidates << VantleCandidate{url.toString(), url.host(), VantleKind::Web, std::nullopt};
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<StoreFixture>(10000);
        state.ResumeTiming();
        store->store->add(candidates, {}, QString(), std::nullopt, false);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
}

QList<Vantle> taggedLibrary(int tags)
{
    QList<Vantle> items;
    for (int i = 0; i < tags; ++i)
        items << Vantle{.name = u"v%1"_s.arg(i),
                        .target = u"https://v%1.example"_s.arg(i),
                        .kind = VantleKind::Web,
                        .tags = {u"Area %1/Topic %2"_s.arg(i % 100).arg(i)}};
    return items;
}

// Rebuilds the sidebar for a library and `changed` in turn.
void sidebarRebuilds(benchmark::State &state, const QList<Vantle> &items,
                     const QList<Vantle> &changed)
{
    const ShelfOptions options;
    SidebarModel model;
    model.setItems(items);
    model.rebuild(options);
    bool other = false;
    for (auto _ : state) {
        model.setItems((other = !other) ? changed : items);
        model.rebuild(options);
        benchmark::DoNotOptimize(model.entries().size());
    }
}

void BM_SidebarTags(benchmark::State &state)
{
    // Two libraries whose tags differ by one: every rebuild makes the tree.
    const QList<Vantle> items = taggedLibrary(int(state.range(0)));
    QList<Vantle> retagged = items;
    retagged[0].tags = {u"Renamed"_s};
    sidebarRebuilds(state, items, retagged);
}

void BM_SidebarAfterOpen(benchmark::State &state)
{
    // An open changes the library but none of its tags.
    const QList<Vantle> items = taggedLibrary(int(state.range(0)));
    QList<Vantle> opened = items;
    opened[0].openCount = 1;
    sidebarRebuilds(state, items, opened);
}

void BM_FloorSortTags(benchmark::State &state)
{
    const QList<Vantle> items = taggedLibrary(int(state.range(0)));
    for (auto _ : state) {
        QStringList tags;
        tags.reserve(items.size());
        for (const Vantle &vantle : items)
            tags << vantle.tags.first();
        std::sort(tags.begin(), tags.end(), NaturalOrder::less);
        benchmark::DoNotOptimize(tags.size());
    }
}

QString deepTag(int depth, const QString &top = u"top"_s)
{
    QStringList levels{top};
    for (int i = 1; i < depth; ++i)
        levels << u"level%1"_s.arg(i);
    return levels.join(u'/');
}

void BM_SidebarDeepTag(benchmark::State &state)
{
    // Two libraries whose deep tags differ at the top: every rebuild makes the tree.
    QList<Vantle> items[2];
    for (int i = 0; i < 2; ++i)
        items[i] = {Vantle{.name = u"deep"_s,
                           .target = u"https://deep.example"_s,
                           .kind = VantleKind::Web,
                           .tags = {deepTag(int(state.range(0)), u"top%1"_s.arg(i))}}};
    sidebarRebuilds(state, items[0], items[1]);
}

void BM_FloorSplitTag(benchmark::State &state)
{
    const QString tag = deepTag(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(TagPath::levels(tag).size());
}

void filter(benchmark::State &state, bool longName)
{
    VantleLibrary library = generatedLibrary(10000);
    if (longName)
        library.items[5000].name = QString(10 << 20, u'n');
    SearchIndex index;
    index.build(library.items);
    const std::string query = SearchIndex::query(u"weekly"_s);
    for (auto _ : state) {
        qsizetype matches = 0;
        for (qsizetype i = 0; i < library.items.size(); ++i)
            matches += index.matches(i, query) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
}

void BM_FilterLongName(benchmark::State &state)
{
    filter(state, true);
}

void BM_FloorFilter(benchmark::State &state)
{
    filter(state, false);
}

} // namespace

BENCHMARK(BM_QuickAdd)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FloorAdd)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SidebarTags)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidebarAfterOpen)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorSortTags)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SidebarDeepTag)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorSplitTag)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterLongName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloorFilter)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return BenchSupport::run<QApplication>(argc, argv);
}
