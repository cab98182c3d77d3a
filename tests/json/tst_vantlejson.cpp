/*
 * Checks the JSON text written for a Vantle, what is read back from it, and how a target is
 * normalized. Most tests start from minimalVantle() or fullVantle(), encode it with JsonCodec,
 * then look at the bytes or decode them and compare whole values. Tests of bad input change one
 * member of valid output, through a QJsonObject or directly in the compact text, so that a failure
 * can only come from that member. Errors are matched by a fragment of their message.
 */
#include "core/json/jsoncodec.h"
#include "json/jsontestsupport.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The trailing Z in the text is what makes the result UTC; Qt::ISODate reads a text without an
// offset as local time. Text that cannot be parsed gives an invalid QDateTime, not a failure here.
QDateTime utc(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// A Vantle with every optional field unset.
Vantle minimalVantle()
{
    // Other tests depend on these exact values: some replace "name":"Docs" or "openCount":0 in the
    // encoded text, and a replacement that finds nothing changes nothing. Fixed dates and a fixed
    // id keep the expected bytes the same on each run.
    return Vantle{.id = QUuid::fromString(u"0f6d3a1c-4b2e-4c8f-9a7d-1e2f3a4b5c6d"_s),
                  .name = u"Docs"_s,
                  .target = u"https://example.com/docs"_s,
                  .kind = VantleKind::Web,
                  .createdAt = utc("2024-05-01T10:00:00Z"),
                  .modifiedAt = utc("2024-05-02T11:30:00Z")};
}

// Sets the nine optional fields on top of the minimal value, and gives the required ones contents
// that are easy to damage: quotes, a tab, non-ASCII text, a negative number.
Vantle fullVantle()
{
    Vantle v = minimalVantle();
    v.tags = {u"Work/Research"_s, u"ünïcode ✓"_s};
    v.notes = u"line one\nline \"two\"\t\\ 🚀"_s;
    v.lastOpenedAt = utc("2024-06-01T08:00:00Z");
    v.openCount = 9007199254740993; // 2^53 + 1: not representable as a double
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end. It counts four raw bytes, the nine characters of " bookmark" and the closing zero: 14.
    v.bookmarkData = QByteArray("\x00\x01\xfe\xff bookmark", 14);
    // B is listed before A, while the written text is expected to have A first.
    v.perMacTargets = {{u"DEVICE-B"_s, u"/home/b/Docs"_s}, {u"DEVICE-A"_s, u"/home/a/Docs"_s}};
    v.customIconData = QByteArray(300, '\x7f');
    v.customEmoji = u"📚"_s;
    v.customSymbolName = u"star.fill"_s;
    v.customSymbolColor = u"#FFAA00"_s;
    // False, not unset, so the member must still be written.
    v.favorite = false;
    v.openWithAppPath = u"/usr/share/applications/firefox.desktop"_s;
    v.openFolderInTerminal = true;
    v.manualOrder = -3;
    v.shortcut = KeyboardShortcut{44, 2304, u"⌥⌘/"_s};
    return v;
}

// Parses with Qt's own reader, not JsonCodec, to get an object whose members a test can remove or
// replace.
QJsonObject toObject(const Vantle &v)
{
    return QJsonDocument::fromJson(JsonCodec::encode(v)).object();
}

// Writes the edited object with Qt's writer, so the codec also gets a layout that is not its own.
// The error, if there is one, is returned to the caller to check.
Result<Vantle> decode(const QJsonObject &object)
{
    JsonCodec codec;
    return codec.decodeVantle(QJsonDocument(object).toJson());
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot it
// is named after, which then runs once a row. There are no fields, so nothing carries over between
// tests.
class TestVantleJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void minimalVantleHasTwelveMembers();
    void writtenMembersAreSortedAndPretty();
    void stringsAreEscapedExactly();
    void escapesAtEveryPlaceOfALongText_data();
    void escapesAtEveryPlaceOfALongText();
    void roundTrip_data();
    void roundTrip();
    void favoriteFalseAndUnsetStayApart();
    void readsAnyWritersLayout();
    void rejectsBadMembers_data();
    void rejectsBadMembers();
    void acceptsNullForOptionalMembers();
    void ignoresUnknownMembers();
    void integralNumbers_data();
    void integralNumbers();
    void rejectsInvalidText_data();
    void rejectsInvalidText();
    void loneSurrogateIsWrittenAsReplacement();
    void normalizedTarget_data();
    void normalizedTarget();
};

void TestVantleJson::minimalVantleHasTwelveMembers()
{
    const QByteArray json = JsonCodec::encode(minimalVantle());
    // An unset optional field leaves no member at all, not a null. The lists are compared in
    // order, so a member out of place fails as well.
    QCOMPARE(memberNames(json),
             (QStringList{u"createdAt"_s, u"id"_s, u"kind"_s, u"manualOrder"_s, u"modifiedAt"_s,
                          u"name"_s, u"notes"_s, u"openCount"_s, u"openFolderInTerminal"_s,
                          u"perMacTargets"_s, u"tags"_s, u"target"_s}));
}

void TestVantleJson::writtenMembersAreSortedAndPretty()
{
    const QByteArray json = JsonCodec::encode(fullVantle());
    const QStringList names = memberNames(json);
    // The twelve members of the minimal Vantle and the nine optional ones.
    QCOMPARE(names.size(), 21);
    QStringList sorted = names;
    sorted.sort();
    QCOMPARE(names, sorted);
    // Pretty: one member a line, two-space indents, " : " between name and value,
    // and map members sorted too.
    QVERIFY(json.startsWith("{\n  \"bookmarkData\" : \""));
    // The solidus is escaped as \/ even in plain paths, and the last member of the nested object
    // has no comma after it.
    QVERIFY(
        json.contains("\n  \"perMacTargets\" : {\n    \"DEVICE-A\" : \"\\/home\\/a\\/Docs\",\n    "
                      "\"DEVICE-B\" : \"\\/home\\/b\\/Docs\"\n  },\n"));
    // The id is written in capitals and without braces, though minimalVantle() gives it in lower
    // case.
    QVERIFY(json.contains("\n  \"id\" : \"0F6D3A1C-4B2E-4C8F-9A7D-1E2F3A4B5C6D\",\n"));
    QVERIFY(json.contains("\n  \"createdAt\" : \"2024-05-01T10:00:00Z\",\n"));
    // The text ends at the brace, with no line break after it.
    QVERIFY(json.endsWith("\n}"));
    // Empty containers stay on one line.
    const QByteArray minimal = JsonCodec::encode(minimalVantle());
    QVERIFY(minimal.contains("\"tags\" : [],"));
    QVERIFY(minimal.contains("\"perMacTargets\" : {},"));
}

void TestVantleJson::stringsAreEscapedExactly()
{
    Vantle v = minimalVantle();
    // Quotes, backslash, solidus and control characters must be escaped. The accented, Japanese
    // and emoji characters and U+2028 must go out as raw UTF-8.
    v.name = u"a/b \"q\" \\ é 日本 😀 \x01\u2028\b\u0080"_s;
    const QByteArray json = JsonCodec::encode(v, JsonCodec::Layout::Compact);
    // \b has its short escape; U+0080 is two bytes of UTF-8, like any non-ASCII character.
    QVERIFY2(json.contains("\"name\":\"a\\/b \\\"q\\\" \\\\ é 日本 😀 \\u0001\u2028\\b\xC2\x80\""),
             json.constData());
    QVERIFY(json.contains("\"target\":\"https:\\/\\/example.com\\/docs\""));
}

void TestVantleJson::escapesAtEveryPlaceOfALongText_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QByteArray>("written");
    // Plain ASCII is copied eight units at a time; each of these must stop the
    // run wherever it falls in it.
    QTest::newRow("quote") << u"\""_s << "\\\""_ba;
    QTest::newRow("backslash") << u"\\"_s << "\\\\"_ba;
    QTest::newRow("solidus") << u"/"_s << "\\/"_ba;
    QTest::newRow("line feed") << u"\n"_s << "\\n"_ba;
    // The rows from here sit on both sides of each limit: 0x1f is the last control character
    // before the space and is escaped, the space is not; 0x7f is still one byte, U+0080 is the
    // first to take two.
    QTest::newRow("unit separator") << u"\x1f"_s << "\\u001f"_ba;
    QTest::newRow("delete is written as it is") << u"\x7f"_s << "\x7f"_ba;
    QTest::newRow("space is written as it is") << u" "_s << " "_ba;
    QTest::newRow("U+0080, the first past the run") << u"\u0080"_s << "\xC2\x80"_ba;
    QTest::newRow("two-byte character") << u"é"_s << "\xC3\xA9"_ba;
    QTest::newRow("emoji") << u"😀"_s << "\xF0\x9F\x98\x80"_ba;
}

