// Two computers sharing one library through two real Syncthing instances on
// 127.0.0.1: both change it while syncing is paused, so that Syncthing makes
// real conflict copies when it resumes; the stores merge them, and both end
// with the same library holding every change no later change superseded.
#include "core/store/conflictcopies.h"
#include "store/libraryfiles.h"
#include "store/storetoolrun.h"
#include "sync/syncthingpeer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int timeout = 120000;

// The conflict copies in a folder, outside "Merged conflicts".
QStringList strayCopies(const QString &folder)
{
    QStringList copies;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (ConflictCopies::match(name, u"Dodazev.json"_s) != ConflictCopies::Match::None)
            copies << name;
    }
    return copies;
}

} // namespace

class TestSyncthing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void conflictCopiesAreMerged();
};

void TestSyncthing::conflictCopiesAreMerged()
{
    QTemporaryDir dir;
    SyncthingPeer peers[] = {SyncthingPeer(dir.filePath(u"computer0"_s)),
                             SyncthingPeer(dir.filePath(u"computer1"_s))};
    QVERIFY(peers[0].isValid() && peers[1].isValid());
    QVERIFY(peers[0].start(peers[1]));
    QVERIFY(peers[1].start(peers[0]));
    QVERIFY(QTest::qWaitFor(
        [&] { return peers[0].isConnected(peers[1]) && peers[1].isConnected(peers[0]); }, timeout));
    const auto inSync = [&] {
        return peers[0].isInSync(peers[1]) && peers[1].isInSync(peers[0]);
    };

    // What both computers start from, synced before anything else.
    const QDateTime before = QDateTime::fromSecsSinceEpoch(1704067200, Qt::UTC);
    VantleLibrary base{.savedAt = before};
    for (int i = 0; i < 12; ++i)
        base.items << Vantle{.name = u"base-%1"_s.arg(i),
                             .target = u"https://base%1.example"_s.arg(i),
                             .kind = VantleKind::Web,
                             .createdAt = before,
                             .modifiedAt = before};
    const QString file0 = peers[0].folder() + u"/Dodazev.json"_s;
    const QString file1 = peers[1].folder() + u"/Dodazev.json"_s;
    LibraryFiles::write(file0, base);
    QVERIFY(QTest::qWaitFor(
        [&] { return LibraryFiles::bytes(file1) == LibraryFiles::bytes(file0) && inSync(); },
        timeout));

    for (SyncthingPeer &peer : peers)
        peer.setPaused(true);
    const QString barrier = dir.filePath(u"barrier"_s);
    QVERIFY(QDir().mkpath(barrier));
    const auto exists = [&](const QString &name) {
        return QFile::exists(barrier + u'/' + name);
    };
    const auto signal = [&](const QString &name) {
        QFile(barrier + u'/' + name).open(QIODevice::WriteOnly);
    };
    std::unique_ptr<QProcess> tools[2];
    for (int i = 0; i < 2; ++i) {
        const QString home = dir.filePath(u"home%1"_s.arg(i));
        QVERIFY(QDir().mkpath(home));
        tools[i] = StoreToolRun::start(home, {peers[i].folder(), u"random"_s, u"120"_s,
                                              QString::number(2000 + i), QString::number(i),
                                              dir.filePath(u"log%1"_s.arg(i)), barrier,
                                              dir.filePath(u"dump%1"_s.arg(i))});
    }
    QTRY_VERIFY_WITH_TIMEOUT(exists(u"ready-0"_s) && exists(u"ready-1"_s), timeout);
    QVERIFY(LibraryFiles::bytes(file0) != LibraryFiles::bytes(file1));

    // Resumed, Syncthing keeps one version and a conflict copy of the other;
    // the stores, polling while they wait, merge the copies until both
    // folders hold the same file and no copy is left out.
    QElapsedTimer clock;
    clock.start();
    for (SyncthingPeer &peer : peers)
        peer.setPaused(false);
    // Asked once per look: Syncthing rescans every second, and a look in the
    // middle of a rescan says "not idle" although nothing is left to sync.
    const auto settled = [&] {
        return strayCopies(peers[0].folder()).isEmpty() &&
               strayCopies(peers[1].folder()).isEmpty() &&
               LibraryFiles::bytes(file0) == LibraryFiles::bytes(file1) && inSync();
    };
    QVERIFY(QTest::qWaitFor(settled, timeout));
    qInfo("settled %lld ms after resuming", qlonglong(clock.elapsed()));
    // The store that saw the copy first moved it aside; the move reaches the
    // other folder with a later sync, which "settled" does not wait for.
    const auto mergedCopies = [](const SyncthingPeer &peer) {
        return !QDir(peer.folder() + u'/' + ConflictCopies::mergedFolderName())
                    .isEmpty(QDir::Files);
    };
    QVERIFY2(mergedCopies(peers[0]) || mergedCopies(peers[1]), "Syncthing made no conflict copy");

    // One last save each, synced in turn, then a last read by each.
    for (int i = 0; i < 2; ++i) {
        signal(u"go-save-%1"_s.arg(i));
        QTRY_VERIFY_WITH_TIMEOUT(exists(u"saved-%1"_s.arg(i)), timeout);
        QVERIFY(QTest::qWaitFor(settled, timeout));
    }
    signal(u"go-load-0"_s);
    signal(u"go-load-1"_s);
    for (auto &tool : tools) {
        QVERIFY(tool->waitForFinished(timeout));
        QCOMPARE(tool->exitCode(), 0);
    }

    const VantleLibrary first = LibraryFiles::read(dir.filePath(u"dump0"_s));
    const VantleLibrary second = LibraryFiles::read(dir.filePath(u"dump1"_s));
    QCOMPARE(StoreToolRun::contents(first), StoreToolRun::contents(second));
    QCOMPARE(first.deleted, second.deleted);
    StoreToolRun::checkAgainstLogs(StoreToolRun::contents(first),
                                   {dir.filePath(u"log0"_s), dir.filePath(u"log1"_s)}, base.items);
    for (SyncthingPeer &peer : peers)
        QVERIFY2(strayCopies(peer.folder()).isEmpty(), qPrintable(peer.folder()));
}

QTEST_GUILESS_MAIN(TestSyncthing)
#include "tst_syncthing.moc"
