/*
 * Checks the model behind the shelf: sidebar rows, filtering and text search, sections, keyboard
 * movement, the Return command and the cached layout. Each test builds a Fixture, sets
 * preferences, hands over items and then asks for a rebuild before reading results. Preference
 * changes reach the content through a signal, but the displayed items are read only after
 * rebuildItems has run. Expected values are mostly plain names in display order; the last two
 * tests instead compare against VantleGroup::byTags and ShelfGeometry::compute as references.
 */
#include "core/shelf/shelfcontent.h"
#include "core/shelf/shelfgeometry.h"
#include "core/store/preferences.h"
#include "fakes/fakepreferences.h"
#include "fakes/fixedfontmetrics.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The content follows the preferences as the shelf makes it follow them.
struct Fixture : FakePreferences {
    ShelfContent content;

    // The options are copied once up front, because the connection only carries changes made after
    // it. The lambda holds this, so a Fixture must stay where it was built.
    Fixture()
    {
        content.setOptions(ShelfOptions::from(preferences));
        QObject::connect(&preferences, &Preferences::changed,
                         [this] { content.setOptions(ShelfOptions::from(preferences)); });
    }
    // Both preferences are read at the moment of the call, so a test must set them first.
    void applyStartupView()
    {
        content.applyStartupView(preferences.startupView(), preferences.lastFilter());
    }

    // Sets the filter, rebuilds with the query and returns the names in flat display order,
    // running across section borders. It changes the content, so sections and groups read
    // afterwards belong to this filter and query.
    QStringList shown(const QString &filter, const QString &text = QString())
    {
        content.setCurrentFilter(filter);
        content.rebuildItems(text);
        QStringList names;
        for (qsizetype i = 0; i < content.displayedCount(); ++i)
            names << content.displayedVantle(i).name;
        return names;
    }
    // Reads the groups of the last rebuild; it does not rebuild by itself. A section without a
    // title contributes an empty string.
    QStringList sectionTitles() const
    {
        QStringList titles;
        for (const VantleGroup &g : content.groups())
            titles << g.title;
        return titles;
    }
};

Vantle make(const QString &name, VantleKind kind = VantleKind::Web, QStringList tags = {})
{
    return Vantle{.name = name,
                  .target = u"https://example.com/"_s + name,
                  .kind = kind,
                  .tags = std::move(tags)};
}

// One item of each of six kinds, with names in mixed case so that a case-sensitive sort would give
// another order. The tags Work, Work/Clients and Workshop tell a real child from a mere common
// prefix. Several tests list these names literally, so a change here alters their expected rows.
QList<Vantle> mixedLibrary()
{
    Vantle fav = make(u"Zeta"_s, VantleKind::Folder, {u"Work"_s});
    fav.favorite = true;
    Vantle notFav = make(u"beta"_s, VantleKind::Email, {u"Workshop"_s});
    // An explicit false, as opposed to the items where favorite is never set; neither may count as
    // a favourite.
    notFav.favorite = false;
    return {make(u"alpha"_s, VantleKind::Web, {u"Work/Clients"_s}),
            fav,
            notFav,
            make(u"Gamma"_s, VantleKind::App),
            make(u"delta"_s, VantleKind::Unknown),
            make(u"Epsilon"_s, VantleKind::File)};
}

} // namespace

class TestShelfContent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sidebar_data();
    void sidebar();
    void filters_data();
    void filters();
    void textTest_data();
    void textTest();
    void recent();
    void sections_data();
    void sections();
    void chooseAndStartup();
    void keyboardInAList();
    void keyboardAgainstTheGrid_data();
    void keyboardAgainstTheGrid();
    void returnCommand_data();
    void returnCommand();
    void selectionToOpen();
    void listKeepsTheArrangementForEqualNames();
    void tagSectionsMatchTheGroupingByTags();
    void cachedLayoutEqualsTheGeometryOfTheSections_data();
    void cachedLayoutEqualsTheGeometryOfTheSections();
};

