/*
 * Checks the conversion of single values between JSON text and Qt types: dates in both directions,
 * and identifiers read and written back. Each test takes its rows from the data slot of the same
 * name. Reading returns an optional that is empty for refused text, so the tests check has_value()
 * before they look at the value. Dates are accepted in one strict form with a zone, come back in
 * UTC and have whole seconds; an instant beyond years 0 to 9999 is moved to the nearest end of
 * that range.
 */
#include "core/json/jsonscalars.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestJsonScalars : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parseDate_data();
    void parseDate();
    void writeDate_data();
    void writeDate();
    void uuid_data();
    void uuid();
};

// Refused rows carry 0 in the last column as a filler, which parseDate() does not compare.
void TestJsonScalars::parseDate_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("secsSinceEpoch");

    QTest::newRow("UTC with Z") << "2024-05-01T10:00:00Z"_ba << true << qint64(1714557600);
    // The offset is subtracted to reach UTC: 12:00 minus +02:00 is 10:00, the same instant as in
    // the row above.
    QTest::newRow("positive offset is east of UTC")
        << "2024-05-01T12:00:00+02:00"_ba << true << qint64(1714557600);
    // Subtracting a negative offset adds it: 05:30 plus 4:30 is 10:00. The minutes must take the
    // sign of the hours, or the result would be 09:00.
    QTest::newRow("negative offset")
        << "2024-05-01T05:30:00-04:30"_ba << true << qint64(1714557600);
    QTest::newRow("the epoch") << "1970-01-01T00:00:00Z"_ba << true << qint64(0);
    QTest::newRow("before the epoch") << "1969-12-31T23:59:59Z"_ba << true << qint64(-1);
    QTest::newRow("leap day") << "2024-02-29T00:00:00Z"_ba << true << qint64(1709164800);
    QTest::newRow("leap day of a century divisible by 400")
        << "2000-02-29T00:00:00Z"_ba << true << qint64(951782400);
    // 2100 is divisible by 100 but not by 400, so its February has 28 days.
    QTest::newRow("no leap day in other centuries")
        << "2100-02-29T00:00:00Z"_ba << false << qint64(0);
    // An offset can carry the instant outside the years the written form holds;
    // it reads as the nearest instant that can be written again.
    QTest::newRow("offset before year 0 reads as its first second")
        << "0000-01-01T00:00:00+01:00"_ba << true << qint64(-62167219200);
    // One minute later in UTC is 00:00:59 on the first day of year 10000, which four year digits
    // cannot hold.
    QTest::newRow("offset past year 9999 reads as its last second")
        << "9999-12-31T23:59:59-00:01"_ba << true << qint64(253402300799);
    QTest::newRow("fraction of a second is refused")
        << "2024-05-01T10:00:00.5Z"_ba << false << qint64(0);
    QTest::newRow("date without time is refused") << "2024-05-01"_ba << false << qint64(0);
    QTest::newRow("missing zone is refused") << "2024-05-01T10:00:00"_ba << false << qint64(0);
    QTest::newRow("lower-case z is refused") << "2024-05-01T10:00:00z"_ba << false << qint64(0);
    QTest::newRow("offset without colon is refused")
        << "2024-05-01T10:00:00+0200"_ba << false << qint64(0);
    QTest::newRow("February 30th is refused") << "2023-02-30T10:00:00Z"_ba << false << qint64(0);
    QTest::newRow("not a leap year") << "2023-02-29T10:00:00Z"_ba << false << qint64(0);
    QTest::newRow("hour 24 is refused") << "2024-05-01T24:00:00Z"_ba << false << qint64(0);
    QTest::newRow("month 13 is refused") << "2024-13-01T10:00:00Z"_ba << false << qint64(0);
    // ':' follows '9' in ASCII: read as a digit it would make a plausible date.
    QTest::newRow("character after 9 in the year")
        << "20:4-05-01T10:00:00Z"_ba << false << qint64(0);
    // ':' minus '0' is 10, so "0:" taken as digits would give 0 * 10 + 10, a believable offset of
    // ten hours.
    QTest::newRow("character after 9 in the offset")
        << "2024-05-01T10:00:00+0::00"_ba << false << qint64(0);
    // '/' comes before '0': read as a digit it would wrap around to a
    // plausible value.
    QTest::newRow("character before 0 in the day")
        << "2024-05-1/T10:00:00Z"_ba << false << qint64(0);
    // '/' minus '0' is -1, so "1/" taken as digits would give 10 - 1, a believable hour of 9.
    QTest::newRow("character before 0 in the hour")
        << "2024-05-01T1/:00:00Z"_ba << false << qint64(0);
    QTest::newRow("space instead of T") << "2024-05-01 10:00:00Z"_ba << false << qint64(0);
    QTest::newRow("trailing text") << "2024-05-01T10:00:00Zx"_ba << false << qint64(0);
    QTest::newRow("empty") << ""_ba << false << qint64(0);
}

