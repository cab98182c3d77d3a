/*
 * Checks how bookmarks read from a browser are turned into a plan of additions, updates and search
 * engines, and how a library then takes that plan. Bookmarks and expected results are written as
 * lines of text with " | " between the fields: bookmark() parses the input, described() renders
 * the resulting Vantles in the same manner, so a row reads as before and after. Planning and
 * applying are separate steps, and takeImport() changes the library between them to check that
 * edits made meanwhile survive. All times are fixed values passed in, so results do not depend on
 * the clock.
 */
#include "core/bookmarks/bookmarkimportplan.h"
#include "core/model/vantlelibrary.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Existing = BookmarkImportPlan::Existing;

namespace {

// "name | address | Folder>Sub | tag,tag | keyword"
ImportedBookmark bookmark(const QString &line)
{
    const QStringList f = line.split(u" | "_s);
    return ImportedBookmark{.name = f[0],
                            .address = f[1],
                            .folders = f.value(2).split(u'>', Qt::SkipEmptyParts),
                            .tags = f.value(3).split(u',', Qt::SkipEmptyParts),
                            .keyword = f.value(4)};
}

// "name | target | kind | tag,tag | notes"
QStringList described(const QList<Vantle> &vantles)
{
    QStringList lines;
    // Works on a copy of the notes, because replace() changes the string in place. Line breaks
    // become slashes so that each Vantle stays on one line.
    for (const Vantle &v : vantles)
        lines << QStringList{v.name, v.target, v.kind.rawValue(), v.tags.join(u','),
                             QString(v.notes).replace(u'\n', u'/')}
                     .join(u" | "_s);
    return lines;
}

// Later than the time takeImport() gives its saved Vantle, so a changed modifiedAt can be told
// from the old one.
const QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);

} // namespace

class TestBookmarkImportPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void make_data();
    void make();
    void folderTag_data();
    void folderTag();
    void summary();
    void takeImport_data();
    void takeImport();
};

