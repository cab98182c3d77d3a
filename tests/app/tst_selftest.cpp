/*
 * Checks how the program answers on the command line by running the built binary as a child
 * process, and checks the detection of the self-test switch by calling SelfTest::isRequested
 * directly. Data functions supply rows of arguments and expected results. For the process tests,
 * runDodazev starts the binary in fresh temporary folders and hands back a Run with the exit code
 * and both output streams. The child's environment is built from nothing, so an answer that needed
 * a display or a session bus would not come out as expected. Exit codes tell the outcomes apart: 0
 * for success, 1 for a failed self-test, 2 for wrong usage.
 */
#include "app/selftest.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    // Stays -1 when the program could not be started, ran out of time or crashed, so such a run
    // matches none of the expected codes 0, 1 and 2.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the real program with a bare environment: an empty home, no display.
Run runDodazev(const QStringList &arguments, const QString &workingDirectory, const QString &home)
{
    QProcess process;
    // Starts empty rather than from the system environment: the child sees just the variables
    // inserted here, so DISPLAY and the session bus address do not reach it.
    QProcessEnvironment environment;
    environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
    environment.insert(u"HOME"_s, home);
    // The XDG folders are set explicitly below the given home, so that whatever the program writes
    // by these variables lands where the tests look for leftovers.
    environment.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
    environment.insert(u"XDG_DATA_HOME"_s, home + u"/.local/share"_s);
    environment.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
    // The one setting passed through from the caller, so that a build with AddressSanitizer runs
    // under the same options as the test itself.
    const QString asanOptions = qEnvironmentVariable("ASAN_OPTIONS");
    if (!asanOptions.isEmpty())
        environment.insert(u"ASAN_OPTIONS"_s, asanOptions);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(DODAZEV_BINARY), arguments);
    // False after 30 seconds without an end, and also when the binary could not be started. Either
    // way the default Run is returned, with exit code -1 and no output.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed child to be gone before the QProcess object is destroyed at the
        // return.
        process.waitForFinished();
        return {};
    }
    // exitCode() has a meaning after a normal exit alone, so a crash is turned into -1 here.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// Compared with the whole standard output, line break included, so a change to the program's
// wording has to be repeated here.
const QByteArray passLine = "PASS: parser, batch input, hierarchical tags, JSON round trip, and "
                            "programmable search engines\n";

} // namespace

class TestSelfTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isRequested_data();
    void isRequested();
    void passesWithoutDisplayFilesOrPreferences_data();
    void passesWithoutDisplayFilesOrPreferences();
    void failsWhenTheDomainIsALocalItem();
    void helpVersionAndUnknownOptionsAnswerAtOnce_data();
    void helpVersionAndUnknownOptionsAnswerAtOnce();
};

void TestSelfTest::isRequested_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("requested");

    QTest::newRow("alone") << QStringList{u"--self-test"_s} << true;
    QTest::newRow("among other arguments") << QStringList{u"a"_s, u"--self-test"_s, u"b"_s} << true;
    // The switch counts as a whole argument, spelled exactly: a value after it, a single dash or
    // capitals make it something else.
    QTest::newRow("with a suffix") << QStringList{u"--self-test=1"_s} << false;
    QTest::newRow("single dash") << QStringList{u"-self-test"_s} << false;
    QTest::newRow("in capitals") << QStringList{u"--SELF-TEST"_s} << false;
    QTest::newRow("no arguments") << QStringList{} << false;
}

void TestSelfTest::isRequested()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, requested);
    // The program name is never taken for the switch.
    std::vector<QByteArray> storage{"--self-test"};
    for (const QString &argument : arguments)
        storage.push_back(argument.toUtf8());
    // The pointers are collected in a second loop, once storage has its final size. They point
    // into the byte arrays there, so storage must stay unchanged and alive until the call. No null
    // entry closes argv, which leaves the count as its bound.
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    QCOMPARE(SelfTest::isRequested(int(argv.size()), argv.data()), requested);
}

void TestSelfTest::passesWithoutDisplayFilesOrPreferences_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("alone") << QStringList{u"--self-test"_s};
    QTest::newRow("among other arguments")
        << QStringList{u"--verbose"_s, u"--self-test"_s, u"file.txt"_s};
}

void TestSelfTest::passesWithoutDisplayFilesOrPreferences()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    QTemporaryDir current;
    const Run run = runDodazev(arguments, current.path(), home.path());
    // Standard error is compared first: a failed QCOMPARE ends the test, so the report then shows
    // the program's own complaint rather than a bare exit code.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, passLine);
    QCOMPARE(run.exitCode, 0);
    // Nothing was written: no preferences, no data file, no cache.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestSelfTest::failsWhenTheDomainIsALocalItem()
{
    // An item named like the test's domain in the current folder makes the
    // parser take the text for a relative path.
    QTemporaryDir home;
    // The child runs in this folder, so the relative name example.com resolves to the directory
    // made below.
    QTemporaryDir current;
    QVERIFY(QDir(current.path()).mkdir(u"example.com"_s));
    const Run run = runDodazev({u"--self-test"_s}, current.path(), home.path());
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "FAIL: web parsing\n"_ba);
    // A failed check ends with 1, apart from the 2 that stands for wrong usage in the option rows.
    QCOMPARE(run.exitCode, 1);
}

