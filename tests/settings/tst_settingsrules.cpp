/*
 * Checks the rules behind the settings window without any window: how slider values are rounded
 * and labelled, which color rows are listed, when a shortcut is refused and how links are sorted.
 * Everything is called directly with values built in the test, and a function stands in for the
 * system's answer on free combinations. Where a slot has a partner ending in _data, Qt Test runs
 * it once for each row of that table.
 */
#include "core/settings/groupcolorkeys.h"
#include "core/settings/linkorder.h"
#include "core/settings/settingsvalues.h"
#include "core/settings/shortcutrules.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Other fields keep their defaults; a test that needs a shortcut sets it afterwards.
Vantle vantle(const QString &name, const QString &target = u"https://example.com"_s,
              const QStringList &tags = {})
{
    return Vantle{.name = name, .target = target, .kind = VantleKind::Web, .tags = tags};
}

// Held by one Vantle in shortcutRules(), while the next combination belongs to nobody there.
const KeyboardShortcut ctrlSpace{49, CarbonModifier::Control, u"⌃Space"_s};
const KeyboardShortcut cmdK{40, CarbonModifier::Command, u"⌘K"_s};

} // namespace

class TestSettingsRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
    void groupColorKeys();
    void shortcutRules_data();
    void shortcutRules();
    void linkOrder();
};

void TestSettingsRules::values_data()
{
    QTest::addColumn<double>("slider");
    QTest::addColumn<double>("rounded");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("percent");

    QTest::newRow("default icon size") << 30.0 << 30.0 << u"30 pt"_s << u"30%"_s;
    // The number rounds but the labels cut off: 47.6 gives 48 beside "47 pt" and "47%".
    QTest::newRow("just past a half rounds up") << 47.6 << 48.0 << u"47 pt"_s << u"47%"_s;
    // Rounding to the nearest even number would give 92 here.
    QTest::newRow("a half goes away from zero") << 92.5 << 93.0 << u"92 pt"_s << u"92%"_s;
    QTest::newRow("just below a half rounds down") << 22.49 << 22.0 << u"22 pt"_s << u"22%"_s;
    // In binary 0.29 * 100 comes out just under 29, so cutting it off directly would show 28. The
    // labels have to allow for that tiny error, yet still show 47 for 47.6.
    QTest::newRow("product of a stored fraction") << 0.29 * 100 << 29.0 << u"29 pt"_s << u"29%"_s;
    QTest::newRow("another such product") << 0.57 * 100 << 57.0 << u"57 pt"_s << u"57%"_s;
    QTest::newRow("zero") << 0.0 << 0.0 << u"0 pt"_s << u"0%"_s;
}

void TestSettingsRules::values()
{
    QFETCH(double, slider);
    QFETCH(double, rounded);
    QFETCH(QString, points);
    QFETCH(QString, percent);
    QCOMPARE(SettingsValues::rounded(slider), rounded);
    QCOMPARE(SettingsValues::points(slider), points);
    QCOMPARE(SettingsValues::percent(slider), percent);
    // The scale follows the rounded value and not the slider: 47.6 gives 0.48.
    QCOMPARE(SettingsValues::labelScale(slider), rounded / 100);
}

void TestSettingsRules::groupColorKeys()
{
    const QList<Vantle> items{vantle(u"one"_s, {}, {u"b"_s}),
                              vantle(u"two"_s, {}, {u"A"_s, u"b"_s})};
    // One color belongs to a tag that no item carries any more, the other to a kind that is listed
    // anyway. The first must still get a row, the second must not get two.
    const QMap<QString, QString> colors{{u"tag:old"_s, u"#112233"_s},
                                        {u"type:web"_s, u"#445566"_s}};
    QStringList titles;
    QStringList keys;
    QList<bool> kinds;
    for (const GroupColorKey &key : GroupColorKeys::build(items, colors)) {
        titles << key.title;
        keys << key.key;
        kinds << key.isKind;
    }
    // The six kinds come first, even those without items. Then come the tags, with "A" before "b"
    // and "b" once although two items have it, and "Untagged" closes the list.
    QCOMPARE(titles,
             (QStringList{u"Websites"_s, u"Folders"_s, u"Files"_s, u"Emails"_s, u"App Links"_s,
                          u"Links"_s, u"A"_s, u"b"_s, u"old"_s, u"Untagged"_s}));
    QCOMPARE(keys.mid(6), (QStringList{u"tag:A"_s, u"tag:b"_s, u"tag:old"_s, u"untagged"_s}));
    QCOMPARE(keys.first(), u"type:web"_s);
    QCOMPARE(kinds.count(true), 6);
    // Index 6 is the first row after the six kinds, the tag "A".
    QVERIFY(!kinds[6]);

    // No tags at all: "Untagged" follows the kinds.
    const QList<GroupColorKey> bare = GroupColorKeys::build({vantle(u"x"_s)}, {});
    // Six kinds plus "Untagged".
    QCOMPARE(bare.size(), 7);
    QCOMPARE(bare.last().key, u"untagged"_s);
}

