/*
 * Checks that a lock on a path has one holder: a second acquire gives up after its timeout, moving
 * a lock hands the hold on without releasing it, and a path whose folder is missing gives no lock.
 * Each test works in its own temporary folder and releases by resetting the optional that holds
 * the lock.
 */
#include "core/support/filelock.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class TestFileLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneHolderAtATime()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u".Dodazev.json.lock"_s);
        std::optional<FileLock> first = FileLock::acquire(path, 0ms);
        QVERIFY(first);
        // Another open of the file (as another program's) waits, then gives up.
        QVERIFY(!FileLock::acquire(path, 20ms));
        first.reset();
        QVERIFY(FileLock::acquire(path, 0ms));
    }

    void aMovedLockIsHeldOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"lock"_s);
        std::optional<FileLock> moved;
        {
            std::optional<FileLock> lock = FileLock::acquire(path, 0ms);
            QVERIFY(lock);
            moved.emplace(std::move(*lock));
        }
        // The moved-from lock is destroyed by now. Had its destructor still released the file,
        // this acquire would succeed.
        QVERIFY(!FileLock::acquire(path, 0ms));
        moved.reset();
        QVERIFY(FileLock::acquire(path, 0ms));
    }

    void noLockWhereNoFileCanBeMade()
    {
        QTemporaryDir dir;
        QVERIFY(!FileLock::acquire(dir.filePath(u"missing folder/lock"_s), 0ms));
    }
};

QTEST_GUILESS_MAIN(TestFileLock)
#include "tst_filelock.moc"
