/*
 * Checks the codec that turns a whole library, or its settings record alone, into JSON and back.
 * Helpers in the first unnamed namespace build sample values and wrap the codec; many tests encode
 * a sample, change one member through QJsonObject, and decode the result. A document is read
 * completely or refused with a message naming the place. Writing happens in one go or in pieces
 * handed to a callback, and both ways must give the same bytes. The last tests cover the pool that
 * shares recurring texts and the deletion of items with its records.
 */
#include "core/json/jsoncodec.h"
#include "core/json/jsonreader.h"
#include "json/jsontestsupport.h"

#include <QFile>
#include <QJsonArray>
#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The 'Z' at the end of the text is what makes Qt::ISODate give a UTC date; text without it would
// be read as local time.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// Puts `n` in the first field and zero in the others: uuid(7) is
// 00000007-0000-0000-0000-000000000000, the text that the tests of bad deletion records spell out.
// deleteItems() gets `n` back from data1.
QUuid uuid(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Both dates are whole seconds because fractions are dropped in writing, and a sample with one
// would not compare equal after a round trip.
Vantle item(int n)
{
    return Vantle{.id = uuid(n),
                  .name = u"Item %1"_s.arg(n),
                  .target = u"https://example.com/%1"_s.arg(n),
                  .kind = VantleKind::Web,
                  .createdAt = utc("2024-05-01T10:00:00Z"),
                  .modifiedAt = utc("2024-05-01T10:00:00Z")};
}

// Sets the 18 members that a settings record must have and leaves the optional ones absent.
// settingsWithoutOptionalMembers() counts on that number. The blue accent needs 17 significant
// digits to survive a round trip, and some texts hold characters outside ASCII.
SyncedSettings requiredSettings()
{
    return SyncedSettings{.appearance = u"System"_s,
                          .visualStyle = u"Default"_s,
                          .accentRed = 0.1,
                          .accentGreen = 0.2,
                          .accentBlue = 0.30000000000000004,
                          .startupView = u"All"_s,
                          .presentation = u"Shelves"_s,
                          .arrangement = u"A–Z"_s,
                          .showItemType = false,
                          .showTypeFilters = true,
                          .showTags = true,
                          .recentSize = 8,
                          .sidebarVisible = true,
                          .frameTransparency = 0.12,
                          .menuIcon = u"Link"_s,
                          .menuIconFilled = true,
                          .showShortcut = u"⌘/"_s,
                          .addShortcut = u"⌥⌘/"_s};
}

// Adds the 18 optional members to the required ones, 36 in all, the number settingsMembers()
// expects. A new optional member has to be set here as well, or the round trip tests would not
// cover it.
SyncedSettings fullSettings()
{
    SyncedSettings s = requiredSettings();
    s.showShortcutKeyCode = 44;
    s.showShortcutModifiers = 256;
    s.addShortcutKeyCode = 44;
    s.addShortcutModifiers = 2304;
    s.shelfSizingMode = u"Default behavior"_s;
    s.matrixIconSize = 30;
    s.listIconSize = 22;
    s.favoriteShortcut = KeyboardShortcut::favoriteDefault();
    s.pasteShortcut = KeyboardShortcut::pasteDefault();
    s.horizontalDensity = 63;
    s.verticalDensity = 1.0 / 3.0;
    s.iconLabelFont = u"System"_s;
    s.iconLabelScale = 1;
    s.groupColors =
        QMap<QString, QString>{{u"tag:Work"_s, u"#FFAA00"_s}, {u"type:web"_s, u"#00AAFF"_s}};
    s.shelfIconSize = 30;
    s.denseListIconSize = 22;
    s.searchEngines =
        QList<SearchEngineDefinition>{{.id = uuid(99),
                                       .name = u"Docs"_s,
                                       .urlTemplate = u"https://d.example/?q={data}"_s,
                                       .conversions = u"char(32) +"_s,
                                       .shortcode = u"d"_s}};
    s.openTypedURLs = false;
    return s;
}

// Items 1 to 3 and a deletion record for 7, an id that no item has. The deletion tests and the
// rows for broken documents rely on these ids and on their order.
VantleLibrary sampleLibrary()
{
    VantleLibrary library{.version = 1,
                          .items = {item(1), item(2), item(3)},
                          .deleted = {{uuid(7), utc("2024-04-01T00:00:00Z")}},
                          .savedAt = utc("2024-05-03T09:00:00Z"),
                          .settings = fullSettings()};
    return library;
}

// Makes a new codec for each call, so nothing carries over between documents; codecIsReusable()
// covers a shared one.
Result<VantleLibrary> decode(const QByteArray &json)
{
    JsonCodec codec;
    return codec.decodeLibrary(json);
}

// Returns an empty array when the library cannot be written, so a failure shows up in the caller's
// comparison and its message is lost. Tests that need the message call the codec themselves.
QByteArray encode(const VantleLibrary &library,
                  JsonCodec::Layout layout = JsonCodec::Layout::Pretty)
{
    JsonCodec codec;
    const auto bytes = codec.encodeLibrary(library, layout);
    return bytes ? bytes->toByteArray() : QByteArray();
}

// A library written in pieces of at least `pieceSize` bytes: the error, and
// every piece handed over.
struct Pieces {
    // Empty when the whole library was written. After a failure `pieces` still holds what was
    // handed over before it.
    std::optional<QString> error;
    QList<QByteArray> pieces;
    QByteArray joined() const { return pieces.join(); }
};

Pieces encodeInPieces(const VantleLibrary &library, size_t pieceSize,
                      JsonCodec::Layout layout = JsonCodec::Layout::Pretty)
{
    JsonCodec codec;
    Pieces result;
    // The callback runs during this call, so it may capture the local `result` by reference.
    // Returning true asks for the next piece.
    result.error = codec.encodeLibrary(library, layout, pieceSize, [&result](QByteArrayView piece) {
        // The view does not own its bytes, so they are copied before the callback returns.
        result.pieces << piece.toByteArray();
        return true;
    });
    return result;
}

// Gives tests a valid document to alter in one place. QJsonObject sorts its members, so the
// written order cannot be checked through it; memberNames() reads that from the text.
QJsonObject toObject(const VantleLibrary &library)
{
    return QJsonDocument::fromJson(encode(library)).object();
}

} // namespace