void TestVantleJson::escapesAtEveryPlaceOfALongText()
{
    QFETCH(QString, character);
    QFETCH(QByteArray, written);
    // Twenty places cover each offset in the first two runs of eight, and four more in the rest
    // behind them. The filler keeps the length constant: with before at 9, the name is nine a, the
    // character, then ten b.
    for (int before = 0; before < 20; ++before) {
        Vantle v = minimalVantle();
        v.name = QString(before, u'a') + character + QString(19 - before, u'b');
        const QByteArray json = JsonCodec::encode(v, JsonCodec::Layout::Compact);
        // Both quotes are part of the expected text, so a filler character lost or written twice
        // next to the escape fails too.
        const QByteArray expected =
            "\"name\":\"" + QByteArray(before, 'a') + written + QByteArray(19 - before, 'b') + '"';
        QVERIFY2(json.contains(expected),
                 qPrintable(u"%1 before it: "_s.arg(before) + QString::fromUtf8(json)));
    }
}

void TestVantleJson::roundTrip_data()
{
    QTest::addColumn<Vantle>("vantle");
    QTest::newRow("every optional field unset") << minimalVantle();
    QTest::newRow("every field set") << fullVantle();
    // An empty name or target is valid and must not be refused, and the empty emoji and data must
    // compare equal after the trip.
    Vantle emptyTexts = minimalVantle();
    emptyTexts.name.clear();
    emptyTexts.target.clear();
    emptyTexts.customEmoji = QString();
    emptyTexts.bookmarkData = QByteArray();
    QTest::newRow("empty texts and empty data") << emptyTexts;
}

