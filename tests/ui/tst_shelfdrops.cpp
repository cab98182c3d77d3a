/*
 * Sends hand-made drag events to the shelf's root DropView and follows them from the first
 * acceptance, through the highlight, to the addRequested signal. drops_data() gives the MIME
 * format, the bytes, the keys held and the targets expected. In both data and targets "%1" stands
 * for the fixture's temporary directory, which drops() fills in because it is known only at run
 * time.
 */
#include "fakes/shelfservicesfixture.h"
#include "ui/shelf/dropview.h"
#include "ui/shelf/shelfcontroller.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// Dragging onto the shelf: the window's content takes a drag only when it
// yields a destination, shows it while the drag is over it, and hands the
// destinations on at the drop (quick with Alt held).
class TestShelfDrops : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void drops_data();
    void drops();
};

void TestShelfDrops::drops_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("targets"); // none: the drag is refused

    // Two lines in the list give two targets in the same order. The web address stays as it is,
    // while the file URL becomes a plain path.
    QTest::newRow("a link and a file")
        << u"text/uri-list"_s << "https://qt.io/\r\nfile://%1/notes.txt\r\n"_ba
        << Qt::KeyboardModifiers() << QStringList{u"https://qt.io/"_s, u"%1/notes.txt"_s};
    QTest::newRow("a typed address as text")
        << u"text/plain"_s << "example.com/docs"_ba << Qt::KeyboardModifiers()
        << QStringList{u"https://example.com/docs"_s};
    QTest::newRow("Alt held: quick")
        << u"text/plain"_s << "https://qt.io"_ba << Qt::KeyboardModifiers(Qt::AltModifier)
        << QStringList{u"https://qt.io"_s};
    QTest::newRow("words that are no destination are refused")
        << u"text/plain"_s << "just some words"_ba << Qt::KeyboardModifiers() << QStringList{};
    QTest::newRow("an image alone is refused")
        << u"image/png"_s << "\x89PNG"_ba << Qt::KeyboardModifiers() << QStringList{};
}

void TestShelfDrops::drops()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, data);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, targets);
    ShelfServicesFixture f;
    // Creates an empty file for the first row's file URL to point at. The temporary QFile closes
    // it again at the end of the statement.
    QFile(f.dir.filePath(u"notes.txt"_s)).open(QIODevice::WriteOnly);
    data.replace("%1", f.dir.path().toUtf8());
    for (QString &target : targets)
        target.replace(u"%1"_s, f.dir.path());

    // The shelf is never shown here: the events are sent straight to its root widget.
    ShelfController shelf(f.shelfServices());
    DropView *root = shelf.root();
    QSignalSpy added(&shelf, &ShelfController::addRequested);
    QMimeData mime;
    mime.setData(format, data);
    const QPoint at = root->rect().center();

    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(root, &enter);
    QCOMPARE(enter.isAccepted(), !targets.isEmpty());
    QCOMPARE(root->isHighlighted(), !targets.isEmpty());
    // A refused drag ends here, having been neither accepted nor highlighted.
    if (targets.isEmpty())
        return;
    // The source offers copy and move, and the shelf must pick copy, because a source may remove
    // its original after a move.
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    // Leaving takes the highlight away; coming back shows it again.
    QDragLeaveEvent leave;
    QApplication::sendEvent(root, &leave);
    QVERIFY(!root->isHighlighted());
    QDragEnterEvent again(at, Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(root, &again);
    QVERIFY(root->isHighlighted());

    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, modifiers);
    QApplication::sendEvent(root, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(!root->isHighlighted());
    // One signal carries all the targets of a drop, so a link and a file arrive together.
    QCOMPARE(added.size(), 1);
    QStringList dropped;
    for (const VantleCandidate &candidate : added[0][0].value<QList<VantleCandidate>>())
        dropped << candidate.target;
    QCOMPARE(dropped, targets);
    QCOMPARE(added[0][1].toBool(), modifiers.testFlag(Qt::AltModifier));
}

QTEST_MAIN(TestShelfDrops)
#include "tst_shelfdrops.moc"