// Qt Test runs the private slots in the order they are declared and takes a test's rows from the
// slot with the same name and _data. The tests share no members; each builds its own library and
// can run alone.
class TestLibraryJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newLibraryEncodesEmptyLists();
    void roundTripKeepsEverythingButFractions();
    void documentFailsAsAWhole_data();
    void documentFailsAsAWhole();
    void datesWithOffsetRead();
    void documentWithoutSettings();
    void settingsMembers();
    void settingsWithoutOptionalMembers();
    void settingsNullOptionalReadsAsAbsent();
    void settingsKeepUnknownEnumerationTexts();
    void numbersReadBackAsWritten_data();
    void numbersReadBackAsWritten();
    void integralNumbersHaveNoFraction();
    void readsAnotherWritersFile();
    void refusesToWriteWhatCannotBeRead_data();
    void refusesToWriteWhatCannotBeRead();
    void codecIsReusable();
    void piecesMakeTheWholeDocument_data();
    void piecesMakeTheWholeDocument();
    void refusedPieceStopsTheWriting();
    void valueThatCannotBeWrittenIsNotHandedOver();
    void recurringTextsReadBackEach();
    void poolSharesEachText();
    void deleteItems_data();
    void deleteItems();
    void deleteItemsReplacesOlderRecord();
};

void TestLibraryJson::newLibraryEncodesEmptyLists()
{
    VantleLibrary library;
    const QByteArray json = encode(library);
    // Members are written sorted by name, and absent settings are left out instead of being
    // written as null.
    QCOMPARE(memberNames(json),
             (QStringList{u"deleted"_s, u"items"_s, u"savedAt"_s, u"version"_s}));
    QVERIFY(json.contains("\"deleted\" : [],"));
    QVERIFY(json.contains("\"items\" : [],"));
    // Shows that a new library has version 1 and that the pretty layout ends without a line break.
    QVERIFY(json.endsWith("\"version\" : 1\n}"));

    library.settings = requiredSettings();
    QCOMPARE(memberNames(encode(library)),
             (QStringList{u"deleted"_s, u"items"_s, u"savedAt"_s, u"settings"_s, u"version"_s}));
}

