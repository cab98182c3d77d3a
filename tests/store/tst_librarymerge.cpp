/*
 * Checks how two libraries are merged and how tag lists are normalized, from tables whose rows
 * hold the inputs and the expected result. In merge(a, b) the rows take a as the library in memory
 * and b as the one read from the file, which decides cases where times are equal. Small builders
 * turn a number and a time of day into items and libraries, so a row shows just what differs. A
 * slot ending in _data fills the table, and the slot of the same name without it then runs once
 * per row.
 */
#include "core/store/librarymerge.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Takes "HH:mm": at("10:05") is 2024-05-01T10:05:00Z. Text that does not fit gives an invalid
// QDateTime and no error.
QDateTime at(const char *time)
{
    return QDateTime::fromString(u"2024-05-01T"_s + QLatin1StringView(time) + u":00Z"_s,
                                 Qt::ISODate);
}

// The number fills the first field of the UUID and the rest stays zero, so the same number means
// the same item in both libraries. 0 would give the null UUID.
QUuid id(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// createdAt is the same for all of them, so that items with one number differ in name and
// modifiedAt alone.
Vantle item(int n, const char *modified, const QString &name = QString())
{
    return Vantle{.id = id(n),
                  .name = name.isEmpty() ? u"item %1"_s.arg(n) : name,
                  .target = u"https://example.com/%1"_s.arg(n),
                  .kind = VantleKind::Web,
                  .createdAt = at("09:00"),
                  .modifiedAt = at(modified)};
}

// `deleted` maps an item's id to the time it was deleted. Both sides get the same savedAt unless a
// test gives one, which keeps that time from deciding anything in the item rows.
VantleLibrary library(QList<Vantle> items, QHash<QUuid, QDateTime> deleted = {},
                      const char *savedAt = "12:00")
{
    return VantleLibrary{
        .items = std::move(items), .deleted = std::move(deleted), .savedAt = at(savedAt)};
}

// "name@time" of each item, in result order.
QStringList describe(const VantleLibrary &library)
{
    QStringList result;
    for (const Vantle &v : library.items)
        result << v.name + u'@' + v.modifiedAt.toString(u"HH:mm"_s);
    return result;
}

} // namespace

class TestLibraryMerge : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void items_data();
    void items();
    void deletionRecords_data();
    void deletionRecords();
    void mergingWithItselfChangesNothing();
    void settingsFollowSavedAt_data();
    void settingsFollowSavedAt();
    void normalizeTags_data();
    void normalizeTags();
};

void TestLibraryMerge::items_data()
{
    QTest::addColumn<VantleLibrary>("a");
    QTest::addColumn<VantleLibrary>("b");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("edit vs edit: later wins")
        << library({item(1, "10:00", u"mine"_s)}) << library({item(1, "10:05", u"theirs"_s)})
        << QStringList{u"theirs@10:05"_s};
    QTest::newRow("edit vs edit: memory newer")
        << library({item(1, "10:05", u"mine"_s)}) << library({item(1, "10:00", u"theirs"_s)})
        << QStringList{u"mine@10:05"_s};
    QTest::newRow("equal times: memory wins")
        << library({item(1, "10:00", u"mine"_s)}) << library({item(1, "10:00", u"theirs"_s)})
        << QStringList{u"mine@10:00"_s};
    QTest::newRow("duplicate id inside one file: later of the two")
        << library({}) << library({item(1, "10:00", u"first"_s), item(1, "10:05", u"second"_s)})
        << QStringList{u"second@10:05"_s};
    QTest::newRow("duplicate id inside one file: equal times keep the first")
        << library({}) << library({item(1, "10:00", u"first"_s), item(1, "10:00", u"second"_s)})
        << QStringList{u"first@10:00"_s};
    QTest::newRow("items from both sides")
        << library({item(1, "10:00", u"a"_s)}) << library({item(2, "10:00", u"b"_s)})
        << QStringList{u"a@10:00"_s, u"b@10:00"_s};
    // The edit at 10:05 is later than the deletion at 10:00. In the next row both are at 10:05,
    // and the deletion wins the tie.
    QTest::newRow("edit after delete survives")
        << library({item(1, "10:05", u"edited"_s)}) << library({}, {{id(1), at("10:00")}})
        << QStringList{u"edited@10:05"_s};
    QTest::newRow("delete at the same time removes")
        << library({item(1, "10:05", u"edited"_s)}) << library({}, {{id(1), at("10:05")}})
        << QStringList{};
    // The deletion is in memory here and the item comes from the file, so a deletion has to count
    // from either side.
    QTest::newRow("delete after edit removes")
        << library({}, {{id(1), at("10:10")}}) << library({item(1, "10:05", u"edited"_s)})
        << QStringList{};
}

void TestLibraryMerge::items()
{
    QFETCH(VantleLibrary, a);
    QFETCH(VantleLibrary, b);
    QFETCH(QStringList, expected);
    const VantleLibrary merged = LibraryMerge::merge(a, b);
    QCOMPARE(describe(merged), expected);
    QSet<QUuid> ids;
    for (const Vantle &v : merged.items)
        ids.insert(v.id);
    // The set drops repeated ids, so the sizes agree only if each id occurs once in the result.
    QCOMPARE(ids.size(), merged.items.size());
}