void TestVantleJson::roundTrip()
{
    QFETCH(Vantle, vantle);
    for (const auto layout : {JsonCodec::Layout::Pretty, JsonCodec::Layout::Compact}) {
        JsonCodec codec;
        const auto decoded = codec.decodeVantle(JsonCodec::encode(vantle, layout));
        // Must come before the comparison: it leaves the test on failure, so a failed result is
        // never dereferenced.
        QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
        QCOMPARE(*decoded, vantle);
    }
}

// The field has three states, and isFavorite() is false for two of them. Only the optional itself
// tells them apart: unset writes no member and reads back as nullopt, false writes "favorite" :
// false and reads back as a set false.
void TestVantleJson::favoriteFalseAndUnsetStayApart()
{
    Vantle unset = minimalVantle();
    Vantle isFalse = minimalVantle();
    isFalse.favorite = false;
    JsonCodec codec;
    const auto readUnset = codec.decodeVantle(JsonCodec::encode(unset));
    // One codec reads both texts, so the second result must not depend on the first.
    const auto readFalse = codec.decodeVantle(JsonCodec::encode(isFalse));
    QVERIFY(readUnset && readFalse);
    QCOMPARE(readUnset->favorite, std::nullopt);
    QCOMPARE(readFalse->favorite, std::optional<bool>(false));
    QVERIFY(!readUnset->isFavorite());
    QVERIFY(!readFalse->isFavorite());
    QVERIFY(!JsonCodec::encode(*readUnset).contains("favorite"));
    QVERIFY(JsonCodec::encode(*readFalse).contains("\"favorite\" : false"));
}

void TestVantleJson::readsAnyWritersLayout()
{
    // Another writer's layout: members in another order, tabs, no spaces, an
    // unescaped solidus, a lower-case id, an escaped non-ASCII character.
    const QByteArray json =
        "{\"tags\":[\"Work/Research\"],\t\"target\" :\"https://example.com/docs\","
        "\"name\":\"D\\u00f6cs\",\"kind\":\"web\",\"notes\":\"\",\r\n"
        "\"id\":\"0f6d3a1c-4b2e-4c8f-9a7d-1e2f3a4b5c6d\",\"openCount\":0,"
        "\"createdAt\":\"2024-05-01T10:00:00Z\",\"modifiedAt\":\"2024-05-02T13:30:00+02:00\","
        "\"perMacTargets\":{},\"openFolderInTerminal\":false,\"manualOrder\":0}";
    JsonCodec codec;
    const auto decoded = codec.decodeVantle(json);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    // Only the name and tags differ from the minimal value. The id must therefore match whatever
    // its case, and 13:30 at +02:00 must equal 11:30 UTC as the same moment.
    Vantle expected = minimalVantle();
    expected.name = u"Döcs"_s;
    expected.tags = {u"Work/Research"_s};
    QCOMPARE(*decoded, expected);
}

