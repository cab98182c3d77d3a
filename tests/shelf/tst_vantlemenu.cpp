/*
 * Checks the menu built for one Vantle: its entries and their order, the tag submenu and the
 * changes its toggles make. VantleMenu::entries() gets the Vantle, the library and a flag for
 * local destinations; describe() turns the result into text, so a whole menu compares as one
 * string list. Further tests cover a very large library, an overlong tag and tags that differ only
 * in case.
 */
#include "core/shelf/vantlemenu.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// favorite has three states. Leaving it out gives unset, and the menu offers "Add to Favorites"
// for unset and false alike.
Vantle make(const QString &name, QStringList tags = {}, std::optional<bool> favorite = {})
{
    // Designated initialisers must follow the order in which Vantle declares its members; fields
    // not named here keep their defaults.
    return Vantle{.name = name,
                  .target = u"https://example.com/"_s + name,
                  .kind = VantleKind::Web,
                  .tags = std::move(tags),
                  .favorite = favorite};
}

// One line an entry: "-" for a separator, "title" with "(off)" when disabled,
// "[x] tag" / "[ ] tag" for tag items, "Tags: …" for the submenu.
QStringList describe(const QList<VantleMenu::Entry> &entries)
{
    QStringList lines;
    for (const VantleMenu::Entry &entry : entries) {
        if (entry.action == VantleMenu::Action::Separator) {
            lines << u"-"_s;
            continue;
        }
        QString line =
            entry.checkable ? (entry.checked ? u"[x] "_s : u"[ ] "_s) + entry.title : entry.title;
        if (!entry.enabled)
            line += u" (off)"_s;
        // The submenu goes through the same function, so its ticks and "(off)" marks appear inside
        // the parent's line, as in "Tags: [ ] a9, [ ] a10, [x] b".
        if (!entry.submenu.isEmpty())
            line += u": "_s + describe(entry.submenu).join(u", "_s);
        lines << line;
    }
    return lines;
}

} // namespace

class TestVantleMenu : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void entries_data();
    void entries();
    void toggles();
    void moreTagsThanAScreenful();
    void tagsEqualInNaturalOrderInAFixedOrder();
};

void TestVantleMenu::entries_data()
{
    QTest::addColumn<Vantle>("vantle");
    QTest::addColumn<QList<Vantle>>("library");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QStringList>("lines");

    const Vantle site = make(u"site"_s, {u"b"_s});
    // The submenu offers the library's tags once each, though "b" is on both Vantles. Natural
    // order puts a9 before a10, where a plain string comparison would put a10 first. Only the tag
    // this Vantle carries is ticked.
    QTest::newRow("a website: no reveal, no location")
        << site << QList<Vantle>{site, make(u"other"_s, {u"a10"_s, u"a9"_s, u"b"_s})} << false
        << QStringList{u"Open"_s,
                       u"Open and Keep Visible"_s,
                       u"-"_s,
                       u"Edit Vantle…"_s,
                       u"Change Icon…"_s,
                       u"Add to Favorites"_s,
                       u"Tags: [ ] a9, [ ] a10, [x] b"_s,
                       u"-"_s,
                       u"Delete Vantle"_s};
    const Vantle folder = make(u"folder"_s, {}, true);
    // The local flag adds the two lines about the item's place. Without a tag in the library the
    // submenu still holds one disabled item, so it is never an empty menu here.
    QTest::newRow("a local favourite in a library without tags")
        << folder << QList<Vantle>{folder} << true
        << QStringList{u"Open"_s,
                       u"Open and Keep Visible"_s,
                       u"-"_s,
                       u"Edit Vantle…"_s,
                       u"Change Icon…"_s,
                       u"Remove from Favorites"_s,
                       u"Tags: No existing tags (off)"_s,
                       u"Reveal in File Manager"_s,
                       u"Set Location on This Computer…"_s,
                       u"-"_s,
                       u"Delete Vantle"_s};
    QTest::newRow("favourite false reads as not a favourite")
        << make(u"x"_s, {}, false) << QList<Vantle>{} << false
        << QStringList{u"Open"_s,
                       u"Open and Keep Visible"_s,
                       u"-"_s,
                       u"Edit Vantle…"_s,
                       u"Change Icon…"_s,
                       u"Add to Favorites"_s,
                       u"Tags: No existing tags (off)"_s,
                       u"-"_s,
                       u"Delete Vantle"_s};
}

void TestVantleMenu::entries()
{
    QFETCH(Vantle, vantle);
    QFETCH(QList<Vantle>, library);
    QFETCH(bool, local);
    QFETCH(QStringList, lines);
    QCOMPARE(describe(VantleMenu::entries(vantle, library, local)), lines);
}

