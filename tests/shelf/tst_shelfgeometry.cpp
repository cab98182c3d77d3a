/*
 * Checks the shelf's layout arithmetic, from tile columns, row heights, the title column and total
 * size to the way a long name is broken into lines. Layout cases go through a local compute()
 * helper that supplies two fixed-width fonts, so the expected numbers can be worked out by hand.
 * Wrapping cases call VantleLabelLayout directly. The two halves meet in the grid rows, whose
 * height grows with the number of lines the longest name needs.
 */
#include "core/shelf/shelfgeometry.h"
#include "core/shelf/vantlelabellayout.h"
#include "fakes/fixedfontmetrics.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Names are measured at 7 points a character and section titles at 8, so a layout that mixed up
// the two fonts would miss the expected label width.
ShelfGeometry compute(ShelfGeometry::Input input)
{
    const FixedFontMetrics font(7);
    const FixedFontMetrics header(8);
    return ShelfGeometry::compute(input, font, header);
}

QStringList names(int count, const QString &name = u"abc"_s)
{
    return QStringList(count, name);
}

} // namespace

// Qt Test calls the private slots itself and runs a slot's _data partner first, found by name.
// Renaming one half of a pair leaves QFETCH without its columns.
class TestShelfGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExample();
    void columns_data();
    void columns();
    void titlesMakeALabelColumn();
    void emptySectionAndNoSections();
    void listRows();
    void gridRowsGrowWithTheLongestName();
    void wrap_data();
    void wrap();
    void lineHeight();
};

void TestShelfGeometry::workedExample()
{
    // 300 less 10 on either side leaves 280. Three tiles with two 4-point gaps would be (280 - 8)
    // / 3 = 90.67 wide; the tile is a whole 90, so tiles start 94 apart.
    const ShelfGeometry g = compute({.sections = {{QString(), names(7)}}, .width = 300});
    QCOMPARE(g.columns, 3);
    QCOMPARE(g.labelWidth, 0.0);
    QCOMPARE(g.frames.size(), 1);
    QCOMPARE(g.frames[0].size(), 7);
    const QRectF first = g.frames[0][0];
    QCOMPARE(first.width(), 90.0);
    QCOMPARE(first.x(), 10.0);
    QCOMPARE(first.y(), 8.0);
    QCOMPARE(g.frames[0][1].x(), 10.0 + 94);
    QCOMPARE(g.frames[0][2].x(), 10.0 + 2 * 94);
    // Row height: one 15-point line, insets 2 × 4.59, icon 30, 4 → ceil(58.18) = 59.
    QCOMPARE(first.height(), 59.0);
    QCOMPARE(g.frames[0][3].y(), 8 + 59 + 5.7);
    QCOMPARE(g.frames[0][3].x(), 10.0); // a new row starts at the first column
    // Header spans the rows and the gaps between them.
    QCOMPARE(g.headers[0], QRectF(6, 8, 288, 3 * 59 + 2 * 5.7));
    QCOMPARE(g.size.width(), 300.0);
    // Seven names in three columns make rows of 3, 3 and 1. The last row is followed by its 5.7
    // gap too, then the section adds another 5.7, between margins of 8.
    QCOMPARE(g.size.height(), 8 + 3 * (59 + 5.7) + 5.7 + 8);
}

void TestShelfGeometry::columns_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<int>("columns");
    QTest::addColumn<double>("contentWidth");

    // Values must have exactly the type of their column, hence 50.0 and not 50. One 86.2 tile plus
    // 20 of margins gives 106.2, so the content can be wider than the width asked for.
    QTest::newRow("narrow width is raised to one tile") << 50.0 << false << 63.0 << 1 << 20 + 86.2;
    QTest::newRow("list: wide tiles") << 700.0 << true << 63.0 << 4 << 700.0;
    QTest::newRow("list: narrow raised") << 100.0 << true << 63.0 << 1 << 180.0;
    // At density 100 a tile needs at least 64 points: (580 + 4) / 68 = 8.6, so eight fit.
    QTest::newRow("dense grid") << 600.0 << false << 100.0 << 8 << 600.0;
    QTest::newRow("loose grid") << 600.0 << false << 0.0 << 4 << 600.0;
    // Five 64-point tiles and four 4-point gaps fill 336 points: the last tile
    // needs no gap after it.
    QTest::newRow("exact fit") << 356.0 << false << 100.0 << 5 << 356.0;
}

void TestShelfGeometry::columns()
{
    QFETCH(double, width);
    QFETCH(bool, compact);
    QFETCH(double, horizontal);
    QFETCH(int, columns);
    QFETCH(double, contentWidth);
    const ShelfGeometry g = compute({.sections = {{QString(), names(20)}},
                                     .width = width,
                                     .compact = compact,
                                     .horizontalDensity = horizontal});
    QCOMPARE(g.columns, columns);
    QCOMPARE(g.size.width(), contentWidth);
}

void TestShelfGeometry::titlesMakeALabelColumn()
{
    // "Favorites": 9 characters of 8 points = 72, plus 16.
    const ShelfGeometry g =
        compute({.sections = {{u"Favorites"_s, names(2)}, {u"Web"_s, names(1)}}, .width = 400});
    QCOMPARE(g.labelWidth, 88.0);
    QCOMPARE(g.frames[0][0].x(), 98.0);
    // (380 - 88 + 4) / 90.2 = 3.28, so three columns. Adding 4 first accounts for the last tile
    // having no gap after it. The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(g.columns, int(std::floor((380 - 88 + 4) / 90.2)));
    // The second section starts after the first one's rows and the section gap.
    QCOMPARE(g.frames[1][0].y(), 8 + 59 + 5.7 + 5.7);
}

