// Importing a browser's bookmarks at 10,000: reading a Netscape bookmark file
// (as Firefox exports it, with folders, tags and descriptions) and a
// Chromium `Bookmarks` file, planning the import into a library that already
// holds 10,000 Vantles (a tenth of the bookmarks are saved already), and
// exporting the library.
//
//   build/release/bench/bench_bookmarks --benchmark_min_time=2
//
// BM_ApplyImport: what the UI thread does with the plan: the 9,000 new
// Vantles added to the 10,000 in one change (the file is written by the
// store's worker afterwards).
//
// BM_FloorBatchPlan: the batch import plan alone on the same 10,000
// candidates, what the editor's batch save runs: read BM_PlanImport as a
// multiple of it. BM_FloorUtf8Decode: decoding the file's bytes, the least a
// reader of it does: read BM_ReadNetscape as a multiple of it.
#include "bench/benchmain.h"
#include "core/bookmarks/bookmarkimportplan.h"
#include "core/bookmarks/chromiumbookmarkreader.h"
#include "core/bookmarks/netscapebookmarkreader.h"
#include "core/bookmarks/netscapebookmarkwriter.h"
#include "core/destinations/batchimportplan.h"
#include "core/model/vantlelibrary.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// Used by library() and BM_FloorBatchPlan. The two file builders spell out 100 folders of 100
// instead, so a new value here has to be matched there, or the batch plan and the import plan no
// longer work on the same number of candidates.
constexpr int bookmarkCount = 10000;

// The id keeps the addresses distinct while the hosts repeat: 0 and 997 both give site0.example,
// with id=0 and id=997. The files, the saved library and the batch all take their addresses from
// here, which is what makes a saved Vantle and a bookmark match.
QString address(int i)
{
    return QStringLiteral("https://site%1.example/path/page?id=%2").arg(i % 997).arg(i);
}

// 10,000 bookmarks in 100 folders two levels deep, every fifth with tags and
// a description, a separator every 50.
QByteArray netscapeFile()
{
    QString html = QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-"
                                  "Type\" CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks"
                                  "</TITLE>\n<H1>Bookmarks Menu</H1>\n<DL><p>\n");
    for (int folder = 0; folder < 100; ++folder) {
        // One arg() call replaces every occurrence of the lowest marker, so both folder names get
        // the number.
        html += QStringLiteral("    <DT><H3 ADD_DATE=\"1700000000\">Area %1</H3>\n    <DL><p>\n"
                               "        <DT><H3>Topic &amp; %1</H3>\n        <DL><p>\n")
                    .arg(folder);
        for (int i = folder * 100; i < folder * 100 + 100; ++i) {
            // The two-string arg() fills %1 and %2 in one pass, which leaves %3 for the number.
            // Passing the number first would put it into HREF.
            html += QStringLiteral("            <DT><A HREF=\"%1\" ADD_DATE=\"1700000000\"%2>Page "
                                   "%3 &lt;title&gt;</A>\n")
                        .arg(address(i),
                             i % 5 == 0 ? QStringLiteral(" TAGS=\"alpha,beta\"") : QString())
                        .arg(i);
            if (i % 5 == 0)
                html += QStringLiteral("            <DD>A note about page %1\n").arg(i);
            // Two separators fall in each folder, at its first and its 51st bookmark. Multiples of
            // 50 are multiples of 5 too, so each separator follows a description.
            if (i % 50 == 0)
                html += QStringLiteral("            <HR>\n");
        }
        // Closes the two lists this folder opened. The list opened in the header stays open until
        // the end of the file.
        html += QStringLiteral("        </DL><p>\n    </DL><p>\n");
    }
    return (html + QStringLiteral("</DL>\n")).toUtf8();
}

// The same 10,000 addresses and page names as JSON, but with one level of folders below the bar
// and without tags, descriptions or separators.
QByteArray chromiumFile()
{
    QJsonArray folders;
    for (int folder = 0; folder < 100; ++folder) {
        QJsonArray children;
        for (int i = folder * 100; i < folder * 100 + 100; ++i)
            children.append(
                QJsonObject{{QStringLiteral("type"), QStringLiteral("url")},
                            {QStringLiteral("name"), QStringLiteral("Page %1").arg(i)},
                            {QStringLiteral("url"), address(i)},
                            {QStringLiteral("date_added"), QStringLiteral("13342005559634747")}});
        // Qt's JSON types hold values, so the children have to be complete before they go into
        // their folder: a later append would not reach the copy stored here.
        folders.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("folder")},
                                   {QStringLiteral("name"), QStringLiteral("Area %1").arg(folder)},
                                   {QStringLiteral("children"), children}});
    }
    const QJsonObject bar{{QStringLiteral("type"), QStringLiteral("folder")},
                          {QStringLiteral("name"), QStringLiteral("Bookmarks bar")},
                          {QStringLiteral("children"), folders}};
    return QJsonDocument(QJsonObject{{QStringLiteral("roots"),
                                      QJsonObject{{QStringLiteral("bookmark_bar"), bar}}}})
        .toJson(QJsonDocument::Compact);
}