void TestShelfContent::sidebar_data()
{
    QTest::addColumn<QList<QStringList>>("tags");
    QTest::addColumn<bool>("showTypes");
    QTest::addColumn<bool>("showTags");
    QTest::addColumn<QStringList>("rows"); // "id:indent:title" after the four views

    // No item carries the tag "a" itself; its row exists because a/x needs a parent.
    QTest::newRow("tags b and a/x")
        << QList<QStringList>{{u"b"_s}, {u"a/x"_s}} << false << true
        << QStringList{u"tag-divider:0:"_s, u"tag:a:0:a"_s, u"tag:a/x:1:x"_s, u"tag:b:0:b"_s};
    QTest::newRow("Work/Research alone")
        << QList<QStringList>{{u"Work/Research"_s}} << false << true
        << QStringList{u"tag-divider:0:"_s, u"tag:Work:0:Work"_s,
                       u"tag:Work/Research:1:Research"_s};
    QTest::newRow("no tags, no divider")
        << QList<QStringList>{{}} << false << true << QStringList{};
    QTest::newRow("tags hidden") << QList<QStringList>{{u"b"_s}} << false << false << QStringList{};
    // All five type rows appear although the only item is a Web one, so they do not depend on the
    // library's contents.
    QTest::newRow("types shown") << QList<QStringList>{{}} << true << true
                                 << QStringList{u"type:web:0:Websites"_s,
                                                u"type:folder:0:Folders"_s, u"type:file:0:Files"_s,
                                                u"type:email:0:Emails"_s,
                                                u"type:app:0:App Links"_s};
    // Equal in natural order: by their characters, whatever the hash order.
    QTest::newRow("a and A") << QList<QStringList>{{u"a"_s}, {u"A"_s}} << false << true
                             << QStringList{u"tag-divider:0:"_s, u"tag:A:0:A"_s, u"tag:a:0:a"_s};
    // The empty segment between the slashes gets no row, and the ids use the cleaned path. v9
    // precedes v10 by number, and both precede Work by letter.
    QTest::newRow("doubled slash and natural order")
        << QList<QStringList>{{u"Work//Research"_s}, {u"v10"_s}, {u"v9"_s}} << false << true
        << QStringList{u"tag-divider:0:"_s, u"tag:v9:0:v9"_s, u"tag:v10:0:v10"_s,
                       u"tag:Work:0:Work"_s, u"tag:Work/Research:1:Research"_s};
}

void TestShelfContent::sidebar()
{
    QFETCH(QList<QStringList>, tags);
    QFETCH(bool, showTypes);
    QFETCH(bool, showTags);
    QFETCH(QStringList, rows);
    // Under hash seeds of their own: an order that followed the sets' would
    // change from one to another.
    for (int seed = 0; seed < 16; ++seed) {
        // The reset has to come before the Fixture is built, since a QHash keeps the seed it was
        // created with.
        QHashSeed::resetRandomGlobalSeed();
        Fixture f;
        f.preferences.setShowTypeFilters(showTypes);
        f.preferences.setShowTags(showTags);
        QList<Vantle> items;
        for (const QStringList &t : tags)
            items << make(u"v"_s, VantleKind::Web, t);
        f.content.setItems(items);
        f.content.rebuildSidebar();
        const QList<SidebarEntry> &entries = f.content.sidebarEntries();
        QCOMPARE(entries.first().id, u"all"_s);
        QStringList actual;
        // The four fixed view rows are skipped. sliced(4) requires at least four entries, which
        // those rows supply even in a library without tags.
        for (const SidebarEntry &e : entries.sliced(4))
            actual << e.id + u':' + QString::number(e.indent) + u':' + e.title;
        QCOMPARE(actual, rows);
    }
}