void TestShelfGeometry::emptySectionAndNoSections()
{
    const ShelfGeometry none = compute({.sections = {}, .width = 300});
    QVERIFY(none.frames.isEmpty());
    QCOMPARE(none.size.height(), 16.0);

    // An empty section keeps its place in headers and frames, so indexes match the input and
    // "Full" is found at 1.
    const ShelfGeometry empty =
        compute({.sections = {{u"Empty"_s, {}}, {u"Full"_s, names(1)}}, .width = 300});
    QCOMPARE(empty.headers[0].height(), 0.0);
    QCOMPARE(empty.frames[1][0].y(), 8.0); // no gap after an empty section
}

void TestShelfGeometry::listRows()
{
    const ShelfGeometry g = compute(
        {.sections = {{QString(), names(3)}}, .width = 200, .compact = true, .iconSize = 22});
    QCOMPARE(g.columns, 1);
    QCOMPARE(g.frames[0][0].height(), 28.0); // max(15 + 6, 22 + 6)
    QCOMPARE(g.frames[0][1].y(), 8.0 + 28 + 2);
}

void TestShelfGeometry::gridRowsGrowWithTheLongestName()
{
    // Cells of 90 leave 74 points for a name: 10 characters a line.
    const ShelfGeometry g = compute(
        {.sections = {{QString(), {u"short"_s, u"a name that needs more"_s, u"x"_s, u"y"_s}}},
         .width = 300,
         .showType = true});
    // The second name wraps to "a name", "that needs", "more". "short" shares its row and so gets
    // the same height, ceil(103.18) = 104. The last 15 is the line showType adds.
    QCOMPARE(g.frames[0][0].height(), std::ceil(15 * 3 + 2 * 4.59 + 30 + 4 + 15));
    QCOMPARE(g.frames[0][3].height(), std::ceil(15 + 2 * 4.59 + 30 + 4 + 15));
}

void TestShelfGeometry::wrap_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("width"); // 7 points a character
    QTest::addColumn<QString>("lines");

    QTest::newRow("fits") << u"Docs"_s << 70.0 << u"Docs"_s;
    QTest::newRow("words fill lines") << u"my big project"_s << 70.0 << u"my big\nproject"_s;
    QTest::newRow("HTMLParser breaks before Parser")
        << u"HTMLParser"_s << 49.0 << u"HTML\nParser"_s;
    QTest::newRow("camel case") << u"myFileName"_s << 35.0 << u"my\nFile\nName"_s;
    QTest::newRow("break marks in a later word")
        << u"my myFileName"_s << 84.0 << u"my myFile\nName"_s;
    QTest::newRow("digit then capital") << u"v2Beta"_s << 28.0 << u"v2\nBeta"_s;
    QTest::newRow("around punctuation") << u"draft-notes"_s << 42.0 << u"draft-\nnotes"_s;
    QTest::newRow("a dot goes with what follows") << u"notes.txt"_s << 42.0 << u"notes\n.txt"_s;
    QTest::newRow("long unbreakable word") << u"abcdefghijklm"_s << 35.0 << u"abcde\nfghij\nklm"_s;
    // Eleven characters a line would leave a lone "e", so the break moves back until the last line
    // has three letters: 9 + 3.
    QTest::newRow("no lone letter under a broken word")
        << u"Cppreference"_s << 77.0 << u"Cpprefere\nnce"_s;
    QTest::newRow("two letters take one more")
        << u"abcdefghijkl"_s << 35.0 << u"abcde\nfghi\njkl"_s;
    QTest::newRow("a broken word before a short one")
        << u"Openstreetmap org"_s << 84.0 << u"Openstreet\nmap org"_s;
    // A line takes one character even when the width is smaller than that; otherwise wrapping
    // could make no progress.
    QTest::newRow("wider than one character") << u"abc"_s << 3.0 << u"a\nb\nc"_s;
    QTest::newRow("separator dropped at a break") << u"aaaa bbbb"_s << 35.0 << u"aaaa\nbbbb"_s;
    QTest::newRow("white space only") << u"   "_s << 70.0 << u"   "_s;
    // An emoji is two UTF-16 units in a QString but counts as one 7-point character here, so two
    // fit in 14 and a break must not fall inside a pair.
    QTest::newRow("emoji stay whole") << u"😀😀😀"_s << 14.0 << u"😀😀\n😀"_s;
}

void TestShelfGeometry::wrap()
{
    QFETCH(QString, name);
    QFETCH(double, width);
    QFETCH(QString, lines);
    QCOMPARE(VantleLabelLayout::wrap(name, width, FixedFontMetrics(7)), lines);
    // Both functions must break alike. Text without a newline is one line, hence the + 1.
    QCOMPARE(VantleLabelLayout::lineCount(name, width, FixedFontMetrics(7)),
             int(lines.count(u'\n')) + 1);
}

void TestShelfGeometry::lineHeight()
{
    QCOMPARE(VantleLabelLayout::lineHeight(FixedFontMetrics(7)), 15.0);
}

QTEST_GUILESS_MAIN(TestShelfGeometry)
#include "tst_shelfgeometry.moc"
