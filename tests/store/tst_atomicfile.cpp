/*
 * Checks that AtomicFile replaces a file completely or not at all. A write takes its contents
 * whole or from a producer that hands pieces to a sink, and it returns an error text or nothing on
 * success. After a failure the tests look for the old contents and for a folder without leftovers,
 * with lock files left out of the listing. Reading is checked at its size limit.
 */
#include "core/support/atomicfile.h"
#include "store/libraryfiles.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// Which side makes the write fail: the code supplying the pieces or the system storing them.
enum class Failure { ProducerFails, DiskTakesNoMore };

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void piecesBecomeTheFile_data();
    void piecesBecomeTheFile();
    void failedWriteKeepsTheFile_data();
    void failedWriteKeepsTheFile();
    void producerThatThrowsLeavesNothingBehind();
    void readingStopsAtItsBound_data();
    void readingStopsAtItsBound();
};

void TestAtomicFile::piecesBecomeTheFile_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");

    // Writing nothing is still a write: the result must be an empty file, not the old contents.
    QTest::newRow("no piece") << QList<QByteArray>{};
    QTest::newRow("one piece") << QList<QByteArray>{"{\"version\" : 1}"};
    QTest::newRow("several pieces")
        << QList<QByteArray>{"first ", "second ", QByteArray(300000, 'x'), " last"};
    QTest::newRow("empty pieces among others") << QList<QByteArray>{"", "a", "", "b", ""};
}

void TestAtomicFile::piecesBecomeTheFile()
{
    QFETCH(QList<QByteArray>, pieces);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Dodazev.json"_s);
    QVERIFY(AtomicFile::write(path, "old contents") == std::nullopt);
    // A new file is readable by all, whatever the process's umask.
    struct stat created {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &created), 0);
    // The mask 07777 drops the file type bits that st_mode also carries, leaving only the
    // permissions.
    QCOMPARE(created.st_mode & 07777, mode_t(0644));
    // Sets 0640, which differs from the 0644 of a new file. The check after the second write can
    // thus tell that a replacement takes over the mode of the file it replaces.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));

    QList<bool> taken;
    AtomicFile::Written written;
    const auto error = AtomicFile::write(
        path,
        [&](const AtomicFile::Sink &sink) -> std::optional<QString> {
            for (const QByteArray &piece : std::as_const(pieces))
                taken << sink(piece);
            return std::nullopt;
        },
        &written);
    QVERIFY2(!error, qPrintable(error.value_or(QString())));
    QCOMPARE(taken, QList<bool>(pieces.size(), true));
    QCOMPARE(LibraryFiles::bytes(path), pieces.join());
    QCOMPARE(LibraryFiles::folderFiles(dir.path()), QStringList{u"Dodazev.json"_s});
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
    QCOMPARE(info.st_mode & 07777, mode_t(0640));
    // Compares inode numbers: what the write reports must describe the very file that now stands
    // at the path.
    QCOMPARE(written.info.st_ino, info.st_ino);
}

void TestAtomicFile::failedWriteKeepsTheFile_data()
{
    QTest::addColumn<Failure>("failure");
    // What the producer answers at its end; none for success.
    QTest::addColumn<QString>("producerError");
    // Compared as the beginning of the message only, so the system's own reason may follow it.
    QTest::addColumn<QString>("error");
    // What the sink said to each of three pieces of 3,000 bytes.
    QTest::addColumn<QList<bool>>("taken");

    const QString wrong = u"The library cannot be written: it went wrong."_s;
    QTest::newRow("the producer fails after its pieces")
        << Failure::ProducerFails << wrong << wrong << QList<bool>{true, true, true};
    // The file may grow to 4,096 bytes: the second piece goes in part, and
    // the disk's refusal is the error given, whatever the producer answers.
    QTest::newRow("the disk takes no more")
        << Failure::DiskTakesNoMore << wrong << u"Could not write"_s
        << QList<bool>{true, false, false};
    // A producer that ignores the sink's false and reports success must not turn a cut-off file
    // into the new one.
    QTest::newRow("the disk takes no more, the producer carries on")
        << Failure::DiskTakesNoMore << QString() << u"Could not write"_s
        << QList<bool>{true, false, false};
}

void TestAtomicFile::failedWriteKeepsTheFile()
{
    QFETCH(Failure, failure);
    QFETCH(QString, producerError);
    QFETCH(QString, error);
    QFETCH(QList<bool>, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Dodazev.json"_s);
    QVERIFY(AtomicFile::write(path, "old contents") == std::nullopt);

    // A file size limit makes the kernel refuse writes past it; the signal it
    // also sends would end the test.
    struct rlimit limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    QVERIFY(previousHandler != SIG_ERR);
    // QCOMPARE and QVERIFY return from the function when they fail, so the guard is what restores
    // the limit and the signal handler on each way out. Both apply to the whole process and would
    // disturb later tests.
    const auto restore = qScopeGuard([&] {
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, previousHandler);
    });
    if (failure == Failure::DiskTakesNoMore) {
        struct rlimit small = limit;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again without privileges.
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }

    QList<bool> answers;
    // With the limit in place the first piece ends at 3,000 bytes. The second would end at 6,000,
    // so only 1,096 of its bytes fit and the sink answers false from then on.
    const auto result =
        AtomicFile::write(path, [&](const AtomicFile::Sink &sink) -> std::optional<QString> {
            for (int i = 0; i < 3; ++i)
                answers << sink(QByteArray(3000, char('a' + i)));
            if (producerError.isEmpty())
                return std::nullopt;
            return producerError;
        });
    ::setrlimit(RLIMIT_FSIZE, &limit);

    QVERIFY(result);
    QVERIFY2(result->startsWith(error), qPrintable(*result));
    QCOMPARE(answers, taken);
    QCOMPARE(LibraryFiles::bytes(path), "old contents"_ba);
    QCOMPARE(LibraryFiles::folderFiles(dir.path()), QStringList{u"Dodazev.json"_s});
}

// An exception from the producer must travel through the write to its caller, with the unfinished
// file removed on the way.
void TestAtomicFile::producerThatThrowsLeavesNothingBehind()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Dodazev.json"_s);
    QVERIFY(AtomicFile::write(path, "old contents") == std::nullopt);
    bool thrown = false;
    try {
        AtomicFile::write(path, [](const AtomicFile::Sink &sink) -> std::optional<QString> {
            // Hands over a piece first, so that the write is already under way when the exception
            // comes.
            sink("a first piece");
            throw std::bad_alloc();
        });
    } catch (const std::bad_alloc &) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(LibraryFiles::bytes(path), "old contents"_ba);
    QCOMPARE(LibraryFiles::folderFiles(dir.path()), QStringList{u"Dodazev.json"_s});
}

// The bound is inclusive: 1,000 bytes are read under a limit of 1,000, while 1,001 are refused.
void TestAtomicFile::readingStopsAtItsBound_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("at the bound") << qint64(1000) << true;
    QTest::newRow("one byte past it") << qint64(1001) << false;
}

void TestAtomicFile::readingStopsAtItsBound()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Dodazev.json"_s);
    QVERIFY(AtomicFile::write(path, QByteArray(size, 'x')) == std::nullopt);
    const AtomicFile::Contents contents = AtomicFile::read(path, 0, 1000);
    QCOMPARE(contents.outcome == AtomicFile::Contents::Outcome::Read, read);
    // A file that is too large yields no bytes at all rather than its first 1,000, and the error
    // text is set, so a caller cannot take a part for the whole.
    QCOMPARE(contents.bytes.size(), read ? size : 0);
    QCOMPARE(contents.error.isEmpty(), read);
}

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