void TestBookmarkImportPlan::make_data()
{
    QTest::addColumn<QStringList>("bookmarks");
    QTest::addColumn<QStringList>("library"); // targets, each a Vantle named "saved"
    QTest::addColumn<Existing>("existing");
    QTest::addColumn<QStringList>("additions");
    QTest::addColumn<QStringList>("updates");
    QTest::addColumn<QStringList>("engines"); // "name | shortcode | template"
    QTest::addColumn<QString>("summary");

    // The folder path comes first among the tags, joined to one: Work>Docs with the tag ref gives
    // "Work/Docs,ref". File addresses become plain paths, and /home/u/ loses its closing slash.
    QTest::newRow("folders become one hierarchical tag, own tags kept, kinds by scheme")
        << QStringList{u"Docs | https://example.org/docs | Work>Docs | ref | "_s,
                       u"Mail | mailto:a@example.org |  |  | "_s,
                       u"Notes | file:///home/u/notes.txt |  |  | "_s,
                       u"Home | file:///home/u/ |  |  | "_s,
                       u"Zotero | zotero://select/items | Apps |  | "_s}
        << QStringList{} << Existing::Skip
        << QStringList{u"Docs | https://example.org/docs | web | Work/Docs,ref | "_s,
                       u"Mail | mailto:a@example.org | email |  | "_s,
                       u"Notes | /home/u/notes.txt | file |  | "_s,
                       u"Home | /home/u | folder |  | "_s,
                       u"Zotero | zotero://select/items | app | Apps | "_s}
        << QStringList{} << QStringList{} << u"Added 5 Vantles."_s;
    // The browser's %s becomes {data} in the engine's template, and the bookmark is then not added
    // as a Vantle as well. The keyword without %s is kept as a line in the notes.
    QTest::newRow("a keyword with %s is a search engine, another keyword a note")
        << QStringList{u"Wiki | https://en.example.org/w?search=%s | Search |  | w"_s,
                       u"Toolbar | https://example.org/tb |  |  | tb"_s}
        << QStringList{} << Existing::Skip
        << QStringList{u"Toolbar | https://example.org/tb | web |  | Keyword: tb"_s}
        << QStringList{} << QStringList{u"Wiki | w | https://en.example.org/w?search={data}"_s}
        << u"Added 1 Vantle, added 1 search engine."_s;
    // The shortcode g belongs to the engine make() passes as taken, while new is claimed by the
    // first bookmark of this very import and refused to the second. Neither refused bookmark
    // becomes a Vantle instead.
    QTest::newRow("a taken shortcode makes no engine and is reported")
        << QStringList{u"Mine | https://example.org/?q=%s |  |  | g"_s,
                       u"Again | https://example.org/again?q=%s |  |  | new"_s,
                       u"Twice | https://example.org/twice?q=%s |  |  | new"_s}
        << QStringList{} << Existing::Skip << QStringList{} << QStringList{}
        << QStringList{u"Again | new | https://example.org/again?q={data}"_s}
        << u"Added 1 search engine. Skipped 2: 2 search keywords whose shortcodes are taken (g, new)."_s;
    // The first bookmark gives the name; the second adds its folder tag after the tags already
    // there and is counted as skipped.
    QTest::newRow("the same address twice: one Vantle with the tags of both")
        << QStringList{u"A | https://example.com/dup | Menu | gamma | "_s,
                       u"B | https://example.com/dup | Toolbar>Folder |  | "_s}
        << QStringList{} << Existing::Skip
        << QStringList{u"A | https://example.com/dup | web | Menu,gamma,Toolbar/Folder | "_s}
        << QStringList{} << QStringList{} << u"Added 1 Vantle. Skipped 1: 1 repeated address."_s;
    QTest::newRow("an address the library holds is skipped when the user says so")
        << QStringList{u"New | https://example.org/new |  |  | "_s,
                       u"Browser name | https://example.org/saved | Work |  | "_s}
        << QStringList{u"https://example.org/saved"_s} << Existing::Skip
        << QStringList{u"New | https://example.org/new | web |  | "_s} << QStringList{}
        << QStringList{} << u"Added 1 Vantle. Skipped 1: 1 already saved."_s;
    // The saved tag mine stays in front and Work is appended. The target stays, while name and
    // keyword note come from the browser.
    QTest::newRow("…or updated: the browser's name, its tags added")
        << QStringList{u"Browser name | https://example.org/saved | Work |  | kw"_s}
        << QStringList{u"https://example.org/saved"_s} << Existing::Update << QStringList{}
        << QStringList{u"Browser name | https://example.org/saved | web | mine,Work | Keyword: kw"_s}
        << QStringList{} << u"Updated 1."_s;
    // A shortcode with a space in it makes no engine, so this bookmark stays an ordinary Vantle
    // whose address keeps its %s. The other keyword is read as " f " with its spaces and becomes
    // f.
    QTest::newRow("a keyword that makes no engine stays a note; spaces around one are trimmed")
        << QStringList{u"Broken | https://example.org/?q=%s |  |  | two words"_s,
                       u"Spaced | https://example.org/find?q=%s |  |  |  f "_s}
        << QStringList{} << Existing::Skip
        << QStringList{u"Broken | https://example.org/?q=%s | web |  | Keyword: two words"_s}
        << QStringList{} << QStringList{u"Spaced | f | https://example.org/find?q={data}"_s}
        << u"Added 1 Vantle, added 1 search engine."_s;
    // The scheme decides: the first four lead to pages or data inside a browser, while a scheme
    // such as obsidian belongs to another application and is kept as kind app.
    QTest::newRow("the browser's own pages and inline data open nothing outside it")
        << QStringList{u"Settings | about:preferences |  |  | "_s,
                       u"Extension | moz-extension://1234/page.html |  |  | "_s,
                       u"Pixel | data:image/png;base64,AAAA |  |  | "_s,
                       u"Chrome page | chrome://settings |  |  | "_s,
                       u"Notes app | obsidian://open?vault=x |  |  | "_s}
        << QStringList{} << Existing::Skip
        << QStringList{u"Notes app | obsidian://open?vault=x | app |  | "_s} << QStringList{}
        << QStringList{} << u"Added 1 Vantle. Skipped 4: 4 addresses that are not destinations."_s;
    // U+202E and U+2066 change the direction of the text that follows, U+202C and U+2069 end that,
    // and U+0007 is a control character. They are removed from the name and from the tag made of
    // the folder.
    QTest::newRow("names lose the marks that turn text around and control characters")
        << QStringList{u"\u202Eexe.evil\u202C\u0007 | https://example.org/x | \u2066Inner\u2069 |  | "_s}
        << QStringList{} << Existing::Skip
        << QStringList{u"exe.evil | https://example.org/x | web | Inner | "_s} << QStringList{}
        << QStringList{} << u"Added 1 Vantle."_s;
    // Name and tag equal the saved ones, so even in update mode there is no update and the
    // bookmark counts as already saved.
    QTest::newRow("updating with nothing new from the browser changes nothing")
        << QStringList{u"saved | https://example.org/saved |  | mine | "_s}
        << QStringList{u"https://example.org/saved"_s} << Existing::Update << QStringList{}
        << QStringList{} << QStringList{} << u"Nothing to import. Skipped 1: 1 already saved."_s;
    // One lacks a scheme, one has a scheme without a host, and the last is a file address whose
    // path is not absolute.
    QTest::newRow("addresses that name nothing are counted")
        << QStringList{u"No scheme | example.org/x |  |  | "_s, u"No host | https:/// |  |  | "_s,
                       u"Relative file | file:notes |  |  | "_s}
        << QStringList{} << Existing::Skip << QStringList{} << QStringList{} << QStringList{}
        << u"Nothing to import. Skipped 3: 3 addresses that are not destinations."_s;
}

