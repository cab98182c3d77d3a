// Real processes on one data file: two "computers" editing at once must end
// with the same library, and a writer killed at any moment must leave a file
// that still reads.
#include "core/json/jsoncodec.h"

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

// A process of the store tool with a home of its own.
std::unique_ptr<QProcess> startTool(const QString &home, const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, home);
    environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(STORETOOL_BINARY), arguments);
    return process;
}

VantleLibrary readLibrary(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return VantleLibrary{.version = -1};
    JsonCodec codec;
    auto library = codec.decodeLibrary(file.readAll());
    return library ? std::move(library).value() : VantleLibrary{.version = -1};
}

// id -> name, for comparing libraries whatever their order.
QMap<QString, QString> contents(const VantleLibrary &library)
{
    QMap<QString, QString> result;
    for (const Vantle &v : library.items)
        result.insert(v.id.toString(), v.name);
    return result;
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
        tools[i] = startTool(home, {data, u"random"_s, QString::number(operations),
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
    QCOMPARE(contents(first), contents(second));
    QCOMPARE(first.deleted, second.deleted);
    QCOMPARE(contents(first), contents(readLibrary(data + u"/Dodazev.json"_s)));

    // Replay both logs: per id the last event by time decides what must remain.
    struct Event {
        QDateTime at;
        bool deleted;
        QString name;
    };
    QHash<QString, Event> latest;
    for (int i = 0; i < 2; ++i) {
        QFile log(dir.filePath(u"log%1"_s.arg(i)));
        QVERIFY(log.open(QIODevice::ReadOnly));
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            const Event event{QDateTime::fromString(entry[u"at"_s].toString(), Qt::ISODate),
                              entry[u"op"_s].toString() == u"delete", entry[u"name"_s].toString()};
            const QString id = entry[u"id"_s].toString();
            if (!latest.contains(id) || event.at > latest[id].at)
                latest.insert(id, event);
        }
    }
    const QMap<QString, QString> final = contents(first);
    QVERIFY(!final.isEmpty());
    int survivors = 0;
    for (auto it = latest.cbegin(); it != latest.cend(); ++it) {
        if (it->deleted) {
            QVERIFY2(!final.contains(it.key()), qPrintable(it.key()));
        } else {
            ++survivors;
            QCOMPARE(final.value(it.key()), it->name);
        }
    }
    QCOMPARE(final.size(), survivors);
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
        auto tool = startTool(dir.path(), {data, u"save-loop"_s, QString::number(round)});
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