void TestShelfContent::filters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown"); // list presentation: alphabetical, no sections

    QTest::newRow("all") << u"all"_s << QStringList{u"alpha"_s,   u"beta"_s,  u"delta"_s,
                                                    u"Epsilon"_s, u"Gamma"_s, u"Zeta"_s};
    // beta has favorite set to false and the others have it unset, so only Zeta remains.
    QTest::newRow("favorites: only a present true") << u"favorites"_s << QStringList{u"Zeta"_s};
    QTest::newRow("untagged") << u"untagged"_s << QStringList{u"delta"_s, u"Epsilon"_s, u"Gamma"_s};
    QTest::newRow("type:email") << u"type:email"_s << QStringList{u"beta"_s};
    // This filter works even though the sidebar offers no row for unknown types.
    QTest::newRow("type:unknown") << u"type:unknown"_s << QStringList{u"delta"_s};
    // alpha is admitted through its child tag Work/Clients, while beta's Workshop only begins with
    // the same letters.
    QTest::newRow("tag Work admits Work/Clients, not Workshop")
        << u"tag:Work"_s << QStringList{u"alpha"_s, u"Zeta"_s};
    // A "tag:" filter without any matching item gives an empty list; it does not fall back to
    // everything as the unrecognised word in the next row does.
    QTest::newRow("vanished tag shows nothing") << u"tag:Gone"_s << QStringList{};
    QTest::newRow("unknown filter admits all")
        << u"whatever"_s
        << QStringList{u"alpha"_s, u"beta"_s, u"delta"_s, u"Epsilon"_s, u"Gamma"_s, u"Zeta"_s};
}

void TestShelfContent::filters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    Fixture f;
    f.preferences.setPresentation(PresentationMode::List);
    // Set to Type on purpose: the list presentation must still come out alphabetical and without
    // sections.
    f.preferences.setArrangement(ArrangementMode::Type);
    f.content.setItems(mixedLibrary());
    QCOMPARE(f.shown(filter), shown);
    QVERIFY(f.content.groups().isEmpty());
}

void TestShelfContent::textTest_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("spaces only is empty")
        << u"   "_s << QStringList{u"Café Noir"_s, u"Report"_s, u"Über"_s};
    QTest::newRow("case-insensitive name") << u"REPORT"_s << QStringList{u"Report"_s};
    // Only Report has this host; the other items point to example.com.
    QTest::newRow("target") << u"files.example"_s << QStringList{u"Report"_s};
    // The item's tags are "work" and "Research", so the query matches only across the joint
    // between the two, and without regard to case.
    QTest::newRow("tags joined with a space") << u"work research"_s << QStringList{u"Report"_s};
    QTest::newRow("notes") << u"quarterly"_s << QStringList{u"Report"_s};
    // The query holds a plain e followed by a combining acute accent, while the name holds the
    // single character é. They match only if both are brought to one normal form.
    QTest::newRow("decomposed query matches composed name")
        << u"cafe\u0301"_s << QStringList{u"Café Noir"_s};
    // Normalising must not strip accents: e and é stay different letters.
    QTest::newRow("diacritics are significant") << u"cafe noir"_s << QStringList{};
    // Lower-casing limited to ASCII would leave Ü unchanged and miss the name.
    QTest::newRow("Unicode lower-casing") << u"ÜBER"_s << QStringList{u"Über"_s};
    QTest::newRow("trimmed") << u"  noir \n"_s << QStringList{u"Café Noir"_s};
}

void TestShelfContent::textTest()
{
    QFETCH(QString, query);
    QFETCH(QStringList, shown);
    Fixture f;
    f.preferences.setPresentation(PresentationMode::List);
    Vantle report = make(u"Report"_s, VantleKind::File, {u"work"_s, u"Research"_s});
    report.target = u"https://files.example/r.pdf"_s;
    report.notes = u"Quarterly numbers"_s;
    f.content.setItems({report, make(u"Café Noir"_s), make(u"Über"_s)});
    QCOMPARE(f.shown(u"all"_s, query), shown);
    // A blank query shows all three items yet is no match, hence the second condition. For "   "
    // the list has three names but hasLocalMatch must be false.
    QCOMPARE(f.content.hasLocalMatch(query), !shown.isEmpty() && !query.trimmed().isEmpty());
}

