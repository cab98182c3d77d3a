/*
 * Checks how vantles are grouped by tag, how a slashed tag splits into a path and its ancestors,
 * and which entries the sidebar is built from. Rows in a _data function feed the test slot of the
 * same name, which runs once per row. Groups are flattened to short strings before comparing, so a
 * row can state title, colour key and member order in one line. The tests share no state, so they
 * can run in any order.
 */
#include "core/model/sidebarentry.h"
#include "core/model/tagpath.h"
#include "core/model/vantlegroup.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Vantle tagged(const QString &name, const QStringList &tags)
{
    return Vantle{.name = name,
                  .target = u"https://example.com/"_s + name,
                  .kind = VantleKind::Web,
                  .tags = tags};
}

// "title(colorKey): name, name" per group.
QStringList describe(const QList<VantleGroup> &groups)
{
    QStringList result;
    for (const VantleGroup &group : groups) {
        QStringList names;
        for (const Vantle &v : group.items)
            names << v.name;
        // A group without a colorKey prints "-", so a missing key shows up as a text difference
        // instead of an empty optional being read.
        result << group.title + u'(' + group.colorKey.value_or(u"-"_s) + u"): "_s +
                      names.join(u", "_s);
    }
    return result;
}

} // namespace

class TestGroupsAndTags : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void byTags_data();
    void byTags();
    void tagPaths_data();
    void tagPaths();
    void sidebarVocabulary();
};

void TestGroupsAndTags::byTags_data()
{
    QTest::addColumn<QList<Vantle>>("vantles");
    QTest::addColumn<QStringList>("groups");

    QTest::newRow("empty list") << QList<Vantle>{} << QStringList{};
    // Digits compare as numbers, so a9 comes before a10, where plain character order would reverse
    // them. The untagged group's key has no "tag:" prefix.
    QTest::newRow("natural order of tags, untagged last")
        << QList<Vantle>{tagged(u"one"_s, {u"b"_s}), tagged(u"two"_s, {u"a10"_s}),
                         tagged(u"three"_s, {u"a9"_s}), tagged(u"four"_s, {})}
        << QStringList{u"a9(tag:a9): three"_s, u"a10(tag:a10): two"_s, u"b(tag:b): one"_s,
                       u"Untagged(untagged): four"_s};
    // Docs has two tags and appears twice. Grouping does not roll children up: Work holds only
    // Plan, although Work/Research lies beneath it.
    QTest::newRow("listed in each of its tags, full tag texts")
        << QList<Vantle>{tagged(u"Docs"_s, {u"Work/Research"_s, u"Home"_s}),
                         tagged(u"Plan"_s, {u"Work"_s})}
        << QStringList{u"Home(tag:Home): Docs"_s, u"Work(tag:Work): Plan"_s,
                       u"Work/Research(tag:Work/Research): Docs"_s};
    QTest::newRow("letter case makes two groups")
        << QList<Vantle>{tagged(u"x"_s, {u"Work"_s}), tagged(u"y"_s, {u"work"_s})}
        << QStringList{u"work(tag:work): y"_s, u"Work(tag:Work): x"_s};
    // "a" and "A" compare equal without case and so keep their input order; b2 precedes B10
    // because 2 < 10.
    QTest::newRow("members sorted by name, stable")
        << QList<Vantle>{tagged(u"b2"_s, {u"t"_s}), tagged(u"B10"_s, {u"t"_s}),
                         tagged(u"a"_s, {u"t"_s}), tagged(u"A"_s, {u"t"_s})}
        << QStringList{u"t(tag:t): a, A, b2, B10"_s};
    // Grouping takes the tag text as it stands, unlike TagPath::pathAndAncestors, which drops
    // empty segments.
    QTest::newRow("doubled slash kept in title and key")
        << QList<Vantle>{tagged(u"x"_s, {u"Work//Research"_s})}
        << QStringList{u"Work//Research(tag:Work//Research): x"_s};
}

// The special case below is found by the row's name, so renaming that row in byTags_data alone
// would send it to the strict comparison of order.
void TestGroupsAndTags::byTags()
{
    QFETCH(QList<Vantle>, vantles);
    QFETCH(QStringList, groups);
    const QStringList actual = describe(VantleGroup::byTags(vantles));
    // "work" and "Work" compare equal case-insensitively: either order is natural.
    if (QTest::currentDataTag() == QByteArray("letter case makes two groups"))
        QCOMPARE(QSet<QString>(actual.cbegin(), actual.cend()),
                 QSet<QString>(groups.cbegin(), groups.cend()));
    else
        QCOMPARE(actual, groups);
}