void TestLibraryJson::roundTripKeepsEverythingButFractions()
{
    VantleLibrary library = sampleLibrary();
    // The 750 ms are expected to be lost: the item reads back at 10:00:00 exactly.
    library.items[1].createdAt = utc("2024-05-01T10:00:00Z").addMSecs(750);
    const auto decoded = decode(encode(library));
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(decoded->items[1].createdAt, utc("2024-05-01T10:00:00Z"));
    // Takes the fraction out of the expected library too, so that the comparison of everything
    // else can be exact.
    library.items[1].createdAt = utc("2024-05-01T10:00:00Z");
    QCOMPARE(*decoded, library);
    // Stored order of items is kept.
    QCOMPARE(decoded->items[0].id, uuid(1));
    QCOMPARE(decoded->items[2].id, uuid(3));
}

// Each altered row starts from a valid document and has one thing wrong, so the error can only
// come from that. The second column is a fragment of the message, not all of it.
void TestLibraryJson::documentFailsAsAWhole_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");

    QJsonObject odd = toObject(sampleLibrary());
    // `deleted` is a flat array in which each id is followed by its date. An id alone leaves the
    // last pair incomplete.
    odd.insert(u"deleted"_s, QJsonArray{u"00000007-0000-0000-0000-000000000000"_s});
    QTest::newRow("odd deleted array")
        << QJsonDocument(odd).toJson() << u"deleted: expected identifier"_s;

    QJsonObject badDeletedId = toObject(sampleLibrary());
    badDeletedId.insert(u"deleted"_s, QJsonArray{u"seven"_s, u"2024-04-01T00:00:00Z"_s});
    QTest::newRow("bad id in deleted") << QJsonDocument(badDeletedId).toJson() << u"deleted[0]:"_s;

    QJsonObject badDeletedDate = toObject(sampleLibrary());
    // The index in the message counts array elements, not records: the first record has its id at
    // 0 and its date at 1.
    badDeletedDate.insert(u"deleted"_s,
                          QJsonArray{u"00000007-0000-0000-0000-000000000000"_s, u"yesterday"_s});
    QTest::newRow("bad date in deleted")
        << QJsonDocument(badDeletedDate).toJson() << u"deleted[1]:"_s;

    QJsonObject badKind = toObject(sampleLibrary());
    // QJsonObject and QJsonArray hand out copies, so the changed item goes back into the array and
    // the array back into the document. Without these inserts the document would stay valid.
    QJsonArray items = badKind.value(u"items"_s).toArray();
    QJsonObject second = items[1].toObject();
    second.insert(u"kind"_s, u"website"_s);
    items[1] = second;
    badKind.insert(u"items"_s, items);
    QTest::newRow("one item with an unknown kind")
        << QJsonDocument(badKind).toJson() << u"items[1].kind:"_s;

    // These four members are mandatory. `settings` is not among them; documentWithoutSettings()
    // shows that it may be absent.
    for (const char *member : {"version", "items", "deleted", "savedAt"}) {
        QJsonObject missing = toObject(sampleLibrary());
        missing.remove(QLatin1StringView(member));
        QTest::addRow("%s missing", member) << QJsonDocument(missing).toJson() << u"is missing"_s;
    }

    // Settings may be absent as a whole, but once present they need every required member, and one
    // missing refuses the entire library.
    QJsonObject settingsMissing = toObject(sampleLibrary());
    QJsonObject settings = settingsMissing.value(u"settings"_s).toObject();
    settings.remove(u"menuIconFilled"_s);
    settingsMissing.insert(u"settings"_s, settings);
    QTest::newRow("settings without menuIconFilled")
        << QJsonDocument(settingsMissing).toJson()
        << u"settings: the member \"menuIconFilled\" is missing"_s;

    QTest::newRow("not an object") << "[]"_ba << u"expected an object"_s;
    QTest::newRow("empty file") << ""_ba << u"empty"_s;
    QTest::newRow("truncated") << encode(sampleLibrary()).left(200) << u"cannot be read"_s;
    // A complete document followed by anything but white space is refused, even when what follows
    // is valid JSON.
    QTest::newRow("two documents")
        << QByteArray(encode(sampleLibrary()) + "{}") << u"cannot be read"_s;
}

void TestLibraryJson::documentFailsAsAWhole()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const auto decoded = decode(json);
    QVERIFY(!decoded.ok());
    // Prints the actual message on failure, since a wrong message is otherwise hard to tell from a
    // wrong row.
    QVERIFY2(decoded.error().contains(message), qPrintable(decoded.error()));
}