void TestShelfContent::recent()
{
    Fixture f;
    f.preferences.setPresentation(PresentationMode::List);
    QList<Vantle> items;
    // Two-digit padding makes the names sort in library order, so "item 03" stands before "item
    // 10".
    for (int i = 0; i < 20; ++i)
        items << make(u"item %1"_s.arg(i, 2, 10, QLatin1Char('0')));
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1714557600, Qt::UTC);
    items[15].lastOpenedAt = base.addSecs(10);
    items[3].lastOpenedAt = base.addSecs(30);
    items[9].lastOpenedAt = base.addSecs(20);
    f.content.setItems(items);
    // The opened items come first, newest first: 03 (+30 s), 09 (+20 s), 15 (+10 s). Never-opened
    // items then fill up the default size of eight in library order, without repeating 03. The
    // list presentation does not re-sort this filter by name.
    QCOMPARE(f.shown(u"recent"_s),
             (QStringList{u"item 03"_s, u"item 09"_s, u"item 15"_s, u"item 00"_s, u"item 01"_s,
                          u"item 02"_s, u"item 04"_s, u"item 05"_s}));
    // A negative size acts like zero and shows nothing.
    f.preferences.setRecentSize(-2);
    QCOMPARE(f.shown(u"recent"_s), QStringList{});
    // Grid: still no sections.
    f.preferences.setRecentSize(2);
    f.preferences.setPresentation(PresentationMode::Grid);
    QCOMPARE(f.shown(u"recent"_s), (QStringList{u"item 03"_s, u"item 09"_s}));
    QVERIFY(f.content.groups().isEmpty());
}

void TestShelfContent::sections_data()
{
    QTest::addColumn<PresentationMode>("presentation");
    QTest::addColumn<ArrangementMode>("arrangement");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("allFavorites");
    QTest::addColumn<QStringList>("sections");
    QTest::addColumn<QStringList>("shown");

    const auto grid = PresentationMode::Grid;
    // Zeta moves into Favorites and is not repeated in the second section, whose title is empty.
    QTest::newRow("grid, all, A-Z: favourites then an untitled section")
        << grid << ArrangementMode::Alphabetical << u"all"_s << false
        << QStringList{u"Favorites"_s, QString()}
        << QStringList{u"Zeta"_s, u"alpha"_s, u"beta"_s, u"delta"_s, u"Epsilon"_s, u"Gamma"_s};
    QTest::newRow("grid, tag filter, A-Z: no favourites section")
        << grid << ArrangementMode::Alphabetical << u"tag:Work"_s << false << QStringList{}
        << QStringList{u"alpha"_s, u"Zeta"_s};
    // When every item is a favourite, no empty second section is left over.
    QTest::newRow("grid, all favourites: one section")
        << grid << ArrangementMode::Alphabetical << u"all"_s << true << QStringList{u"Favorites"_s}
        << QStringList{u"alpha"_s, u"beta"_s, u"delta"_s, u"Epsilon"_s, u"Gamma"_s, u"Zeta"_s};
    // One flat run ordered by kind: App, Email, File, Folder, Unknown, Web. The favorites filter
    // gets no Favorites section of its own.
    QTest::newRow("grid, favorites, type: no sections, raw-value order")
        << grid << ArrangementMode::Type << u"favorites"_s << true << QStringList{}
        << QStringList{u"Gamma"_s, u"beta"_s, u"Epsilon"_s, u"Zeta"_s, u"delta"_s, u"alpha"_s};
    // The filter leaves only the untagged items. The kind sections have their own order, with
    // Files before App Links, unlike the flat order by kind in the row above. Items of unknown
    // kind go under "Links".
    QTest::newRow("grid, type filter, type arrangement: kind sections")
        << grid << ArrangementMode::Type << u"untagged"_s << false
        << QStringList{u"Files"_s, u"App Links"_s, u"Links"_s}
        << QStringList{u"Epsilon"_s, u"Gamma"_s, u"delta"_s};
    // Zeta is the only item tagged Work and already sits in Favorites, so no Work section appears.
    // The remaining items keep full tag texts as titles, with Untagged last.
    QTest::newRow("grid, all, tags: favourites, then tag groups")
        << grid << ArrangementMode::Tags << u"all"_s << false
        << QStringList{u"Favorites"_s, u"Work/Clients"_s, u"Workshop"_s, u"Untagged"_s}
        << QStringList{u"Zeta"_s, u"alpha"_s, u"beta"_s, u"delta"_s, u"Epsilon"_s, u"Gamma"_s};
    QTest::newRow("grid, all, manual order") << grid << ArrangementMode::Manual << u"type:web"_s
                                             << false << QStringList{} << QStringList{u"alpha"_s};
    QTest::newRow("list, type arrangement: alphabetical, no sections")
        << PresentationMode::List << ArrangementMode::Type << u"all"_s << false << QStringList{}
        << QStringList{u"alpha"_s, u"beta"_s, u"delta"_s, u"Epsilon"_s, u"Gamma"_s, u"Zeta"_s};
}