void TestJsonScalars::parseDate()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint64, secsSinceEpoch);
    const auto date =
        JsonScalars::parseDate(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(date.has_value(), valid);
    if (valid) {
        QCOMPARE(date->toSecsSinceEpoch(), secsSinceEpoch);
        // The offset of the text is not kept: a date read from +02:00 is in UTC too.
        QCOMPARE(date->timeSpec(), Qt::UTC);
    }
}

void TestJsonScalars::writeDate_data()
{
    QTest::addColumn<qint64>("msecsSinceEpoch");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("whole second") << qint64(1714557600000) << "2024-05-01T10:00:00Z"_ba;
    QTest::newRow("fraction is dropped") << qint64(1714557600999) << "2024-05-01T10:00:00Z"_ba;
    // Rounding has to go down, not towards zero: -1 ms divided by 1000 in integers is 0, which
    // would be written as 1970-01-01T00:00:00Z.
    QTest::newRow("fraction before 1970 is dropped towards the past")
        << qint64(-1) << "1969-12-31T23:59:59Z"_ba;
    // Day 366 of the year, the last one a day count must still place in December 2024.
    QTest::newRow("end of a leap year") << qint64(1735689599000) << "2024-12-31T23:59:59Z"_ba;
    QTest::newRow("January") << qint64(1705307400000) << "2024-01-15T08:30:00Z"_ba;
    QTest::newRow("leap day") << qint64(1709164800000) << "2024-02-29T00:00:00Z"_ba;
    QTest::newRow("leap day of a century divisible by 400")
        << qint64(951782400000) << "2000-02-29T00:00:00Z"_ba;
    // One millisecond before the first instant of year 0.
    QTest::newRow("before year 0 is written as its first second")
        << qint64(-62167219200001) << "0000-01-01T00:00:00Z"_ba;
    // Computed by Qt from a date in year 12000 instead of being written out as a number.
    QTest::newRow("past year 9999 is written as its last second")
        << QDateTime(QDate(12000, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch()
        << "9999-12-31T23:59:59Z"_ba;
}

void TestJsonScalars::writeDate()
{
    QFETCH(qint64, msecsSinceEpoch);
    QFETCH(QByteArray, text);
    std::string out;
    // The return value tells whether the date could be written; the text is appended to `out`,
    // which starts empty here.
    QVERIFY(JsonScalars::appendDate(out, QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::UTC)));
    QCOMPARE(QByteArray::fromStdString(out), text);
}

void TestJsonScalars::uuid_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("upper case") << "0F6D3A1C-4B2E-4C8F-9A7D-1E2F3A4B5C6D"_ba << true;
    QTest::newRow("lower case") << "0f6d3a1c-4b2e-4c8f-9a7d-1e2f3a4b5c6d"_ba << true;
    // QUuid::fromString() takes the form with braces, so this refusal has to come from parseUuid()
    // itself.
    QTest::newRow("braces are refused") << "{0F6D3A1C-4B2E-4C8F-9A7D-1E2F3A4B5C6D}"_ba << false;
    QTest::newRow("without hyphens is refused") << "0F6D3A1C4B2E4C8F9A7D1E2F3A4B5C6D"_ba << false;
    // Still 36 characters with four hyphens: only checking the position of each hyphen refuses it.
    QTest::newRow("hyphen out of place") << "0F6D3A1-C4B2E-4C8F-9A7D-1E2F3A4B5C6D"_ba << false;
    QTest::newRow("not hexadecimal") << "0G6D3A1C-4B2E-4C8F-9A7D-1E2F3A4B5C6D"_ba << false;
}

void TestJsonScalars::uuid()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    const auto id = JsonScalars::parseUuid(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(id.has_value(), valid);
    if (valid) {
        // Written back in upper case, whatever case it was read in.
        QCOMPARE(JsonScalars::uuidText(*id), QString::fromLatin1(text.toUpper()));
        // Qt's own parser serves as an independent reference for the value, whereas the line above
        // checks the text.
        QCOMPARE(*id, QUuid::fromString(QLatin1StringView(text)));
    }
}

QTEST_GUILESS_MAIN(TestJsonScalars)
#include "tst_jsonscalars.moc"
