// Real processes on one data file: two "computers" editing at once must end
// with the same library, and a writer killed at any moment must leave a file
// that still reads.
#include "core/json/jsoncodec.h"
#include "store/storetoolrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

VantleLibrary readLibrary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return VantleLibrary{.version = -1};
    return LibraryFiles::read(path);
}

} // namespace

class TestSharedFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoComputersConverge_data();
    void twoComputersConverge();
    void killedWriterLeavesAReadableFile();
};

void TestSharedFile::twoComputersConverge_data()
{
    QTest::addColumn<bool>("together");
    QTest::newRow("final saves one after the other") << false;
    // Two programs on one computer releasing their last saves at once: the
    // lock beside the file keeps either from missing the other's changes.
    for (int run = 1; run <= 20; ++run)
        QTest::addRow("final saves at the same moment, run %d", run) << true;
}

void TestSharedFile::twoComputersConverge()
{
    QFETCH(bool, together);
    QTemporaryDir dir;
    const QString data = dir.filePath(u"shared"_s);
    const QString sync = dir.filePath(u"sync"_s);
    QVERIFY(QDir().mkpath(sync));
    const auto exists = [&](const QString &name) {
        return QFile::exists(sync + u'/' + name);
    };
    const auto signal = [&](const QString &name) {
        QFile(sync + u'/' + name).open(QIODevice::WriteOnly);
    };
    const int operations = 300;
    std::unique_ptr<QProcess> tools[2];
    for (int i = 0; i < 2; ++i) {
        const QString home = dir.filePath(u"home%1"_s.arg(i));
        QVERIFY(QDir().mkpath(home));
        tools[i] = StoreToolRun::start(home, {data, u"random"_s, QString::number(operations),
                                              QString::number(1000 + i), QString::number(i),
                                              dir.filePath(u"log%1"_s.arg(i)), sync,
                                              dir.filePath(u"dump%1"_s.arg(i))});
    }
    QTRY_VERIFY_WITH_TIMEOUT(exists(u"ready-0"_s) && exists(u"ready-1"_s), 90000);
    // The final saves, then a last read by each.
    signal(u"go-save-0"_s);
    if (!together)
        QTRY_VERIFY_WITH_TIMEOUT(exists(u"saved-0"_s), 30000);
    signal(u"go-save-1"_s);
    QTRY_VERIFY_WITH_TIMEOUT(exists(u"saved-0"_s) && exists(u"saved-1"_s), 30000);
    signal(u"go-load-0"_s);
    signal(u"go-load-1"_s);
    for (auto &tool : tools) {
        QVERIFY(tool->waitForFinished(30000));
        QCOMPARE(tool->exitCode(), 0);
    }

    const VantleLibrary first = readLibrary(dir.filePath(u"dump0"_s));
    const VantleLibrary second = readLibrary(dir.filePath(u"dump1"_s));
    QCOMPARE(StoreToolRun::contents(first), StoreToolRun::contents(second));
    QCOMPARE(first.deleted, second.deleted);
    QCOMPARE(StoreToolRun::contents(first),
             StoreToolRun::contents(readLibrary(data + u"/Dodazev.json"_s)));

    StoreToolRun::checkAgainstLogs(StoreToolRun::contents(first),
                                   {dir.filePath(u"log0"_s), dir.filePath(u"log1"_s)});
}

void TestSharedFile::killedWriterLeavesAReadableFile()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(u"shared"_s);
    const QString file = data + u"/Dodazev.json"_s;
    QRandomGenerator random(7);
    for (int round = 0; round < 25; ++round) {
        const auto stamp = [&] {
            const QFileInfo info(file);
            return std::pair{info.exists() ? info.lastModified() : QDateTime(), info.size()};
        };
        const auto before = stamp();
        auto tool = StoreToolRun::start(dir.path(), {data, u"save-loop"_s, QString::number(round)});
        QVERIFY(tool->waitForStarted());
        // Once a save of this round has landed (however slow the machine, a
        // sanitizer build for one), let it work a random moment more, then
        // kill it mid-work.
        QTRY_VERIFY_WITH_TIMEOUT(stamp() != before, 60000);
        QTest::qWait(int(random.bounded(0, 120)));
        ::kill(pid_t(tool->processId()), SIGKILL);
        QVERIFY(tool->waitForFinished(10000));
        if (!QFile::exists(file))
            continue;
        const VantleLibrary library = readLibrary(file);
        QVERIFY2(library.version == 1,
                 qPrintable(u"round %1: the file does not read"_s.arg(round)));
    }
    // Every round added to what the ones before left.
    QVERIFY(readLibrary(file).items.size() >= 25);
    // Killed writers leave at most their temporary files beside the data file
    // (and the empty lock file that saves share): never a damaged data file,
    // nor a copy kept because it could not be read.
    const QRegularExpression temporary(uR"(^\.Dodazev\.json\.[A-Za-z0-9]{6}$)"_s);
    const QStringList files = QDir(data).entryList(QDir::Files | QDir::Hidden);
    QVERIFY(files.contains(u"Dodazev.json"_s));
    for (const QString &name : files)
        QVERIFY2(name == u"Dodazev.json"_s || name == u".Dodazev.json.lock"_s ||
                     temporary.match(name).hasMatch(),
                 qPrintable(name));
}

QTEST_GUILESS_MAIN(TestSharedFile)
#include "tst_sharedfile.moc"
