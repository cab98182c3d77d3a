/*
 * Checks BatchImportPlan::resolve against a table of batches, libraries and scripted answers. Rows
 * write candidates and library targets as short strings; candidate() and library() turn them into
 * real values, and describe() turns results back into strings for comparison. The callback handed
 * to resolve records each question and replies with the next scripted answer, so a row fixes which
 * questions come, in which order, and what the finished plan holds.
 */
#include "core/destinations/batchimportplan.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Decision = BatchImportPlan::Decision;

namespace {

// "target name": a candidate's target and a name that tells equal targets apart.
VantleCandidate candidate(const QString &text)
{
    // The target must hold no space: "n 1" gives target "n" and name "1". For a lone "a", value(1)
    // is out of range and yields an empty name, where parts[1] would not be allowed.
    const QStringList parts = text.split(u' ');
    return VantleCandidate{.target = parts[0], .name = parts.value(1), .kind = VantleKind::Web};
}

// The library: one Vantle a target, named by its place ("#0", "#1", …).
QList<Vantle> library(const QStringList &targets)
{
    // The size is read before the item is appended, so the targets z and a become #0 and #1. Equal
    // targets stay separate items that only this name tells apart.
    QList<Vantle> items;
    for (const QString &target : targets)
        items << Vantle{.name = u"#"_s + QString::number(items.size()),
                        .target = target,
                        .kind = VantleKind::Web};
    return items;
}

// The reverse of candidate(): without a name no space is added, so "a" comes back as "a".
QString describe(const VantleCandidate &c)
{
    return c.name.isEmpty() ? c.target : c.target + u' ' + c.name;
}

} // namespace

class TestBatchImportPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolve_data();
    void resolve();
};

void TestBatchImportPlan::resolve_data()
{
    QTest::addColumn<QStringList>("batch");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QList<Decision>>("answers"); // in the order the questions come
    QTest::addColumn<QStringList>("asked");       // "candidate | existing name or -"
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QStringList>("additions");
    QTest::addColumn<QStringList>("updates"); // "existing name <- candidate"

    QTest::newRow("empty batch: empty plan, nobody asked")
        << QStringList{} << QStringList{u"a"_s} << QList<Decision>{} << QStringList{} << false
        << QStringList{} << QStringList{};
    QTest::newRow("all new and different: added in order, nobody asked")
        << QStringList{u"c"_s, u"a"_s, u"b"_s} << QStringList{u"x"_s} << QList<Decision>{}
        << QStringList{} << false << QStringList{u"c"_s, u"a"_s, u"b"_s} << QStringList{};
    // n 1 is new and raises no question; n 2 then collides with it inside the batch. No library
    // item is involved, so the match prints as "-" and there is nothing an update could be paired
    // with.
    QTest::newRow("same new target twice: asked with no Vantle, update drops it")
        << QStringList{u"n 1"_s, u"n 2"_s} << QStringList{} << QList<Decision>{Decision::Update}
        << QStringList{u"n 2 | -"_s} << false << QStringList{u"n 1"_s} << QStringList{};
    QTest::newRow("same new target twice, answered add: both added")
        << QStringList{u"n 1"_s, u"n 2"_s} << QStringList{} << QList<Decision>{Decision::Add}
        << QStringList{u"n 2 | -"_s} << false << QStringList{u"n 1"_s, u"n 2"_s} << QStringList{};
    QTest::newRow("a lone candidate already in the library is asked about")
        << QStringList{u"a"_s} << QStringList{u"z"_s, u"a"_s} << QList<Decision>{Decision::Skip}
        << QStringList{u"a | #1"_s} << false << QStringList{} << QStringList{};
    QTest::newRow("first Vantle of a target is the match")
        << QStringList{u"a"_s} << QStringList{u"a"_s, u"a"_s} << QList<Decision>{Decision::Update}
        << QStringList{u"a | #0"_s} << false << QStringList{} << QStringList{u"#0 <- a"_s};
    // The first update pairs #0 with a 1. When a 2 updates #0 as well, that pair is replaced and
    // the new one goes to the end, behind #1.
    QTest::newRow("two updates of one Vantle: one pair, the second candidate, moved last")
        << QStringList{u"a 1"_s, u"b"_s, u"a 2"_s} << QStringList{u"a"_s, u"b"_s}
        << QList<Decision>{Decision::Update, Decision::Update, Decision::Update}
        << QStringList{u"a 1 | #0"_s, u"b | #1"_s, u"a 2 | #0"_s} << false << QStringList{}
        << QStringList{u"#1 <- b"_s, u"#0 <- a 2"_s};
    // Adding a 1 does not hide the library item: the question about a 2 still names #0, not "-".
    QTest::newRow("an added duplicate of the library is then a batch collision too")
        << QStringList{u"a 1"_s, u"a 2"_s} << QStringList{u"a"_s}
        << QList<Decision>{Decision::Add, Decision::Skip}
        << QStringList{u"a 1 | #0"_s, u"a 2 | #0"_s} << false << QStringList{u"a 1"_s}
        << QStringList{};
    // The Add and Update already given for a and b are lost too, because a cancel yields no plan
    // instead of a partial one.
    QTest::newRow("cancel at the third of five: none, fourth and fifth never asked")
        << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}
        << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}
        << QList<Decision>{Decision::Add, Decision::Update, Decision::Cancel}
        << QStringList{u"a | #0"_s, u"b | #1"_s, u"c | #2"_s} << true << QStringList{}
        << QStringList{};
    QTest::newRow("case and a trailing slash make other targets")
        << QStringList{u"https://A.example/"_s, u"https://a.example"_s}
        << QStringList{u"https://a.example/"_s} << QList<Decision>{} << QStringList{} << false
        << QStringList{u"https://A.example/"_s, u"https://a.example"_s} << QStringList{};
}

void TestBatchImportPlan::resolve()
{
    QFETCH(QStringList, batch);
    QFETCH(QStringList, existing);
    QFETCH(QList<Decision>, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, cancelled);
    QFETCH(QStringList, additions);
    QFETCH(QStringList, updates);

    QList<VantleCandidate> candidates;
    for (const QString &text : std::as_const(batch))
        candidates << candidate(text);
    QStringList questions;
    const auto plan =
        BatchImportPlan::resolve(candidates, library(existing),
                                 [&](const VantleCandidate &c, const std::optional<Vantle> &match) {
                                     // Recording the question first makes size() - 1 the index of
                                     // its own answer: the first question reads answer 0.
                                     questions
                                         << describe(c) + u" | "_s + (match ? match->name : u"-"_s);
                                     // A question beyond the script gets Skip instead of reading
                                     // past the list; the comparison of questions below then fails
                                     // the row.
                                     return answers.value(questions.size() - 1, Decision::Skip);
                                 });

    QCOMPARE(questions, asked);
    QCOMPARE(!plan.has_value(), cancelled);
    // QCOMPARE returns on a mismatch, so a plan that is absent here is an expected cancel, and
    // plan must not be dereferenced.
    if (!plan)
        return;
    QStringList added;
    for (const VantleCandidate &c : plan->additions)
        added << describe(c);
    QCOMPARE(added, additions);
    QStringList updated;
    for (const auto &[vantle, c] : plan->updates)
        updated << vantle.name + u" <- "_s + describe(c);
    QCOMPARE(updated, updates);
}

// A QCoreApplication is enough here, so no display is needed.
QTEST_GUILESS_MAIN(TestBatchImportPlan)
#include "tst_batchimportplan.moc"