void TestShelfContent::sections()
{
    QFETCH(PresentationMode, presentation);
    QFETCH(ArrangementMode, arrangement);
    QFETCH(QString, filter);
    QFETCH(bool, allFavorites);
    QFETCH(QStringList, sections);
    QFETCH(QStringList, shown);
    Fixture f;
    f.preferences.setPresentation(presentation);
    f.preferences.setArrangement(arrangement);
    QList<Vantle> items = mixedLibrary();
    if (allFavorites) {
        for (Vantle &v : items)
            v.favorite = true;
    }
    f.content.setItems(items);
    // This call must come first, because it performs the rebuild whose groups and sections are
    // read below.
    QCOMPARE(f.shown(filter), shown);
    QCOMPARE(f.sectionTitles(), sections);
    // The sections hold exactly what is shown.
    qsizetype total = 0;
    // This also holds in the rows without groups: groups() is empty there, but sections() must
    // still carry every displayed name, since the layout is computed from it.
    for (const ShelfSection &section : f.content.sections())
        total += section.names.size();
    QCOMPARE(total, shown.size());
}

void TestShelfContent::chooseAndStartup()
{
    Fixture f;
    f.content.setItems({make(u"a"_s, VantleKind::Web, {u"Work"_s})});
    f.content.rebuildSidebar();
    // Looks the divider up by value, so the test does not depend on how many rows stand above it.
    // The item's only tag follows directly as the next row.
    const qsizetype divider = f.content.sidebarEntries().indexOf(SidebarEntry::tagDivider());
    // The divider can't be chosen; the refusal is reported as false.
    QVERIFY(!f.content.chooseSidebarEntry(divider));
    QVERIFY(f.content.chooseSidebarEntry(divider + 1));
    QCOMPARE(f.content.currentFilter(), u"tag:Work"_s);
    QCOMPARE(f.content.selectedSidebarRow(), std::optional<qsizetype>(divider + 1));

    // Storing a last filter does not make startup use it: with the default startup view the filter
    // returns to "all". The stored value is kept and takes effect only once the view is Last.
    f.preferences.setLastFilter(f.content.currentFilter());
    f.applyStartupView();
    QCOMPARE(f.content.currentFilter(), u"all"_s);
    f.preferences.setStartupView(StartupView::Recent);
    f.applyStartupView();
    QCOMPARE(f.content.currentFilter(), u"recent"_s);
    f.preferences.setStartupView(StartupView::Last);
    f.applyStartupView();
    QCOMPARE(f.content.currentFilter(), u"tag:Work"_s);

    // A filter without a sidebar row can still be set; then no row counts as selected.
    f.content.setCurrentFilter(u"tag:Gone"_s);
    QCOMPARE(f.content.selectedSidebarRow(), std::nullopt);

    // The first row, "All".
    QVERIFY(f.content.chooseSidebarEntry(0));
    QCOMPARE(f.content.currentFilter(), u"all"_s);
    QCOMPARE(f.content.selectedSidebarRow(), std::optional<qsizetype>(0));
}

