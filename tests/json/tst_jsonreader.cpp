/*
 * Looks names up in a table built as a constant and compares the position returned with the
 * expected one, -1 meaning no such name. The rows come from the data slot, and the shared table
 * `members` gives their numbers meaning: an expected index is the place of the name in that list.
 * Inserting or moving a name there therefore means renumbering the rows.
 */
#include "core/json/jsonreader.h"

#include <QTest>

// The names of a record's members are found by a hash of their length and of
// their first, middle and last characters; whatever else tells two names apart
// is left to the comparison after it.
class TestJsonReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void memberNames_data();
    void memberNames();
};

namespace {

// Lengths 1, 4, 5, 7, 8, 9, 16, 17 and 20 fall on and around multiples of eight. The template
// argument is the number of names, so it changes with the list.
constexpr JsonReader::MemberTable<9> members({
    "a",
    "abcd",
    "abcde",
    "abcdefg",
    "abcdefgh",
    "abcdefghi",
    "abcdefghijklmnop",
    "abcdefghijklmnopq",
    "openFolderInTerminal",
});

} // namespace

void TestJsonReader::memberNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("index");

    QTest::newRow("one character") << QByteArray("a") << 0;
    QTest::newRow("four characters") << QByteArray("abcd") << 1;
    QTest::newRow("five characters") << QByteArray("abcde") << 2;
    QTest::newRow("seven characters") << QByteArray("abcdefg") << 3;
    QTest::newRow("one word") << QByteArray("abcdefgh") << 4;
    QTest::newRow("a word and one") << QByteArray("abcdefghi") << 5;
    QTest::newRow("two words") << QByteArray("abcdefghijklmnop") << 6;
    QTest::newRow("two words and one") << QByteArray("abcdefghijklmnopq") << 7;
    QTest::newRow("a member of a Vantle") << QByteArray("openFolderInTerminal") << 8;

    // Same length, same first, middle and last characters: only the comparison
    // can refuse these.
    QTest::newRow("second of four differs") << QByteArray("aXcd") << -1;
    QTest::newRow("second of five differs") << QByteArray("aXcde") << -1;
    // The middle of seven is index 3, 'd', which is unchanged; the X stands at index 5.
    QTest::newRow("sixth of seven differs") << QByteArray("abcdeXg") << -1;
    QTest::newRow("second of eight differs") << QByteArray("aXcdefgh") << -1;
    QTest::newRow("eighth of nine differs") << QByteArray("abcdefgXi") << -1;
    QTest::newRow("first word differs, second the same") << QByteArray("aXcdefghijklmnop") << -1;
    QTest::newRow("second word differs") << QByteArray("abcdefghijkXmnop") << -1;
    QTest::newRow("first word of seventeen differs") << QByteArray("abcdefgXijklmnopq") << -1;
    QTest::newRow("second word of seventeen differs") << QByteArray("abcdefghiXklmnopq") << -1;
    QTest::newRow("case differs") << QByteArray("openFolderInTErminal") << -1;
    // The X is at index 8. The first eight characters and the last eight, "Terminal", agree with
    // the real name, so comparing just those two ends would accept it.
    QTest::newRow("only the second word of twenty differs")
        << QByteArray("openFoldXrInTerminal") << -1;

    // Fifteen characters, a length that no name in the table has.
    QTest::newRow("prefix of a longer name") << QByteArray("abcdefghijklmno") << -1;
    QTest::newRow("longer than any name") << QByteArray("abcdefghijklmnopqrstuvwxyz") << -1;
    // Has no first, middle or last character to hash, so the length has to be dealt with before
    // any of them is read.
    QTest::newRow("empty") << QByteArray() << -1;
}

void TestJsonReader::memberNames()
{
    QFETCH(QByteArray, name);
    QFETCH(int, index);
    QCOMPARE(members.indexOf(std::string_view(name.constData(), size_t(name.size()))), index);
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below is
// required because a Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
