/*
 * Checks how ActiveFrame::choose() picks one frame from a list, given a window title and an
 * optional place on the screen. choose_data() builds the lists with frame() and hidden(), and
 * choose() runs once for each row and compares the index it gets with the expected one. Together
 * the rows set an order: frames not shown drop out, a matching title goes before the active mark,
 * among frames with the same title the place decides before the mark, and a tie that remains gives
 * none.
 */
#include "platform/linux/activeframe.h"

#include <QTest>

using namespace Qt::StringLiterals;
using ActiveFrame::Frame;

Q_DECLARE_METATYPE(QList<ActiveFrame::Frame>)

namespace {

// Both have the same size and differ only in their origin, so a comparison by size alone could not
// tell the two windows apart.
const QRect left(10, 10, 1000, 700);
const QRect right(40, 40, 1000, 700);

// The defaults give a shown, unmarked frame at left, so a row spells out only what matters to it.
Frame frame(const QString &name, bool active = false, std::optional<QRect> extents = left)
{
    return Frame{name, true, active, extents};
}

Frame hidden(const QString &name)
{
    return Frame{name, false, false, left};
}

} // namespace

class TestActiveFrame : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void choose_data();
    void choose();
};

void TestActiveFrame::choose_data()
{
    QTest::addColumn<QList<Frame>>("frames");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<QRect>>("geometry");
    QTest::addColumn<int>("expected"); // -1: none

    const QString page = u"Page - Chromium"_s;
    QTest::newRow("the frame marked active, the title unknown")
        << QList<Frame>{frame(u"A"_s), frame(u"B"_s, true)} << QString() << std::optional<QRect>()
        << 1;
    QTest::newRow("a mark left on a window the user left: the title decides")
        << QList<Frame>{frame(u"Old - Chromium"_s, true, left), frame(page, false, right)} << page
        << std::optional<QRect>(right) << 1;
    QTest::newRow("unnamed frames of the browser beside its window")
        << QList<Frame>{frame(QString()), frame(QString()), frame(page)} << page
        << std::optional<QRect>(left) << 2;
    QTest::newRow("two windows with one title: the place decides")
        << QList<Frame>{frame(page, true, left), frame(page, false, right)} << page
        << std::optional<QRect>(right) << 1;
    QTest::newRow("two windows with one title in one place: the mark decides")
        << QList<Frame>{frame(page, false, left), frame(page, true, left)} << page
        << std::optional<QRect>(left) << 1;
    // Title, place and mark are the same for index 0 and index 1, so the answer is none rather
    // than the first of the two.
    QTest::newRow("two windows with one title in one place, no mark: none")
        << QList<Frame>{frame(page), frame(page)} << page << std::optional<QRect>(left) << -1;
    QTest::newRow("no title matches and no mark: the one frame in the window's place")
        << QList<Frame>{frame(u"A"_s, false, right), frame(u"B"_s, false, left)} << page
        << std::optional<QRect>(left) << 1;
    QTest::newRow("no title matches, no mark, no place: none")
        << QList<Frame>{frame(u"A"_s), frame(u"B"_s)} << page << std::optional<QRect>() << -1;
    // The index counts hidden frames too: "Other" is the one frame shown, yet the result is 1, its
    // position in the list as passed.
    QTest::newRow("a frame not shown is never taken, even with the title")
        << QList<Frame>{hidden(page), frame(u"Other"_s, true)} << page << std::optional<QRect>(left)
        << 1;
    QTest::newRow("nothing shown")
        << QList<Frame>{hidden(page)} << page << std::optional<QRect>(left) << -1;
}

void TestActiveFrame::choose()
{
    QFETCH(QList<Frame>, frames);
    QFETCH(QString, title);
    QFETCH(std::optional<QRect>, geometry);
    QFETCH(int, expected);
    const std::optional<qsizetype> chosen = ActiveFrame::choose(frames, title, geometry);
    // An index is never negative, so -1 can stand for an empty optional.
    QCOMPARE(chosen ? int(*chosen) : -1, expected);
}

QTEST_GUILESS_MAIN(TestActiveFrame)
#include "tst_activeframe.moc"