void TestGroupsAndTags::tagPaths_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("paths");
    QTest::newRow("two levels") << u"Work/Research"_s << QStringList{u"Work"_s, u"Work/Research"_s};
    QTest::newRow("three levels") << u"Work/Clients/Acme"_s
                                  << QStringList{u"Work"_s, u"Work/Clients"_s,
                                                 u"Work/Clients/Acme"_s};
    QTest::newRow("doubled and outer slashes")
        << u"/Work//Research/"_s << QStringList{u"Work"_s, u"Work/Research"_s};
    QTest::newRow("only slashes") << u"//"_s << QStringList{};
    // deep(3) gives L1, L2, L3.
    const auto deep = [](int depth) {
        QStringList levels;
        for (int i = 1; i <= depth; ++i)
            levels << u"L%1"_s.arg(i);
        return levels;
    };
    // prefixes(deep(3), 2) gives "L1" and "L1/L2". The count must not exceed the number of levels,
    // because first(i) requires i to be within the list.
    const auto prefixes = [](const QStringList &levels, int count) {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << levels.first(i).join(u'/');
        return paths;
    };
    QTest::newRow("32 levels, the deepest shown") << deep(32).join(u'/') << prefixes(deep(32), 32);
    // Deeper levels fold into the 32nd row: the tag's own path.
    QTest::newRow("40 levels fold into the 32nd")
        << deep(40).join(u'/') << prefixes(deep(40), 31) + QStringList{deep(40).join(u'/')};
    // 31 ancestors plus the full tag make 32 paths, however deep the tag is.
    QTest::newRow("2,000 levels: 32 paths, not 2,000")
        << deep(2000).join(u'/') << prefixes(deep(2000), 31) + QStringList{deep(2000).join(u'/')};
}

void TestGroupsAndTags::tagPaths()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, paths);
    QCOMPARE(TagPath::pathAndAncestors(tag), paths);
    // These four checks do not depend on the row. A tag counts as under itself, and a match must
    // end at a slash or at the end, so Workshop is not under Work.
    QVERIFY(TagPath::isUnder(u"Work"_s, u"Work"_s));
    QVERIFY(TagPath::isUnder(u"Work/Clients"_s, u"Work"_s));
    QVERIFY(!TagPath::isUnder(u"Workshop"_s, u"Work"_s));
    QVERIFY(!TagPath::isUnder(u"Wor"_s, u"Work"_s));
}

void TestGroupsAndTags::sidebarVocabulary()
{
    const SidebarEntry research = SidebarEntry::tagEntry(u"Work/Research"_s);
    // The title is the last segment only, and the indent counts from zero, so a second-level tag
    // gets 1.
    QCOMPARE(research, (SidebarEntry{u"tag:Work/Research"_s, u"Research"_s, std::nullopt, 1,
                                     SidebarEntry::Category::Tag}));
    // The 32nd level's row holds every deeper level, at the 32nd indent.
    QStringList levels;
    for (int i = 1; i <= 40; ++i)
        levels << u"L%1"_s.arg(i);
    const SidebarEntry folded = SidebarEntry::tagEntry(levels.join(u'/'));
    // sliced(31) drops L1 to L31, which leaves "L32/L33/…/L40" as the title of the folded row.
    QCOMPARE(folded.title, levels.sliced(31).join(u'/'));
    QCOMPARE(folded.indent, 31);
    // With exactly 32 levels nothing is folded, so the title is the single last segment.
    QCOMPARE(SidebarEntry::tagEntry(levels.first(32).join(u'/')).title, u"L32"_s);
    QCOMPARE(SidebarEntry::viewEntries(false).first().symbol,
             std::optional<QString>(u"square.grid.3x3"_s));
    QCOMPARE(SidebarEntry::viewEntries(true).first().symbol,
             std::optional<QString>(u"list.bullet"_s));
    QCOMPARE(SidebarEntry::typeEntries().size(), 5);
    // The order of the type entries is part of the contract: app links come last.
    QCOMPARE(SidebarEntry::typeEntries().last().id, u"type:app"_s);
    QCOMPARE(SidebarEntry::tagDivider().category, SidebarEntry::Category::Separator);
}

QTEST_GUILESS_MAIN(TestGroupsAndTags)
#include "tst_groupsandtags.moc"