void TestBookmarkImportPlan::make()
{
    QFETCH(QStringList, bookmarks);
    QFETCH(QStringList, library);
    QFETCH(Existing, existing);
    QFETCH(QStringList, additions);
    QFETCH(QStringList, updates);
    QFETCH(QStringList, engines);
    QFETCH(QString, summary);

    BookmarkHaul haul;
    for (const QString &line : bookmarks)
        haul.bookmarks << bookmark(line);
    QList<Vantle> saved;
    // Every saved Vantle gets the same name and tag, which is why the update rows speak of saved
    // and mine.
    for (const QString &target : library)
        saved << Vantle{
            .name = u"saved"_s, .target = target, .kind = VantleKind::Web, .tags = {u"mine"_s}};
    // Present in all rows, so a keyword g can make no engine in this test.
    const QList<SearchEngineDefinition> taken{
        SearchEngineDefinition{.name = u"Google"_s,
                               .urlTemplate = u"https://google.example/?q={data}"_s,
                               .shortcode = u"g"_s}};

    const BookmarkImportPlan plan = BookmarkImportPlan::make(haul, saved, taken, existing, now);
    QCOMPARE(described(plan.additions), additions);
    QCOMPARE(described(plan.updates), updates);
    QStringList made;
    for (const SearchEngineDefinition &engine : plan.engines) {
        // An engine in the plan has to be usable as it stands, whatever the row expects of its
        // fields.
        QVERIFY(engine.isComplete());
        made << QStringList{engine.name, engine.shortcode, engine.urlTemplate}.join(u" | "_s);
    }
    QCOMPARE(made, engines);
    QCOMPARE(plan.summary(), summary);
    // An update must carry the id of a Vantle that was passed in; with a new id it would describe
    // another entry.
    for (const Vantle &update : plan.updates)
        QVERIFY(std::any_of(saved.cbegin(), saved.cend(),
                            [&](const Vantle &v) { return v.id == update.id; }));
}

void TestBookmarkImportPlan::folderTag_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("tag");

    QTest::newRow("nested") << QStringList{u"Work"_s, u"Docs"_s} << u"Work/Docs"_s;
    // The expected tag holds a different character that looks like a slash, U+2215. An ordinary
    // slash would split the one folder into two levels.
    QTest::newRow("a slash in a name stays in its level")
        << QStringList{u"Level 3 / with slash"_s} << u"Level 3 ∕ with slash"_s;
    // Of the three names just A is left, without a slash for the missing levels before or after
    // it.
    QTest::newRow("blank names are left out") << QStringList{u" "_s, u"A"_s, u""_s} << u"A"_s;
}

void TestBookmarkImportPlan::folderTag()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, tag);
    QCOMPARE(BookmarkImportPlan::folderTag(folders), tag);
}