void TestLibraryJson::datesWithOffsetRead()
{
    QJsonObject object = toObject(sampleLibrary());
    // 11:00 at +02:00 is 09:00 UTC, the instant the sample was saved at.
    object.insert(u"savedAt"_s, u"2024-05-03T11:00:00+02:00"_s);
    const auto decoded = decode(QJsonDocument(object).toJson());
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(decoded->savedAt, utc("2024-05-03T09:00:00Z"));

    // A single date with a fraction is enough to refuse the whole document.
    object.insert(u"savedAt"_s, u"2024-05-03T09:00:00.5Z"_s);
    QVERIFY(!decode(QJsonDocument(object).toJson()).ok());
}

void TestLibraryJson::documentWithoutSettings()
{
    QJsonObject object = toObject(sampleLibrary());
    object.remove(u"settings"_s);
    auto decoded = decode(QJsonDocument(object).toJson());
    QVERIFY(decoded.ok());
    QCOMPARE(decoded->settings, std::nullopt);

    // A null member means the same as no member at all.
    object.insert(u"settings"_s, QJsonValue::Null);
    decoded = decode(QJsonDocument(object).toJson());
    QVERIFY(decoded.ok());
    QCOMPARE(decoded->settings, std::nullopt);
}

void TestLibraryJson::settingsMembers()
{
    const QByteArray json = JsonCodec::encode(fullSettings());
    const QStringList names = memberNames(json);
    // 18 required and 18 optional members. A member added to the record changes this number, and
    // the one in settingsWithoutOptionalMembers() too if it is required.
    QCOMPARE(names.size(), 36);
    QStringList sorted = names;
    sorted.sort();
    // Compares the written order with a sorted copy, which holds the writer to sorted names
    // without listing them here.
    QCOMPARE(names, sorted);
    JsonCodec codec;
    const auto decoded = codec.decodeSyncedSettings(json);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(*decoded, fullSettings());
}

void TestLibraryJson::settingsWithoutOptionalMembers()
{
    const QByteArray json = JsonCodec::encode(requiredSettings());
    // Absent optional members are left out of the text; written as null they would be counted
    // here.
    QCOMPARE(memberNames(json).size(), 18);
    JsonCodec codec;
    const auto decoded = codec.decodeSyncedSettings(json);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(*decoded, requiredSettings());
}

void TestLibraryJson::settingsNullOptionalReadsAsAbsent()
{
    QJsonObject object = QJsonDocument::fromJson(JsonCodec::encode(fullSettings())).object();
    object.insert(u"showShortcutKeyCode"_s, QJsonValue::Null);
    // Null for a list gives an absent value, not an empty list.
    object.insert(u"searchEngines"_s, QJsonValue::Null);
    JsonCodec codec;
    const auto decoded = codec.decodeSyncedSettings(QJsonDocument(object).toJson());
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(decoded->showShortcutKeyCode, std::nullopt);
    QCOMPARE(decoded->searchEngines, std::nullopt);
    // A member that was not set to null still has its value, so the nulls did not disturb the
    // reading of the others.
    QCOMPARE(decoded->addShortcutKeyCode, std::optional<quint32>(44));
}

// Settings that pick from a set of choices are held as plain text, so a value this program does
// not know passes through unchanged. The kind of an item behaves differently: an unknown one
// refuses the document.
void TestLibraryJson::settingsKeepUnknownEnumerationTexts()
{
    SyncedSettings settings = requiredSettings();
    settings.appearance = u"Sepia"_s;
    settings.shelfSizingMode = u"Scale Dodazev to Window"_s;
    JsonCodec codec;
    const auto decoded = codec.decodeSyncedSettings(JsonCodec::encode(settings));
    QVERIFY(decoded.ok());
    QCOMPARE(decoded->appearance, u"Sepia"_s);
    QCOMPARE(decoded->shelfSizingMode, settings.shelfSizingMode);
}