void TestSettingsRules::shortcutRules_data()
{
    QTest::addColumn<bool>("forVantle"); // else the "Show Dodazev" row
    QTest::addColumn<KeyboardShortcut>("candidate");
    QTest::addColumn<bool>("available");
    QTest::addColumn<int>("refusal"); // -1: accepted

    const int none = -1;
    // Each row that expects this has the system say yes, so the refusal can only come from the
    // program's own rules.
    const int taken = int(ShortcutRefusal::AlreadyAssigned);
    const int refused = int(ShortcutRefusal::Unavailable);
    QTest::newRow("row: the add shortcut's combination")
        << false << KeyboardShortcut::addDefault() << true << taken;
    // Accepted although it is in use: the row being edited does not conflict with itself.
    QTest::newRow("row: its own current combination")
        << false << KeyboardShortcut::showDefault() << true << none;
    QTest::newRow("row: a Vantle's combination") << false << ctrlSpace << true << taken;
    // The help combination is not handed over in the rows or the items, so the rules have to know
    // it themselves.
    QTest::newRow("row: the help combination")
        << false << KeyboardShortcut::help() << true << taken;
    QTest::newRow("row: free but refused by the system") << false << cmdK << false << refused;
    QTest::newRow("row: free") << false << cmdK << true << none;
    QTest::newRow("Vantle: an application combination")
        << true << KeyboardShortcut::pasteDefault() << true << taken;
    QTest::newRow("Vantle: another Vantle's combination") << true << ctrlSpace << true << taken;
    QTest::newRow("Vantle: the help combination")
        << true << KeyboardShortcut::help() << true << taken;
    QTest::newRow("Vantle: refused by the system") << true << cmdK << false << refused;
    QTest::newRow("Vantle: free") << true << cmdK << true << none;
    QTest::newRow("Vantle: its own combination") << true << ctrlSpace << true << none;
}

void TestSettingsRules::shortcutRules()
{
    QFETCH(bool, forVantle);
    QFETCH(KeyboardShortcut, candidate);
    QFETCH(bool, available);
    QFETCH(int, refusal);

    // The position identifies the row: forApplication() is given 0 below, which is the "Show
    // Dodazev" row.
    const QList<KeyboardShortcut> rows{
        KeyboardShortcut::showDefault(), KeyboardShortcut::addDefault(),
        KeyboardShortcut::pasteDefault(), KeyboardShortcut::favoriteDefault()};
    Vantle holder = vantle(u"holder"_s);
    holder.shortcut = ctrlSpace;
    const Vantle own = vantle(u"own"_s);
    const QList<Vantle> items{holder, own, vantle(u"none"_s)};
    // Stands in for the system's check and gives the same answer for whatever combination it is
    // asked about.
    const ShortcutRules::Availability probe = [available](const KeyboardShortcut &) {
        return available;
    };
    // The Vantle under test: the holder itself when it asks for its own combination.
    const QUuid id =
        candidate.conflicts(ctrlSpace) && QByteArray(QTest::currentDataTag()).contains("own")
            ? holder.id
            : own.id;
    // An empty answer means accepted, which the table writes as -1. The id lets the rules pass
    // over the Vantle's own entry, as the index does for a row.
    const std::optional<ShortcutRefusal> answer =
        forVantle ? ShortcutRules::forVantle(candidate, id, rows, items, probe)
                  : ShortcutRules::forApplication(candidate, 0, rows, items, probe);
    QCOMPARE(answer ? int(*answer) : -1, refusal);
}

void TestSettingsRules::linkOrder()
{
    // "b" and "B" are equal when case is ignored, and their targets run against their order in the
    // list, so the two sorts must differ. "a9" and "a10" show that digits are compared as numbers.
    const Vantle b = vantle(u"b"_s, u"https://2.example"_s);
    const Vantle a10 = vantle(u"a10"_s);
    const Vantle a9 = vantle(u"a9"_s);
    const Vantle bUpper = vantle(u"B"_s, u"https://1.example"_s);
    const auto names = [](const QList<Vantle> &list) {
        QStringList out;
        for (const Vantle &v : list)
            out << v.name;
        return out;
    };
    // Equal names keep the library's order for the shortcuts, and go by target
    // for the links.
    QCOMPARE(names(LinkOrder::byName({b, a10, bUpper, a9})),
             (QStringList{u"a9"_s, u"a10"_s, u"b"_s, u"B"_s}));
    // Now the targets decide between the equal names: 1.example puts "B" before "b".
    QCOMPARE(names(LinkOrder::byNameThenTarget({b, a10, bUpper, a9})),
             (QStringList{u"a9"_s, u"a10"_s, u"B"_s, u"b"_s}));
    // By code point: U+FF61 comes before an emoji (U+1F600), which UTF-16
    // writes with a surrogate (0xD83D) that sorts first.
    const Vantle emoji = vantle(u"Same"_s, u"https://x.example/\U0001F600"_s);
    const Vantle halfwidth = vantle(u"same"_s, u"https://x.example/\uFF61"_s);
    // The names differ only in case, so the target decides, and their spelling shows which item
    // came first. The emoji is passed in first, so leaving the list as it was would fail.
    QCOMPARE(names(LinkOrder::byNameThenTarget({emoji, halfwidth})),
             (QStringList{u"same"_s, u"Same"_s}));
}

// Creates no GUI application, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