void TestSelfTest::helpVersionAndUnknownOptionsAnswerAtOnce_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // The out and err columns hold beginnings, not whole texts, so a row need not repeat the usage
    // text that follows the first words.
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");

    QTest::newRow("--help") << QStringList{u"--help"_s} << 0 << "Usage: dodazev"_ba << QByteArray();
    // The request for help wins even when a file name comes before it.
    QTest::newRow("-h after a file")
        << QStringList{u"notes.txt"_s, u"-h"_s} << 0 << "Usage: dodazev"_ba << QByteArray();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0 << "Dodazev 0.1.0\n"_ba
                               << QByteArray();
    QTest::newRow("an unknown option") << QStringList{u"--frobnicate"_s} << 2 << QByteArray()
                                       << "dodazev: unknown option “--frobnicate”"_ba;
    QTest::newRow("--action without a name")
        << QStringList{u"--action"_s} << 2 << QByteArray()
        << "dodazev: --action takes a name and, for “open”, an id"_ba;
    QTest::newRow("--action with a name no action has")
        << QStringList{u"--action"_s, u"frobnicate"_s} << 2 << QByteArray()
        << "dodazev: There is no action “frobnicate”; the actions are show, hide, toggle"_ba;
    QTest::newRow("--action open without an id")
        << QStringList{u"--action"_s, u"open"_s} << 2 << QByteArray()
        << "dodazev: The action “open” takes the id of a Vantle"_ba;
    // Something that is not an id gets the same answer as a missing one, as the row before shows.
    QTest::newRow("--action open with something else than an id")
        << QStringList{u"--action"_s, u"open"_s, u"../../etc/passwd"_s} << 2 << QByteArray()
        << "dodazev: The action “open” takes the id of a Vantle"_ba;
    QTest::newRow("a shortcut's command, asked for help")
        << QStringList{u"capture"_s, u"--help"_s} << 0
        << "Usage: dodazev capture\nAdds the tab of the browser window in front."_ba
        << QByteArray();
    QTest::newRow("a shortcut's command with an argument")
        << QStringList{u"toggle"_s, u"now"_s} << 2 << QByteArray()
        << "dodazev toggle: takes no argument"_ba;
    QTest::newRow("a library command, asked for help")
        << QStringList{u"add"_s, u"--help"_s} << 0 << "Usage: dodazev add DESTINATION…"_ba
        << QByteArray();
    QTest::newRow("a library command with an option it does not take")
        << QStringList{u"remove"_s, u"--json"_s, u"x"_s} << 2 << QByteArray()
        << "dodazev remove: unknown option “--json”"_ba;
    QTest::newRow("--action show with a parameter")
        << QStringList{u"--action"_s, u"show"_s, u"now"_s} << 2 << QByteArray()
        << "dodazev: The action “show” takes no parameter."_ba;
    QTest::newRow("--action import from something that is no browser")
        << QStringList{u"--action"_s, u"import"_s, u"netscape"_s} << 2 << QByteArray()
        << "dodazev: The action “import” takes “firefox”, “chromium” or the absolute path"_ba;
    // Relies on /tmp being a folder on the machine that runs the test; the next import row relies
    // on /nowhere/bookmarks.html not existing.
    QTest::newRow("--action import from a folder")
        << QStringList{u"--action"_s, u"import"_s, u"/tmp"_s} << 2 << QByteArray()
        << "dodazev: “/tmp” is a folder; import takes a bookmark file."_ba;
    QTest::newRow("--action import from a file that is not there")
        << QStringList{u"--action"_s, u"import"_s, u"/nowhere/bookmarks.html"_s} << 2
        << QByteArray() << "dodazev: There is no file “/nowhere/bookmarks.html”."_ba;
}

// Answered before anything else starts: the run has no display and no bus,
// so a program that went on would fail instead.
void TestSelfTest::helpVersionAndUnknownOptionsAnswerAtOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir home;
    QTemporaryDir current;
    const Run run = runDodazev(arguments, current.path(), home.path());
    QCOMPARE(run.exitCode, exitCode);
    // The second argument of QVERIFY2 puts the actual output into the failure report, which a bare
    // startsWith check would not show.
    QVERIFY2(run.out.startsWith(out), run.out.constData());
    QVERIFY2(run.err.startsWith(err), run.err.constData());
    // Wrong usage prints the usage text on standard error after its message. For a subcommand too
    // the text must contain "Usage: dodazev".
    if (exitCode == 2)
        QVERIFY(run.err.contains("Usage: dodazev"));
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// Creates no GUI application, so the test process itself runs without a display, like the child it
// starts.
QTEST_GUILESS_MAIN(TestSelfTest)
#include "tst_selftest.moc"