void TestLibraryJson::numbersReadBackAsWritten_data()
{
    QTest::addColumn<double>("value");

    // The sum is 0.30000000000000004; with 16 digits it would be written as 0.3 and read back as
    // another double.
    QTest::newRow("sum that needs 17 digits") << 0.1 + 0.2;
    QTest::newRow("a third") << 1.0 / 3.0;
    QTest::newRow("smallest subnormal") << 5e-324;
    QTest::newRow("largest double") << 1.7976931348623157e308;
    QTest::newRow("most negative double") << -1.7976931348623157e308;
    // 2^53 - 1. From 2^53 on, neighbouring doubles are 2 apart, so not every integer has one.
    QTest::newRow("last exact integer") << 9007199254740991.0;
    QTest::newRow("2^53") << 9007199254740992.0;
    // One more than the largest signed 64-bit integer, so a writer that prints whole numbers
    // through such an integer must check the range before it converts.
    QTest::newRow("2^63, past signed 64-bit integers") << 9223372036854775808.0;
    QTest::newRow("2^64, past unsigned 64-bit integers") << 18446744073709551616.0;
    // Above 2^64 neighbouring doubles are 4096 apart, so the .5 is already gone in the literal and
    // the value is a whole number too large for any 64-bit integer.
    QTest::newRow("huge size from a preferences file") << 21234567890123456789.5;
    // The smallest signed 64-bit integer. It fits, but its positive counterpart does not, which
    // matters to code that negates before it prints digits.
    QTest::newRow("-2^63") << -9223372036854775808.0;
    QTest::newRow("negative zero") << -0.0;
}

void TestLibraryJson::numbersReadBackAsWritten()
{
    // Every number the writer puts in a document reads back as the same double,
    // in a settings record and in a whole library alike.
    QFETCH(double, value);
    SyncedSettings settings = requiredSettings();
    settings.accentRed = value;
    // The same value goes into a required and an optional member, which covers both ways a number
    // is held.
    settings.shelfIconSize = value;
    JsonCodec codec;
    const auto decoded = codec.decodeSyncedSettings(JsonCodec::encode(settings));
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(decoded->accentRed, value);
    // QCOMPARE allows a small tolerance between two plain doubles, but compares optionals with ==.
    // This line is therefore the exact check.
    QCOMPARE(decoded->shelfIconSize, std::optional<double>(value));

    VantleLibrary library = sampleLibrary();
    library.settings = settings;
    const auto again = decode(encode(library));
    QVERIFY2(again.ok(), qPrintable(again.error()));
    QCOMPARE(again->settings, library.settings);
}

void TestLibraryJson::integralNumbersHaveNoFraction()
{
    SyncedSettings settings = requiredSettings();
    settings.accentRed = 0.1 + 0.2;
    settings.shelfIconSize = 30;
    // The compact layout has no spaces around the colon, unlike the pretty one that
    // newLibraryEncodesEmptyLists() looks for.
    const QByteArray json = JsonCodec::encode(settings, JsonCodec::Layout::Compact);
    // The comma is part of the check: it shows that the number ends after 30, where "30.0" or
    // "30.5" would not match.
    QVERIFY(json.contains("\"shelfIconSize\":30,"));
    QVERIFY(json.contains("\"accentRed\":0.30000000000000004"));
}