void TestVantleJson::rejectsBadMembers_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value"); // Undefined: the member is removed
    // A fragment the error must contain. It starts with the member's path where the row is about a
    // value, so a right refusal for the wrong member still fails.
    QTest::addColumn<QString>("message");

    const QJsonValue missing(QJsonValue::Undefined);
    // The same twelve members that minimalVantleHasTwelveMembers() expects to be written without
    // fail; a new required member belongs in both lists.
    for (const char *name :
         {"id", "name", "target", "kind", "tags", "notes", "createdAt", "modifiedAt", "openCount",
          "perMacTargets", "openFolderInTerminal", "manualOrder"}) {
        QTest::addRow("required %s missing", name)
            << QString::fromLatin1(name) << missing
            << u"the member \"%1\" is missing"_s.arg(QLatin1StringView(name));
    }
    QTest::newRow("kind in capitals")
        << u"kind"_s << QJsonValue(u"Web"_s) << u"kind: \"Web\" is not one of"_s;
    // Text that looks like a number is not converted.
    QTest::newRow("string for openCount")
        << u"openCount"_s << QJsonValue(u"3"_s) << u"openCount: expected"_s;
    QTest::newRow("number for name") << u"name"_s << QJsonValue(3) << u"name: expected a string"_s;
    QTest::newRow("fractional openCount")
        << u"openCount"_s << QJsonValue(1.5) << u"openCount: expected a whole"_s;
    // Dates are whole seconds only; a fraction is refused, not cut off.
    QTest::newRow("date with fraction") << u"createdAt"_s << QJsonValue(u"2024-05-01T10:00:00.5Z"_s)
                                        << u"createdAt: \"2024-05-01T10:00:00.5Z\" is not a date"_s;
    QTest::newRow("date without time")
        << u"modifiedAt"_s << QJsonValue(u"2024-05-01"_s) << u"modifiedAt:"_s;
    // The space and the exclamation mark are outside the Base64 alphabet. They must cause an
    // error, whereas QByteArray::fromBase64() skips such characters by default.
    QTest::newRow("bad Base64") << u"bookmarkData"_s << QJsonValue(u"not base64!"_s)
                                << u"bookmarkData:"_s;
    QTest::newRow("bad id") << u"id"_s << QJsonValue(u"1234"_s)
                            << u"id: \"1234\" is not an identifier"_s;
    // The index in the message counts from zero, so the number 2, the second element, is tags[1].
    QTest::newRow("tag that is a number")
        << u"tags"_s << QJsonValue(QJsonArray{u"a"_s, 2}) << u"tags[1]:"_s;
    QTest::newRow("tags as one string")
        << u"tags"_s << QJsonValue(u"Work"_s) << u"tags: expected an array"_s;
    // For a map the path names the key, here DEV, after a dot.
    QTest::newRow("perMacTargets value not text")
        << u"perMacTargets"_s << QJsonValue(QJsonObject{{u"DEV"_s, 1}}) << u"perMacTargets.DEV:"_s;
    // Null stands for "unset" only in optional members; acceptsNullForOptionalMembers() covers
    // those.
    QTest::newRow("null for a required member")
        << u"notes"_s << QJsonValue(QJsonValue::Null) << u"notes:"_s;
    QTest::newRow("favorite as text") << u"favorite"_s << QJsonValue(u"true"_s) << u"favorite:"_s;
    // The shortcut is optional as a whole, but once present it must be complete.
    QTest::newRow("shortcut without label")
        << u"shortcut"_s << QJsonValue(QJsonObject{{u"keyCode"_s, 44}, {u"modifiers"_s, 256}})
        << u"shortcut: the member \"label\" is missing"_s;
    QTest::newRow("negative key code")
        << u"shortcut"_s
        << QJsonValue(QJsonObject{{u"keyCode"_s, -1}, {u"modifiers"_s, 256}, {u"label"_s, u"x"_s}})
        << u"shortcut.keyCode:"_s;
}