void TestShelfContent::keyboardInAList()
{
    Fixture f;
    f.preferences.setPresentation(PresentationMode::List);
    f.content.setItems({make(u"a"_s), make(u"b"_s), make(u"c"_s)});
    f.content.rebuildItems(QString());
    // Without frames the movement runs along the flat order. With no item marked yet, a step down
    // marks the first one.
    QVERIFY(f.content.moveKeyboard(0, 1, nullptr));
    QCOMPARE(f.content.keyboardIndex(), std::optional<qsizetype>(0));
    // Three steps to the right from index 0 go to 1, then 2, and the third stays at 2.
    f.content.moveKeyboard(1, 0, nullptr);
    f.content.moveKeyboard(1, 0, nullptr);
    f.content.moveKeyboard(1, 0, nullptr);
    QCOMPARE(f.content.keyboardIndex(), std::optional<qsizetype>(2)); // no wrap-around
    // A rebuild drops the keyboard position, so an old index can't point at a different item in
    // the new list.
    f.content.rebuildItems(QString());
    QCOMPARE(f.content.keyboardIndex(), std::nullopt);
    f.content.moveKeyboard(0, -1, nullptr);
    QCOMPARE(f.content.keyboardIndex(), std::optional<qsizetype>(2)); // up with none: the last
    // With nothing displayed there is nowhere to go, and the call returns false.
    f.content.setItems({});
    f.content.rebuildItems(QString());
    QVERIFY(!f.content.moveKeyboard(0, 1, nullptr));
}

void TestShelfContent::keyboardAgainstTheGrid_data()
{
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<int>("dy");
    QTest::addColumn<qsizetype>("to");

    // Three columns of 90: 7 items, rows at y 8, 60 (items 3-5), 112 (item 6).
    QTest::newRow("down from the middle column") << qsizetype(1) << 1 << qsizetype(4);
    // Item 5 starts at x 198, but the last row holds only item 6 at x 10, so that one is taken in
    // spite of the distance.
    QTest::newRow("down to a shorter last row picks the nearest")
        << qsizetype(5) << 1 << qsizetype(6);
    QTest::newRow("up from the first row stays") << qsizetype(0) << -1 << qsizetype(0);
    QTest::newRow("down from the last row stays") << qsizetype(6) << 1 << qsizetype(6);
    // Item 6 and item 3 share x 10, so the move goes straight up one row.
    QTest::newRow("up from the last row") << qsizetype(6) << -1 << qsizetype(3);
}

void TestShelfContent::keyboardAgainstTheGrid()
{
    QFETCH(qsizetype, from);
    QFETCH(int, dy);
    QFETCH(qsizetype, to);
    Fixture f;
    f.preferences.setPresentation(PresentationMode::List);
    QList<Vantle> items;
    for (int i = 0; i < 7; ++i)
        items << make(u"item %1"_s.arg(i));
    f.content.setItems(items);
    f.content.rebuildItems(QString());
    QList<QRectF> frames;
    // Builds the frames by hand, three to a row with integer division choosing the row: i = 5
    // gives x = 10 + 2 * 94 = 198 and y = 8 + 1 * 52 = 60.
    for (int i = 0; i < 7; ++i)
        frames << QRectF(10 + (i % 3) * 94, 8 + (i / 3) * 52, 90, 46);
    // The outer list has one entry per section; here all seven frames form a single section.
    const QList<QList<QRectF>> sections{frames};
    // The first step marks item 0, and each step to the right then adds one, so the loop ends on
    // the row's starting item before the vertical move under test.
    f.content.moveKeyboard(0, 1, &sections);
    for (qsizetype i = 0; i < from; ++i)
        f.content.moveKeyboard(1, 0, nullptr);
    QCOMPARE(f.content.keyboardIndex(), std::optional<qsizetype>(from));
    f.content.moveKeyboard(0, dy, &sections);
    QCOMPARE(f.content.keyboardIndex(), std::optional<qsizetype>(to));
}