void TestLibraryJson::readsAnotherWritersFile()
{
    // A file in another writer's layout: " : " separators, unescaped and escaped
    // solidus, a lower-case id, members unsorted, an offset date.
    QFile file(QFINDTESTDATA("data/other-writer-library.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto decoded = decode(file.readAll());
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(decoded->items.size(), 2);
    // Refers into `decoded`, which must stay alive and unchanged while `folder` is in use.
    const Vantle &folder = decoded->items[1];
    QCOMPARE(folder.kind, VantleKind(VantleKind::Folder));
    QCOMPARE(folder.target, u"/home/ann/Projects"_s);
    QCOMPARE(folder.tags, (QStringList{u"Work/Research"_s, u"Über"_s}));
    QCOMPARE(folder.favorite, std::optional<bool>(true));
    // Looks up one computer's own path; the general target checked above stays separate from it.
    QCOMPARE(folder.perMacTargets.value(u"B1C2D3E4-0000-0000-0000-000000000001"_s),
             u"/Users/ann/Projects"_s);
    QCOMPARE(folder.shortcut,
             (std::optional<KeyboardShortcut>(KeyboardShortcut{3, 768, u"⇧⌘F"_s})));
    QCOMPARE(decoded->deleted.size(), 1);
    // Goes through two optionals without testing them, so the data file must keep its settings and
    // at least one search engine.
    QCOMPARE(decoded->settings->searchEngines->first().shortcode, u"g"_s);
    QCOMPARE(decoded->savedAt, utc("2024-05-03T09:00:00Z"));

    // Written back, it reads as the same library.
    const auto again = decode(encode(*decoded));
    QVERIFY(again.ok());
    // Compares the values and not the bytes: the layout and member order of the other writer are
    // not preserved.
    QCOMPARE(*again, *decoded);
}

void TestLibraryJson::refusesToWriteWhatCannotBeRead_data()
{
    QTest::addColumn<VantleLibrary>("library");
    QTest::addColumn<QString>("message");

    VantleLibrary notFinite = sampleLibrary();
    // JSON has no form for NaN or infinity, so the writer has to fail instead of putting out text
    // that no reader accepts.
    notFinite.settings->frameTransparency = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("number that is not finite") << notFinite << u"not finite"_s;

    VantleLibrary invalidDate = sampleLibrary();
    // A default QDateTime is invalid and names no instant that could be written.
    invalidDate.savedAt = QDateTime();
    QTest::newRow("invalid date") << invalidDate << u"date"_s;
}

void TestLibraryJson::refusesToWriteWhatCannotBeRead()
{
    QFETCH(VantleLibrary, library);
    QFETCH(QString, message);
    JsonCodec codec;
    const auto bytes = codec.encodeLibrary(library);
    QVERIFY(!bytes.ok());
    QVERIFY2(bytes.error().contains(message), qPrintable(bytes.error()));

    // In pieces too, with the value after the last item: its piece is held back.
    const Pieces written = encodeInPieces(library, 1);
    const auto &error = written.error;
    const QByteArray handedOver = written.joined();
    QVERIFY(error);
    QVERIFY2(error->contains(message), qPrintable(*error));
    // Members are written in sorted order, deleted, items, savedAt, settings, version, so the last
    // item is complete before either bad value is reached.
    QVERIFY(handedOver.contains(library.items.last().name.toUtf8()));
    // Holds for the bad number in the settings as well, although savedAt itself is fine there:
    // what follows the items is handed over together or not at all.
    QVERIFY(!handedOver.contains("savedAt"));
}

void TestLibraryJson::codecIsReusable()
{
    // One codec decodes a large document, a failing one and a small one in turn.
    VantleLibrary big = sampleLibrary();
    // Adds 490 items to the three of the sample, so that any buffers the codec keeps have grown
    // before the small document.
    for (int i = 10; i < 500; ++i)
        big.items.append(item(i));
    JsonCodec codec;
    // The result is turned into a QByteArray at once, before the same codec is used again.
    const QByteArray bigJson = codec.encodeLibrary(big)->toByteArray();
    QCOMPARE(codec.decodeLibrary(bigJson)->items.size(), big.items.size());
    // Fails because the other mandatory members are missing; the calls after it show that a
    // failure leaves the codec usable.
    QVERIFY(!codec.decodeLibrary("{\"version\":1}"_ba).ok());
    const QByteArray smallJson = codec.encodeLibrary(VantleLibrary{})->toByteArray();
    // An empty library takes well under 200 bytes, so any remains of the large document would show
    // in the size.
    QVERIFY(smallJson.size() < 200);
    QCOMPARE(codec.decodeLibrary(smallJson)->items.size(), 0);
}

namespace {

// A library whose items and deletion records are many and hold characters of
// every UTF-8 length, so that pieces cut anywhere inside one would show.
VantleLibrary largeLibrary()
{
    // The loop brings the library to 53 items and 51 deletion records. Record ids start at 1010,
    // clear of the item ids.
    VantleLibrary library = sampleLibrary();
    for (int i = 10; i < 60; ++i) {
        Vantle v = item(i);
        // The characters take two, three and four bytes in UTF-8, next to ASCII with one.
        v.name = u"Café ☕ \U0001D11E %1"_s.arg(i);
        // From 70 to 413 two-byte characters, so the items differ in size and pieces end at
        // varying places.
        v.notes = QString(i * 7, QChar(0x00E9));
        library.items.append(v);
        library.deleted.insert(uuid(1000 + i), utc("2024-04-01T00:00:00Z"));
    }
    return library;
}

// Tells whether the bytes are complete UTF-8 on their own. A character cut at the end counts as an
// error because the stateless decoder does not keep its start for a later call.
bool isWholeText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy result, and the work is done when it is converted to QString.
    // hasError() must therefore be asked after this line.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError() && !text.contains(QChar::ReplacementCharacter);
}

} // namespace

void TestLibraryJson::piecesMakeTheWholeDocument_data()
{
    QTest::addColumn<JsonCodec::Layout>("layout");
    QTest::addColumn<qint64>("pieceSize");
    QTest::addColumn<int>("leastPieces");

    // At least one piece for every item and every deletion record.
    QTest::newRow("a piece at every place") << JsonCodec::Layout::Pretty << qint64(1) << 100;
    // The minimum is deliberately low: it proves that the text was split, without fixing how many
    // pieces there are.
    QTest::newRow("several items a piece") << JsonCodec::Layout::Pretty << qint64(1500) << 4;
    QTest::newRow("compact") << JsonCodec::Layout::Compact << qint64(700) << 4;
    // 2^30 bytes are never reached, so everything arrives in one final piece, which is allowed to
    // be shorter than the size asked for.
    QTest::newRow("larger than the document")
        << JsonCodec::Layout::Pretty << (qint64(1) << 30) << 1;
}

void TestLibraryJson::piecesMakeTheWholeDocument()
{
    QFETCH(JsonCodec::Layout, layout);
    QFETCH(qint64, pieceSize);
    QFETCH(int, leastPieces);
    const VantleLibrary library = largeLibrary();
    const Pieces written = encodeInPieces(library, size_t(pieceSize), layout);
    const auto &error = written.error;
    const auto &pieces = written.pieces;
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    // Without a minimum, a writer that ignored the piece size and handed over everything at once
    // would pass the checks below.
    QVERIFY2(pieces.size() >= leastPieces, qPrintable(QString::number(pieces.size())));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Only the last piece may be short, and no piece cuts a character.
        QVERIFY2(i == pieces.size() - 1 || pieces[i].size() >= pieceSize, pieces[i].constData());
        QVERIFY2(isWholeText(pieces[i]), qPrintable(QString::number(i)));
    }
    // Splitting must not change a byte: the joined pieces equal the text written in one go with
    // the same layout.
    QCOMPARE(written.joined(), encode(library, layout));
    QCOMPARE(*decode(written.joined()), library);
}