void TestVantleJson::rejectsBadMembers()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    QFETCH(QString, message);
    QJsonObject object = toObject(minimalVantle());
    // An undefined value marks the rows that test a missing member.
    if (value.isUndefined())
        object.remove(member);
    else
        object.insert(member, value);
    const auto decoded = decode(object);
    QVERIFY(!decoded.ok());
    QVERIFY2(decoded.error().contains(message), qPrintable(decoded.error()));
}

void TestVantleJson::acceptsNullForOptionalMembers()
{
    QJsonObject object = toObject(minimalVantle());
    // These nine are the members that minimalVantle() leaves out; a null must read the same as no
    // member, so the result equals the minimal value.
    for (const auto &name : {u"lastOpenedAt"_s, u"bookmarkData"_s, u"customIconData"_s,
                             u"customEmoji"_s, u"customSymbolName"_s, u"customSymbolColor"_s,
                             u"favorite"_s, u"openWithAppPath"_s, u"shortcut"_s})
        object.insert(name, QJsonValue::Null);
    const auto decoded = decode(object);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(*decoded, minimalVantle());
}

void TestVantleJson::ignoresUnknownMembers()
{
    QJsonObject object = toObject(minimalVantle());
    // Were the codec to match names without regard to case, the 5 below would be refused as a
    // name.
    object.insert(u"color"_s, u"red"_s);
    object.insert(u"Name"_s, 5); // names are case-sensitive: not "name"
    const auto decoded = decode(object);
    QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
    QCOMPARE(*decoded, minimalVantle());
}

void TestVantleJson::integralNumbers_data()
{
    QTest::addColumn<QByteArray>("openCount");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");

    // A reader that went through a double would give 9007199254740992 here.
    QTest::newRow("above 2^53 exactly")
        << "9007199254740993"_ba << true << qint64(9007199254740993);
    QTest::newRow("largest 64-bit value")
        << "9223372036854775807"_ba << true << std::numeric_limits<qint64>::max();
    QTest::newRow("smallest 64-bit value")
        << "-9223372036854775808"_ba << true << std::numeric_limits<qint64>::min();
    // This is 2^63; it must be refused, not wrapped to a negative number or rounded down. In rows
    // that are not valid the last column is not used.
    QTest::newRow("one more than fits") << "9223372036854775808"_ba << false << qint64(0);
    QTest::newRow("integral value written with a fraction") << "1.0"_ba << true << qint64(1);
    QTest::newRow("exponent form of a whole number") << "2e3"_ba << true << qint64(2000);
    QTest::newRow("fraction") << "1.5"_ba << false << qint64(0);
    // A whole number, but far outside 64 bits, so being whole is not enough.
    QTest::newRow("huge double") << "1e300"_ba << false << qint64(0);
}

void TestVantleJson::integralNumbers()
{
    QFETCH(QByteArray, openCount);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    QByteArray json = JsonCodec::encode(minimalVantle(), JsonCodec::Layout::Compact);
    // The number is put into the text by hand because it must reach the codec as spelled; a
    // QJsonObject would write 2e3 as 2000. The pattern relies on the compact layout having no
    // spaces around the colon.
    json.replace("\"openCount\":0", QByteArray("\"openCount\":" + openCount));
    JsonCodec codec;
    const auto decoded = codec.decodeVantle(json);
    QCOMPARE(decoded.ok(), valid);
    if (valid) {
        QCOMPARE(decoded->openCount, value);
        // Only plain integers must come back with the same digits. The count is held as an
        // integer, so 1.0 and 2e3 lose their spelling.
        if (!openCount.contains('.') && !openCount.contains('e'))
            QVERIFY(JsonCodec::encode(*decoded, JsonCodec::Layout::Compact)
                        .contains(QByteArray("\"openCount\":" + openCount)));
    }
}

void TestVantleJson::rejectsInvalidText_data()
{
    QTest::addColumn<QByteArray>("name"); // the raw JSON text of the name member's value
    QTest::addColumn<QString>("message");

    QTest::newRow("invalid UTF-8 byte") << "\"bad \xff byte\""_ba << u"not valid UTF-8"_s;
    // These two bytes are a longer form of the solidus, 0x2F, which UTF-8 forbids.
    QTest::newRow("overlong encoding") << "\"\xc0\xaf\""_ba << u"not valid UTF-8"_s;
    // A high surrogate must be followed by an escaped low one; here the string ends instead.
    QTest::newRow("lone high surrogate escape") << "\"\\uD800\""_ba << u"invalid escape"_s;
    QTest::newRow("lone low surrogate escape") << "\"\\uDC00 x\""_ba << u"invalid escape"_s;
    // The string then runs on to the quote that opens "notes", and the bare word after it is a
    // syntax error.
    QTest::newRow("unterminated string") << "\"open"_ba << u"cannot be read"_s;
}