void TestShelfContent::returnCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("openTyped");
    QTest::addColumn<QString>("url");

    // The item is itself named "g Report", so the text also matches locally; the search engine's
    // shortcode still takes precedence, and "Report" replaces {data}.
    QTest::newRow("shortcode wins over a local match")
        << u"g Report"_s << true << u"https://s.example/?q=Report"_s;
    // The typed text has no scheme, and https is put in front.
    QTest::newRow("typed address without a local match")
        << u"docs.example.org"_s << true << u"https://docs.example.org"_s;
    // The text occurs in the item's target, so the local match wins and no address is opened.
    QTest::newRow("typed address that matches a Vantle") << u"files.example"_s << true << QString();
    QTest::newRow("typed addresses turned off") << u"docs.example.org"_s << false << QString();
    QTest::newRow("plain words") << u"quarterly numbers"_s << true << QString();
}

void TestShelfContent::returnCommand()
{
    QFETCH(QString, text);
    QFETCH(bool, openTyped);
    QFETCH(QString, url);
    Fixture f;
    f.preferences.setOpenTypedURLs(openTyped);
    f.preferences.setSearchEngines(
        {{.name = u"S"_s, .urlTemplate = u"https://s.example/?q={data}"_s, .shortcode = u"g"_s}});
    Vantle report = make(u"g Report"_s);
    report.target = u"https://files.example/r.pdf"_s;
    f.content.setItems({report});
    const auto result = f.content.commandURL(text);
    // No command and an empty expected url compare equal, which lets the rows write QString() for
    // "nothing to open".
    QCOMPARE(result ? result->toString(QUrl::FullyEncoded) : QString(), url);
}

void TestShelfContent::selectionToOpen()
{
    Fixture f;
    f.preferences.setPresentation(PresentationMode::List);
    f.content.setItems({make(u"a"_s), make(u"b"_s)});
    f.content.rebuildItems(QString());
    // With neither a keyboard position nor an index passed in, there is nothing to open. The
    // checks up to the keyboard move must come before it, because a marked item overrides the
    // argument.
    QCOMPARE(f.content.selectionToOpen(std::nullopt), std::nullopt);
    QCOMPARE(f.content.selectionToOpen(qsizetype(1))->name, u"b"_s);
    QCOMPARE(f.content.selectionToOpen(qsizetype(2)), std::nullopt); // just past the end
    QCOMPARE(f.content.selectionToOpen(qsizetype(5)), std::nullopt);
    f.content.moveKeyboard(0, 1, nullptr);
    QCOMPARE(f.content.selectionToOpen(qsizetype(1))->name, u"a"_s); // the keyboard wins
    // Items can also be found by id, whatever their display position.
    QCOMPARE(f.content.vantle(f.content.items().last().id)->name, u"b"_s);
}

void TestShelfContent::listKeepsTheArrangementForEqualNames()
{
    Fixture f;
    f.preferences.setPresentation(PresentationMode::List);
    f.preferences.setArrangement(ArrangementMode::Type);
    // Web is placed before app in the library, so the Type arrangement has to reverse the two for
    // the first check to hold. "Docs" and "docs" are equal without case, and the list sorts by
    // name while leaving such ties in the order the arrangement gave. Alpha takes index 0.
    Vantle web = make(u"Docs"_s, VantleKind::Web);
    Vantle app = make(u"docs"_s, VantleKind::App);
    f.content.setItems({web, make(u"Alpha"_s), app});
    f.shown(u"all"_s);
    QCOMPARE(f.content.displayedVantle(1).id, app.id); // app before web among equal names
    QCOMPARE(f.content.displayedVantle(2).id, web.id);
    f.preferences.setArrangement(ArrangementMode::Alphabetical);
    f.shown(u"all"_s);
    QCOMPARE(f.content.displayedVantle(1).id, web.id); // library order
}