void TestLibraryJson::refusedPieceStopsTheWriting()
{
    JsonCodec codec;
    int offered = 0;
    const auto error = codec.encodeLibrary(largeLibrary(), JsonCodec::Layout::Pretty, 1,
                                           [&offered](QByteArrayView) {
                                               ++offered;
                                               // Accepts the first two pieces and refuses the
                                               // third.
                                               return offered < 3;
                                           });
    QVERIFY(error);
    // Nothing is wrong with the library here, so the error can only stem from the refusal.
    QVERIFY2(error->startsWith(u"The library cannot be written"_s), qPrintable(*error));
    // Exactly three calls: after a refusal the callback is not called again.
    QCOMPARE(offered, 3);
}

void TestLibraryJson::valueThatCannotBeWrittenIsNotHandedOver()
{
    // An item in the middle whose date cannot be written: the pieces stop
    // before it, and the writer's error is the one given.
    VantleLibrary library = largeLibrary();
    // Index 30 is past the three sample items and 27 more counted from 10, so this is item 37,
    // with finished items before it and untouched ones after it.
    library.items[30].modifiedAt = QDateTime();
    const Pieces written = encodeInPieces(library, 1);
    const auto &error = written.error;
    const QByteArray handedOver = written.joined();
    QVERIFY(error);
    QVERIFY2(error->contains(u"date"_s), qPrintable(*error));
    // Everything up to the item before the bad one has been handed over.
    QVERIFY(handedOver.contains(library.items[29].name.toUtf8()));
    // The bad item is missing as a whole, including its name, which could have been written. The
    // text of an item is held back until the item is complete.
    QVERIFY(!handedOver.contains(library.items[30].name.toUtf8()));
    QVERIFY(!handedOver.contains(library.items[31].name.toUtf8()));
}

void TestLibraryJson::recurringTextsReadBackEach()
{
    // Tags and computer identifiers recur from item to item and are read once
    // each: hundreds of them, some differing only in their last character or
    // in length, each one read back as it was.
    VantleLibrary library = sampleLibrary();
    // 390 items with tags numbered modulo 150, so each of those texts occurs two or three times,
    // while "only %1" occurs once.
    for (int i = 10; i < 400; ++i) {
        Vantle v = item(i);
        // Appending 'x' gives pairs such as "tag 1x" and "tag 10", equal in length and different
        // in the last character alone. The last tag is empty; a null and an empty QString compare
        // equal, so either may come back.
        v.tags = {u"tag %1"_s.arg(i % 150), u"tag %1"_s.arg(i % 150) + u'x',
                  u"Ünïcode/%1"_s.arg(i % 7), u"only %1"_s.arg(i), QString()};
        // Three computer identifiers serve as keys for all the added items, each with a path of
        // its own.
        v.perMacTargets.insert(u"COMPUTER-%1"_s.arg(i % 3), u"/home/%1"_s.arg(i));
        library.items.append(v);
    }
    const auto decoded = decode(encode(library));
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(*decoded, library);
}