void TestVantleJson::rejectsInvalidText()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, message);
    QByteArray json = JsonCodec::encode(minimalVantle(), JsonCodec::Layout::Compact);
    // Raw bytes are needed: a QString, and so a QJsonObject, cannot carry invalid UTF-8 to the
    // codec.
    json.replace("\"name\":\"Docs\"", QByteArray("\"name\":" + name));
    JsonCodec codec;
    const auto decoded = codec.decodeVantle(json);
    QVERIFY(!decoded.ok());
    QVERIFY2(decoded.error().contains(message), qPrintable(decoded.error()));
}

void TestVantleJson::loneSurrogateIsWrittenAsReplacement()
{
    Vantle v = minimalVantle();
    // The b is no low surrogate, so the unit before it has no partner and no UTF-8 form.
    v.name = u"a"_s + QChar(0xD800) + u"b"_s;
    const QByteArray json = JsonCodec::encode(v, JsonCodec::Layout::Compact);
    // The literal is split because \xbd directly followed by b would be read as one longer hex
    // escape.
    QVERIFY(json.contains("\"name\":\"a\xef\xbf\xbd"
                          "b\""));
    JsonCodec codec;
    const auto decoded = codec.decodeVantle(json);
    QVERIFY(decoded.ok());
    QCOMPARE(decoded->name, u"a\uFFFDb"_s);
}

void TestVantleJson::normalizedTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<VantleKind>("kind");
    QTest::addColumn<QString>("expected");

    // VantleKind(...) gives the value the exact type of its column, which Qt Test checks for each
    // item of a row.
    QTest::newRow("web: fragment and lone slash dropped, lower case")
        << u"https://Example.COM/#Top"_s << VantleKind(VantleKind::Web) << u"https://example.com"_s;
    // Has the same result as the row above, so both spellings count as one address.
    QTest::newRow("web: same address without them")
        << u"https://example.com"_s << VantleKind(VantleKind::Web) << u"https://example.com"_s;
    QTest::newRow("web: path and query lower-cased")
        << u"https://example.com/Docs?Q=A#x"_s << VantleKind(VantleKind::Web)
        << u"https://example.com/docs?q=a"_s;
    // The kind is Web, yet the text is treated as a path: the doubled slash becomes one and the
    // last is dropped.
    QTest::newRow("web: not a URL is a path")
        << u"not//a url/"_s << VantleKind(VantleKind::Web) << u"not/a url"_s;
    QTest::newRow("email: lower case")
        << u"mailto:Ann@Example.com"_s << VantleKind(VantleKind::Email)
        << u"mailto:ann@example.com"_s;
    QTest::newRow("folder: trailing slash removed")
        << u"/home/ann/Projects/"_s << VantleKind(VantleKind::Folder) << u"/home/ann/Projects"_s;
    // The single dot goes, and b/.. cancels out, which leaves a/c.txt under /home/ann.
    QTest::newRow("file: dots and doubled slashes resolved")
        << u"/home/ann//a/./b/../c.txt"_s << VantleKind(VantleKind::File) << u"/home/ann/a/c.txt"_s;
    // The expected text is built at run time, as the home directory depends on who runs the test.
    QTest::newRow("file: tilde expanded")
        << u"~/notes.txt"_s << VantleKind(VantleKind::File) << QDir::homePath() + u"/notes.txt"_s;
}

void TestVantleJson::normalizedTarget()
{
    QFETCH(QString, target);
    QFETCH(VantleKind, kind);
    QFETCH(QString, expected);
    Vantle v = minimalVantle();
    v.target = target;
    v.kind = kind;
    QCOMPARE(v.normalizedTarget(), expected);
}

// Runs with a QCoreApplication only, so no display is needed.
QTEST_GUILESS_MAIN(TestVantleJson)
#include "tst_vantlejson.moc"