void TestBookmarkImportPlan::summary()
{
    // An endless name is cut.
    BookmarkHaul endless;
    // An overlong name is shortened, here from 20000 characters to 500, but an overlong address is
    // refused: cut short, it would lead elsewhere. The second bookmark therefore counts as
    // unusable.
    endless.bookmarks << bookmark(QString(20000, u'L') + u" | https://example.org/long |  |  | "_s)
                      << bookmark(u"Long address | https://example.org/"_s + QString(40000, u'a') +
                                  u" |  |  | "_s);
    const BookmarkImportPlan cut = BookmarkImportPlan::make(endless, {}, {}, Existing::Skip, now);
    QCOMPARE(cut.additions.size(), 1);
    QCOMPARE(cut.additions.first().name.size(), 500);
    QCOMPARE(cut.unusable, 1);

    // The counters stand for entries that never became bookmarks. The summary adds them up: 1
    // script, 3 queries, 2 separators and 1 empty entry make 7, with the empty one reported as an
    // address that is not a destination.
    BookmarkHaul haul;
    haul.empty = 1;
    haul.separators = 2;
    haul.scripts = 1;
    haul.queries = 3;
    haul.bookmarks << bookmark(u"A | https://a.example/ |  |  | "_s);
    const BookmarkImportPlan plan = BookmarkImportPlan::make(haul, {}, {}, Existing::Skip, now);
    QCOMPARE(plan.summary(),
             u"Added 1 Vantle. Skipped 7: 1 bookmarklet, 3 browser queries, 2 separators, 1 "
             u"address that is not a destination."_s);
    // The creation time is the one handed to make(), not the time of the test run.
    QCOMPARE(plan.additions.first().createdAt, now);
}

void TestBookmarkImportPlan::takeImport_data()
{
    QTest::addColumn<bool>("editedMeanwhile");
    QTest::addColumn<bool>("savedMeanwhile");
    QTest::addColumn<QStringList>("items"); // "name | tags | notes"

    QTest::newRow("nothing changed since the plan: the plan's Vantles as they are")
        << false << false
        << QStringList{u"Browser name | mine,Work | Keyword: kw"_s, u"New | Home | "_s};
    // The note typed meanwhile stays first and the keyword goes on a line of its own, shown here
    // as a slash. The tag edited keeps its place before the imported Work.
    QTest::newRow("edited since: the user's edit kept, the import's name, tags and note added")
        << true << false
        << QStringList{u"Browser name | mine,edited,Work | typed meanwhile/Keyword: kw"_s,
                       u"New | Home | "_s};
    // The entry saved by the user stays as it is: it keeps its own name and does not receive the
    // tag Home from the import.
    QTest::newRow("the new address saved since: not added twice")
        << false << true
        << QStringList{u"Browser name | mine,Work | Keyword: kw"_s, u"Saved here | mine | "_s};
}

void TestBookmarkImportPlan::takeImport()
{
    QFETCH(bool, editedMeanwhile);
    QFETCH(bool, savedMeanwhile);
    QFETCH(QStringList, items);

    const QDateTime planned = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    VantleLibrary library;
    library.items << Vantle{.name = u"saved"_s,
                            .target = u"https://example.org/saved"_s,
                            .kind = VantleKind::Web,
                            .tags = {u"mine"_s},
                            .modifiedAt = planned};
    BookmarkHaul haul;
    // The first address is already in the library and gives an update, the second is new and gives
    // an addition, so both paths of takeImport are used.
    haul.bookmarks << bookmark(u"Browser name | https://example.org/saved | Work |  | kw"_s)
                   << bookmark(u"New | https://example.org/new | Home |  | "_s);
    // Made before the changes below, so the plan describes the library as it was and is out of
    // date in two of the three rows.
    const BookmarkImportPlan plan =
        BookmarkImportPlan::make(haul, library.items, {}, Existing::Update, now);

    if (editedMeanwhile) {
        library.items[0].tags << u"edited"_s;
        library.items[0].notes = u"typed meanwhile"_s;
        // Moved on by a minute along with the content, so that the Vantle differs from the planned
        // state in its time as well.
        library.items[0].modifiedAt = planned.addSecs(60);
    }
    if (savedMeanwhile)
        library.items << Vantle{.name = u"Saved here"_s,
                                .target = u"https://example.org/new"_s,
                                .kind = VantleKind::Web,
                                .tags = {u"mine"_s}};
    // True in all three rows, as each of them at least changes the saved Vantle.
    QVERIFY(library.takeImport(plan.additions, plan.updates, now));
    QStringList found;
    for (const Vantle &v : library.items)
        found << QStringList{v.name, v.tags.join(u','), QString(v.notes).replace(u'\n', u'/')}.join(
            u" | "_s);
    // The comparison covers order too: the updated Vantle keeps its place and a new one follows
    // it.
    QCOMPARE(found, items);
    // The time of the import replaces both the planned time and that of the edit made in between.
    QCOMPARE(library.items[0].modifiedAt, now);
}

QTEST_GUILESS_MAIN(TestBookmarkImportPlan)
#include "tst_bookmarkimportplan.moc"
