#include "core/bookmarks/bookmarkimportplan.h"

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
    for (const Vantle &v : vantles)
        lines << QStringList{v.name, v.target, v.kind.rawValue(), v.tags.join(u','),
                             QString(v.notes).replace(u'\n', u'/')}
                     .join(u" | "_s);
    return lines;
}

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
    QTest::newRow("a keyword with %s is a search engine, another keyword a note")
        << QStringList{u"Wiki | https://en.example.org/w?search=%s | Search |  | w"_s,
                       u"Toolbar | https://example.org/tb |  |  | tb"_s}
        << QStringList{} << Existing::Skip
        << QStringList{u"Toolbar | https://example.org/tb | web |  | Keyword: tb"_s}
        << QStringList{} << QStringList{u"Wiki | w | https://en.example.org/w?search={data}"_s}
        << u"Added 1 Vantle, added 1 search engine."_s;
    QTest::newRow("a taken shortcode makes no engine and is reported")
        << QStringList{u"Mine | https://example.org/?q=%s |  |  | g"_s,
                       u"Again | https://example.org/again?q=%s |  |  | new"_s,
                       u"Twice | https://example.org/twice?q=%s |  |  | new"_s}
        << QStringList{} << Existing::Skip << QStringList{} << QStringList{}
        << QStringList{u"Again | new | https://example.org/again?q={data}"_s}
        << u"Added 1 search engine. Skipped 2: 2 search keywords whose shortcodes are taken (g, new)."_s;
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
    QTest::newRow("…or updated: the browser's name, its tags added")
        << QStringList{u"Browser name | https://example.org/saved | Work |  | kw"_s}
        << QStringList{u"https://example.org/saved"_s} << Existing::Update << QStringList{}
        << QStringList{u"Browser name | https://example.org/saved | web | mine,Work | Keyword: kw"_s}
        << QStringList{} << u"Updated 1."_s;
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
    for (const QString &target : library)
        saved << Vantle{
            .name = u"saved"_s, .target = target, .kind = VantleKind::Web, .tags = {u"mine"_s}};
    const QList<SearchEngineDefinition> taken{
        SearchEngineDefinition{.name = u"Google"_s,
                               .urlTemplate = u"https://google.example/?q={data}"_s,
                               .shortcode = u"g"_s}};

    const BookmarkImportPlan plan = BookmarkImportPlan::make(haul, saved, taken, existing, now);
    QCOMPARE(described(plan.additions), additions);
    QCOMPARE(described(plan.updates), updates);
    QStringList made;
    for (const SearchEngineDefinition &engine : plan.engines) {
        QVERIFY(engine.isComplete());
        made << QStringList{engine.name, engine.shortcode, engine.urlTemplate}.join(u" | "_s);
    }
    QCOMPARE(made, engines);
    QCOMPARE(plan.summary(), summary);
    for (const Vantle &update : plan.updates)
        QVERIFY(std::any_of(saved.cbegin(), saved.cend(),
                            [&](const Vantle &v) { return v.id == update.id; }));
}

void TestBookmarkImportPlan::folderTag_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("tag");

    QTest::newRow("nested") << QStringList{u"Work"_s, u"Docs"_s} << u"Work/Docs"_s;
    QTest::newRow("a slash in a name stays in its level")
        << QStringList{u"Level 3 / with slash"_s} << u"Level 3 ∕ with slash"_s;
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
    BookmarkHaul haul;
    haul.separators = 2;
    haul.scripts = 1;
    haul.queries = 3;
    haul.bookmarks << bookmark(u"A | https://a.example/ |  |  | "_s);
    const BookmarkImportPlan plan = BookmarkImportPlan::make(haul, {}, {}, Existing::Skip, now);
    QCOMPARE(plan.summary(),
             u"Added 1 Vantle. Skipped 6: 1 bookmarklet, 3 browser queries, 2 separators."_s);
    QCOMPARE(plan.additions.first().createdAt, now);
}

QTEST_GUILESS_MAIN(TestBookmarkImportPlan)
#include "tst_bookmarkimportplan.moc"