void TestVantleMenu::toggles()
{
    // A tag carried twice goes entirely; one not carried is appended.
    const Vantle twice = make(u"v"_s, {u"a"_s, u"b"_s, u"a"_s});
    // toggledTag() returns a changed copy: twice is const, and the next check still starts from a,
    // b, a.
    QCOMPARE(VantleMenu::toggledTag(twice, u"a"_s).tags, QStringList{u"b"_s});
    QCOMPARE(VantleMenu::toggledTag(twice, u"c"_s).tags,
             (QStringList{u"a"_s, u"b"_s, u"a"_s, u"c"_s}));
    // Unset becomes true, and true becomes false rather than unset.
    QCOMPARE(VantleMenu::toggledFavorite(make(u"v"_s)).favorite, std::optional<bool>(true));
    QCOMPARE(VantleMenu::toggledFavorite(make(u"v"_s, {}, true)).favorite,
             std::optional<bool>(false));
}

void TestVantleMenu::moreTagsThanAScreenful()
{
    // 100,000 tags, "popular" on three Vantles, "common" on two; the Vantle's
    // own "t99999" is used once. A screenful is five tags.
    QList<Vantle> library;
    for (int i = 0; i < 100000; ++i)
        library << make(u"v%1"_s.arg(i), {u"t%1"_s.arg(i)});
    for (int i = 0; i < 3; ++i)
        library[i].tags << u"popular"_s;
    for (int i = 3; i < 5; ++i)
        library[i].tags << u"common"_s;
    // This refers to an element inside the list. Appending to library after this point could move
    // its storage and leave vantle dangling.
    const Vantle &vantle = library.last();
    // One of the five places goes to the ticked t99999, the next to popular (3 uses) and common
    // (2). The other tags are used once, so natural order picks t0 and t1. The chosen five are
    // then shown in natural order and not by use, which puts common before popular.
    const QList<VantleMenu::Entry> entries = VantleMenu::entries(vantle, library, false, 5);
    const QStringList lines = describe(entries);
    // Its own tag and the most used others, then the chooser of every tag.
    QCOMPARE(
        lines.filter(u"Tags: "_s),
        QStringList{u"Tags: [ ] common, [ ] popular, [ ] t0, [ ] t1, [x] t99999, -, Other Tag…"_s});
    QCOMPARE(VantleMenu::allTags(library).size(), 100002);

    // A long tag shows its beginning; toggling it takes the whole tag.
    const QString longTag(100000, u'x');
    const Vantle tagged = make(u"long"_s, {longTag});
    QList<VantleMenu::Entry> tagItems;
    for (const VantleMenu::Entry &entry : VantleMenu::entries(tagged, {tagged}, false)) {
        if (entry.action == VantleMenu::Action::Tags)
            tagItems = entry.submenu;
    }
    // The only tag fits, so no separator or "Other Tag…" follows it. The title is cut to at most
    // 61 characters while the tag field keeps all 100,000; a toggle by the shortened title would
    // miss the tag.
    QCOMPARE(tagItems.size(), 1);
    QVERIFY(tagItems[0].title.size() <= 61);
    QCOMPARE(tagItems[0].tag, longTag);
}

void TestVantleMenu::tagsEqualInNaturalOrderInAFixedOrder()
{
    // "a" and "A" by their characters, whatever the hash seed of the sets
    // they are gathered in.
    for (int seed = 0; seed < 16; ++seed) {
        // The loop variable only counts rounds; this call draws a new random seed for hash
        // containers made after it. One round could hit the right order by luck, so there are
        // sixteen.
        QHashSeed::resetRandomGlobalSeed();
        const Vantle one = make(u"one"_s, {u"a"_s, u"b"_s});
        const Vantle other = make(u"other"_s, {u"A"_s});
        // Natural order treats "a" and "A" as equal, so the character code decides: A is U+0041
        // and a is U+0061.
        QCOMPARE(VantleMenu::allTags({one, other}), (QStringList{u"A"_s, u"a"_s, u"b"_s}));
        QStringList menuTags;
        // Thirty places are more than the three tags need, so none is left out and the menu must
        // show the same order as allTags().
        for (const VantleMenu::Entry &entry : VantleMenu::entries(one, {one, other}, false, 30)) {
            for (const VantleMenu::Entry &item : entry.submenu) {
                if (item.action == VantleMenu::Action::ToggleTag)
                    menuTags << item.tag;
            }
        }
        QCOMPARE(menuTags, (QStringList{u"A"_s, u"a"_s, u"b"_s}));
    }
}

QTEST_GUILESS_MAIN(TestVantleMenu)
#include "tst_vantlemenu.moc"