void TestShelfContent::tagSectionsMatchTheGroupingByTags()
{
    Fixture f;
    f.preferences.setArrangement(ArrangementMode::Tags);
    // Includes B and b, which differ only in case, a9 and a10 for number order, and a nested path.
    const QStringList tags{u"a"_s, u"B"_s, u"b"_s, u"a10"_s, u"a9"_s, u"x/y"_s};
    const QStringList words{u"pear"_s, u"Apple"_s, u"apple"_s, u"fig 10"_s, u"fig 9"_s};
    QList<Vantle> items;
    for (int i = 0; i < 60; ++i) {
        QStringList itemTags;
        for (int t = 0; t < tags.size(); ++t) {
            // This gives item i the tag at index i % 5, plus x/y when i % 5 is 0: i = 2 and t = 2
            // make 14 + 6 = 20. No item is left untagged, and each tag gets 12 items that share
            // one name, so order within a group rests on the library order.
            if ((i * 7 + t * 3) % 5 == 0)
                itemTags << tags[t];
        }
        items << make(words[i % words.size()], VantleKind::Web, itemTags);
    }
    f.content.setItems(items);
    f.shown(u"all"_s);
    // The items have no favourites, so no Favorites section is put in front and the groups can
    // equal the plain grouping exactly, order included.
    QCOMPARE(f.content.groups(), VantleGroup::byTags(items));
}

void TestShelfContent::cachedLayoutEqualsTheGeometryOfTheSections_data()
{
    QTest::addColumn<PresentationMode>("presentation");
    QTest::addColumn<ArrangementMode>("arrangement");
    QTest::newRow("grid by type") << PresentationMode::Grid << ArrangementMode::Type;
    QTest::newRow("grid with favourites")
        << PresentationMode::Grid << ArrangementMode::Alphabetical;
    QTest::newRow("list") << PresentationMode::List << ArrangementMode::Alphabetical;
}

void TestShelfContent::cachedLayoutEqualsTheGeometryOfTheSections()
{
    QFETCH(PresentationMode, presentation);
    QFETCH(ArrangementMode, arrangement);
    Fixture f;
    f.preferences.setPresentation(presentation);
    f.preferences.setArrangement(arrangement);
    QList<Vantle> items = mixedLibrary();
    // Two long names for label wrapping: one can break at its spaces, the other has none.
    items << make(u"a rather long name that wraps over lines"_s)
          << make(u"HTMLParserWithNoSpaces"_s);
    f.content.setItems(items);
    // Labels and headers get different metrics, so mixing up the two would change the result.
    const FixedFontMetrics font(7);
    const FixedFontMetrics header(8);
    // Returning to 300 after 520 would reveal a cached layout that was kept for the wrong width.
    // The three queries do the same for a changed set of items at an unchanged width.
    for (const double width : {300.0, 520.0, 300.0}) {
        for (const QString &query : {QString(), u"a"_s, u"e"_s}) {
            f.shown(u"all"_s, query);
            const ShelfGeometry::Input input{.width = width,
                                             .compact = presentation == PresentationMode::List};
            ShelfGeometry::Input plain = input;
            // Only the reference input carries the sections explicitly. layout() receives the
            // input without them and must use those of the content's last rebuild.
            plain.sections = f.content.sections();
            const ShelfGeometry expected = ShelfGeometry::compute(plain, font, header);
            const ShelfGeometry actual = f.content.layout(input, font, header, u"fixed 7"_s);
            QCOMPARE(actual.frames, expected.frames);
            QCOMPARE(actual.headers, expected.headers);
            QCOMPARE(actual.size, expected.size);
            QCOMPARE(actual.columns, expected.columns);
            QCOMPARE(actual.labelWidth, expected.labelWidth);
        }
    }
}

// Starts only a QCoreApplication, without a GUI; text is measured through FixedFontMetrics.
QTEST_GUILESS_MAIN(TestShelfContent)
#include "tst_shelfcontent.moc"