// 10,000 saved Vantles; every tenth bookmark's address among them.
QList<Vantle> library()
{
    QList<Vantle> items;
    for (int i = 0; i < bookmarkCount; ++i)
        items.append(Vantle{
            .name = QStringLiteral("Saved %1").arg(i),
            .target = i % 10 == 0 ? address(i) : QStringLiteral("https://saved%1.example/").arg(i),
            .kind = VantleKind::Web,
            .tags = {QStringLiteral("Saved")}});
    return items;
}

void BM_ReadNetscape(benchmark::State &state)
{
    const QByteArray bytes = netscapeFile();
    for (auto _ : state) {
        // The decoding stays inside the timed loop, so BM_FloorUtf8Decode is a true part of this
        // time.
        const Result<BookmarkHaul> haul = NetscapeBookmarkReader::read(QString::fromUtf8(bytes));
        benchmark::DoNotOptimize(haul.ok());
    }
    state.counters["file_MB"] = double(bytes.size()) / 1e6;
}
// The macro registers the benchmark during static initialization, which is why main() names none
// of them.
BENCHMARK(BM_ReadNetscape)->Unit(benchmark::kMillisecond);

void BM_FloorUtf8Decode(benchmark::State &state)
{
    const QByteArray bytes = netscapeFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromUtf8(bytes).size());
}
BENCHMARK(BM_FloorUtf8Decode)->Unit(benchmark::kMillisecond);

void BM_ReadChromium(benchmark::State &state)
{
    const QByteArray bytes = chromiumFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(ChromiumBookmarkReader::read(bytes).ok());
}
BENCHMARK(BM_ReadChromium)->Unit(benchmark::kMillisecond);

void BM_PlanImport(benchmark::State &state)
{
    // Reading is done before the loop, so only planning is timed. The haul is kept by value
    // because the Result it comes from ends with this statement.
    const BookmarkHaul haul =
        NetscapeBookmarkReader::read(QString::fromUtf8(netscapeFile())).value();
    const QList<Vantle> saved = library();
    // One fixed time gives every pass the same input and keeps the clock call out of the
    // measurement.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto _ : state) {
        const BookmarkImportPlan plan =
            BookmarkImportPlan::make(haul, saved, {}, BookmarkImportPlan::Existing::Skip, now);
        benchmark::DoNotOptimize(plan.additions.size());
    }
}
BENCHMARK(BM_PlanImport)->Unit(benchmark::kMillisecond);

void BM_ApplyImport(benchmark::State &state)
{
    const BookmarkHaul haul =
        NetscapeBookmarkReader::read(QString::fromUtf8(netscapeFile())).value();
    const QList<Vantle> saved = library();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const BookmarkImportPlan plan =
        BookmarkImportPlan::make(haul, saved, {}, BookmarkImportPlan::Existing::Skip, now);
    for (auto _ : state) {
        state.PauseTiming();
        VantleLibrary target;
        target.items = saved;
        // The assignment above only shares the storage of `saved`. Without the detach, the first
        // change inside takeImport would copy the 10,000 Vantles on the clock.
        target.items.detach();
        state.ResumeTiming();
        benchmark::DoNotOptimize(target.takeImport(plan.additions, plan.updates, now));
        state.PauseTiming();
        // Frees the filled library while the timer is stopped. Left to the end of the scope, its
        // destruction would come after ResumeTiming and be counted.
        target = VantleLibrary();
        state.ResumeTiming();
    }
    // Shows whether the plan had the expected 9,000 additions; another number means the generated
    // data no longer overlap by a tenth.
    state.counters["added"] = double(plan.additions.size());
}
BENCHMARK(BM_ApplyImport)->Unit(benchmark::kMillisecond);

void BM_FloorBatchPlan(benchmark::State &state)
{
    QList<VantleCandidate> batch;
    for (int i = 0; i < bookmarkCount; ++i)
        batch.append({address(i), QStringLiteral("Page %1").arg(i), VantleKind::Web, std::nullopt});
    const QList<Vantle> saved = library();
    for (auto _ : state) {
        // The callback answers Skip each time it is asked, the counterpart of Existing::Skip in
        // BM_PlanImport, so both plans settle duplicates the same way.
        const auto plan = BatchImportPlan::resolve(
            batch, saved, [](const VantleCandidate &, const std::optional<Vantle> &) {
                return BatchImportPlan::Decision::Skip;
            });
        benchmark::DoNotOptimize(plan->additions.size());
    }
}
BENCHMARK(BM_FloorBatchPlan)->Unit(benchmark::kMillisecond);

void BM_Export(benchmark::State &state)
{
    const BookmarkHaul haul =
        NetscapeBookmarkReader::read(QString::fromUtf8(netscapeFile())).value();
    // Planned against an empty library, so no bookmark counts as saved already and the export
    // covers all 10,000 rather than 9,000.
    const QList<Vantle> vantles =
        BookmarkImportPlan::make(haul, {}, {}, BookmarkImportPlan::Existing::Skip,
                                 QDateTime::currentDateTimeUtc())
            .additions;
    for (auto _ : state)
        benchmark::DoNotOptimize(NetscapeBookmarkWriter::write(vantles).size());
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A QCoreApplication is enough, as nothing measured here makes a window or a widget.
    return BenchSupport::run<QCoreApplication>(argc, argv);
}