void TestLibraryMerge::deletionRecords_data()
{
    QTest::addColumn<VantleLibrary>("a");
    QTest::addColumn<VantleLibrary>("b");
    QTest::addColumn<QDateTime>("recorded");

    QTest::newRow("later record wins") << library({}, {{id(5), at("09:00")}})
                                       << library({}, {{id(5), at("11:00")}}) << at("11:00");
    QTest::newRow("memory's later record stays")
        << library({}, {{id(5), at("11:00")}}) << library({}, {{id(5), at("09:00")}})
        << at("11:00");
    QTest::newRow("tombstone only: carried unchanged")
        << library({}) << library({}, {{id(5), at("08:00")}}) << at("08:00");
    // The item at 10:05 outlives the record of 10:00, but the record has to stay: it would still
    // remove a copy dated 09:55 in a later merge.
    QTest::newRow("record stays when the item survives")
        << library({item(5, "10:05")}) << library({}, {{id(5), at("10:00")}}) << at("10:00");
}

void TestLibraryMerge::deletionRecords()
{
    QFETCH(VantleLibrary, a);
    QFETCH(VantleLibrary, b);
    QFETCH(QDateTime, recorded);
    const VantleLibrary merged = LibraryMerge::merge(a, b);
    QCOMPARE(merged.deleted.size(), 1);
    QCOMPARE(merged.deleted.value(id(5)), recorded);
}

void TestLibraryMerge::mergingWithItselfChangesNothing()
{
    VantleLibrary a = library({item(1, "10:00"), item(2, "11:00")}, {{id(7), at("08:00")}});
    a.settings = SyncedSettings{.appearance = u"Dark"_s};
    a.version = 3;
    QCOMPARE(LibraryMerge::merge(a, a), a);
}

void TestLibraryMerge::settingsFollowSavedAt_data()
{
    QTest::addColumn<QString>("aSaved");
    QTest::addColumn<QString>("bSaved");
    QTest::addColumn<bool>("bHasSettings");
    QTest::addColumn<QString>("expected"); // appearance, or empty for none

    QTest::newRow("equal savedAt: memory's settings")
        << u"12:00"_s << u"12:00"_s << true << u"Light"_s;
    QTest::newRow("file saved later: its settings")
        << u"12:00"_s << u"12:01"_s << true << u"Dark"_s;
    // The side saved later decides even when it has no settings: the result has none, instead of
    // falling back to memory's Light.
    QTest::newRow("file saved later without settings")
        << u"12:00"_s << u"12:01"_s << false << QString();
    QTest::newRow("memory saved later") << u"12:02"_s << u"12:01"_s << true << u"Light"_s;
}

void TestLibraryMerge::settingsFollowSavedAt()
{
    QFETCH(QString, aSaved);
    QFETCH(QString, bSaved);
    QFETCH(bool, bHasSettings);
    QFETCH(QString, expected);
    // The temporary QByteArray lives until the end of the whole statement, so the pointer stays
    // valid while library() reads it.
    VantleLibrary a = library({}, {}, aSaved.toLatin1().constData());
    a.settings = SyncedSettings{.appearance = u"Light"_s};
    VantleLibrary b = library({}, {}, bSaved.toLatin1().constData());
    if (bHasSettings)
        b.settings = SyncedSettings{.appearance = u"Dark"_s};
    // Set on b alone, and expected in the result whichever side's settings win.
    b.version = 2;
    const VantleLibrary merged = LibraryMerge::merge(a, b);
    QCOMPARE(merged.settings ? merged.settings->appearance : QString(), expected);
    QCOMPARE(merged.savedAt, std::max(a.savedAt, b.savedAt));
    QCOMPARE(merged.version, 2);
}

void TestLibraryMerge::normalizeTags_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("expected");

    // " Work/ " and "/Work" both become "Work" and count once, and the empty tag goes. a9 comes
    // before a10 because digits compare as numbers, and beta before Work because letter case does
    // not decide the order.
    QTest::newRow("trimmed, deduplicated, natural order")
        << QStringList{u" Work/ "_s, u"/Work"_s, u"beta"_s, u"a10"_s, u"a9"_s, u""_s}
        << QStringList{u"a9"_s, u"a10"_s, u"beta"_s, u"Work"_s};
    QTest::newRow("letter case keeps tags apart")
        << QStringList{u"Work"_s, u"work"_s} << QStringList{u"Work"_s, u"work"_s};
    QTest::newRow("inner slash kept")
        << QStringList{u"//Work/Research//"_s} << QStringList{u"Work/Research"_s};
    QTest::newRow("only slashes and spaces")
        << QStringList{u" / "_s, u"//"_s, u"\n"_s} << QStringList{};
}

void TestLibraryMerge::normalizeTags()
{
    QFETCH(QStringList, tags);
    QFETCH(QStringList, expected);
    QCOMPARE(LibraryMerge::normalizeTags(tags), expected);
}

QTEST_GUILESS_MAIN(TestLibraryMerge)
#include "tst_librarymerge.moc"