void TestLibraryJson::poolSharesEachText()
{
    // Thousands of texts, so that the table grows several times: each one
    // asked for again comes back as the same shared text, never as another.
    std::vector<std::string> texts{"", "a", "ab", "ba", "abcdefgh", "abcdefghi", "abcdefgi"};
    // Odd numbers give short texts and even ones longer texts, up to 3007 together with the seven
    // above.
    for (int i = 0; i < 3000; ++i)
        texts.push_back((i % 2 ? "tag " : "a longer text, number ") + std::to_string(i));
    JsonReader::StringPool pool;
    // Holds on to the first result for each text, so its buffer stays alive and its address cannot
    // be taken over by another string.
    std::vector<QString> first;
    for (const std::string &text : texts)
        first.push_back(pool.string(text));
    // A second pass after the table has reached its full size, so texts entered before it grew
    // must still be found afterwards.
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString again = pool.string(texts[i]);
        QCOMPARE(again, QString::fromStdString(texts[i]));
        // Equal addresses prove that the buffer is shared and not merely equal in content. Empty
        // strings are left out, as they need not have a buffer of their own.
        if (!again.isEmpty())
            QCOMPARE(again.constData(), first[i].constData());
    }
}

// The numbers stand for uuid(n). `answer` is the return value, true when at least one item was
// removed, and `recorded` lists the ids with a deletion record afterwards, including 7 from the
// sample.
void TestLibraryJson::deleteItems_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QList<int>>("remaining");
    QTest::addColumn<QList<int>>("recorded");

    // Id 42 belongs to no item, so it gets no record, yet the answer is true because 2 was
    // removed.
    QTest::newRow("one present and one never present")
        << QList<int>{2, 42} << true << QList<int>{1, 3} << QList<int>{7, 2};
    QTest::newRow("only absent ids")
        << QList<int>{42, 43} << false << QList<int>{1, 2, 3} << QList<int>{7};
    QTest::newRow("empty set") << QList<int>{} << false << QList<int>{1, 2, 3} << QList<int>{7};
    QTest::newRow("all, order of the rest kept")
        << QList<int>{1, 3} << true << QList<int>{2} << QList<int>{7, 1, 3};
}

void TestLibraryJson::deleteItems()
{
    QFETCH(QList<int>, ids);
    QFETCH(bool, answer);
    QFETCH(QList<int>, remaining);
    QFETCH(QList<int>, recorded);

    VantleLibrary library = sampleLibrary();
    QSet<QUuid> set;
    for (int n : ids)
        set.insert(uuid(n));
    const QDateTime at = utc("2024-06-01T00:00:00Z");
    QCOMPARE(library.deleteItems(set, at), answer);

    QList<int> remainingIds;
    // as_const keeps the range loop from detaching the list, which would copy it if it were
    // shared.
    for (const Vantle &v : std::as_const(library.items))
        remainingIds << int(v.id.data1);
    QCOMPARE(remainingIds, remaining);
    // The equal count together with the lookups below means that these ids have records and no
    // others do.
    QCOMPARE(library.deleted.size(), recorded.size());
    for (int n : recorded) {
        QVERIFY(library.deleted.contains(uuid(n)));
        // The record for 7 was there before and has its own date; the new ones must have the date
        // passed in.
        if (n != 7)
            QCOMPARE(library.deleted.value(uuid(n)), at);
    }
}

void TestLibraryJson::deleteItemsReplacesOlderRecord()
{
    VantleLibrary library = sampleLibrary();
    // Item 2 is still in the list while a record already says it was deleted, a state the deletion
    // has to cope with.
    library.deleted.insert(uuid(2), utc("2024-01-01T00:00:00Z")); // from a merge
    QVERIFY(library.deleteItems({uuid(2)}, utc("2024-06-01T00:00:00Z")));
    // The date of the new deletion takes the place of the January one; keeping the older record
    // would make the deletion look months earlier.
    QCOMPARE(library.deleted.value(uuid(2)), utc("2024-06-01T00:00:00Z"));
}

QTEST_GUILESS_MAIN(TestLibraryJson)
#include "tst_libraryjson.moc"
