#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The real program on a private session bus and an X server of its own (the
// test runs under dbus-run-session and tests/run-with-xvfb), with every XDG
// folder in a temporary one: launchers' Open calls and a second start both
// reach the first process, which opens its editor with the destination; Return
// there saves it.
class TestActivation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_first;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, m_dir.filePath(u"cache"_s));
        return env;
    }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QByteArray dataFile() const
    {
        QFile file(m_dir.filePath(u"data/Morvane/Dodazev/Dodazev.json"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static bool running()
    {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(
            u"com.morvane.Dodazev"_s);
    }

    static QString window(const QString &title)
    {
        return run(u"xdotool"_s,
                   {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u'^' + title + u'$'})
            .split(u'\n')
            .first();
    }
    static QString editorWindow() { return window(u"Add Vantle"_s); }

    // Waits for the window to come up, then presses `key` in it until it is
    // gone (a press that came before the window had the keyboard went elsewhere).
    static void closeWindowWith(const QString &title, const QString &key)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!window(title).isEmpty(), 10000);
        pressUntilGone(title, key);
    }
    // Presses `key` in the window until it is gone, if it is there.
    static void pressUntilGone(const QString &title, const QString &key)
    {
        const auto press = [&] {
            const QString found = window(title);
            if (found.isEmpty())
                return true;
            run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, found});
            run(u"xdotool"_s, {u"key"_s, key});
            return window(title).isEmpty();
        };
        QTRY_VERIFY_WITH_TIMEOUT(press(), 10000);
    }
    static void closeTheEditorWith(const QString &key) { closeWindowWith(u"Add Vantle"_s, key); }

    // Saves the destination the editor came up with.
    static void saveInTheEditor() { closeTheEditorWith(u"Return"_s); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run the test under dbus-run-session");
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run under tests/run-with-xvfb");
        QVERIFY(!running());
        m_first.setProcessEnvironment(environment());
        m_first.setProcessChannelMode(QProcess::ForwardedChannels);
        m_first.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(running(), 15000);
        QTRY_VERIFY(!dataFile().isEmpty());
    }

    void cleanupTestCase()
    {
        m_first.terminate();
        m_first.waitForFinished(5000);
    }

    void openFromALauncher()
    {
        QDBusMessage open =
            QDBusMessage::createMethodCall(u"com.morvane.Dodazev"_s, u"/com/morvane/Dodazev"_s,
                                           u"org.freedesktop.Application"_s, u"Open"_s);
        open << QStringList{u"https://example.org/launcher"_s} << QVariantMap();
        const QDBusMessage reply = QDBusConnection::sessionBus().call(open);
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(dataFile().contains("https:\\/\\/example.org\\/launcher") ||
                                     dataFile().contains("https://example.org/launcher"),
                                 10000);
    }

    void activate()
    {
        QDBusMessage activate =
            QDBusMessage::createMethodCall(u"com.morvane.Dodazev"_s, u"/com/morvane/Dodazev"_s,
                                           u"org.freedesktop.Application"_s, u"Activate"_s);
        activate << QVariantMap();
        QCOMPARE(QDBusConnection::sessionBus().call(activate).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(m_first.state(), QProcess::Running);
    }

    // What a desktop's own shortcut binding runs: the running program takes
    // the action; one it cannot run is refused with the reason, and the
    // second start says so and fails.
    void secondStartForwardsAnAction()
    {
        const auto second = [this](const QStringList &arguments) {
            QProcess process;
            process.setProcessEnvironment(environment());
            process.start(QStringLiteral(DODAZEV_BINARY), arguments);
            process.waitForFinished(10000);
            return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
        };
        const auto [unknownCode, unknownSaid] =
            second({u"--action"_s, u"open"_s, u"{0b9e3c1a-4d2f-4e6a-9c8b-7a6f5e4d3c2b}"_s});
        QCOMPARE(unknownCode, 1);
        QVERIFY2(unknownSaid.endsWith(u"\ndodazev: No Vantle in the library has the id "
                                      u"0B9E3C1A-4D2F-4E6A-9C8B-7A6F5E4D3C2B.\n"_s) ||
                     unknownSaid.startsWith(u"dodazev: No Vantle"_s),
                 qPrintable(unknownSaid));
        QVERIFY(editorWindow().isEmpty());

        const auto [addCode, addSaid] = second({u"--action"_s, u"add"_s});
        QCOMPARE(addCode, 0);
        QVERIFY2(!addSaid.contains(u"dodazev:"_s), qPrintable(addSaid));
        closeTheEditorWith(u"Escape"_s);
        QCOMPARE(m_first.state(), QProcess::Running);
    }

    // "dodazev --action import FILE" from a folder of the user's: the running
    // program opens the import window for that file; Return imports, a
    // second Return closes the window.
    void secondStartImportsABookmarkFile()
    {
        QFile file(m_dir.filePath(u"exported.html"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Work</H3>\n<DL><p>\n"
                   "<DT><A HREF=\"https://example.org/imported\">Imported page</A>\n</DL><p>\n"
                   "</DL><p>\n");
        file.close();
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setWorkingDirectory(m_dir.path());
        second.start(QStringLiteral(DODAZEV_BINARY),
                     {u"--action"_s, u"import"_s, u"exported.html"_s});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!window(u"Import Bookmarks"_s).isEmpty(), 10000);
        const auto imported = [this] {
            return dataFile().contains("example.org\\/imported") ||
                   dataFile().contains("example.org/imported");
        };
        const auto press = [&] {
            if (imported())
                return true;
            run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, window(u"Import Bookmarks"_s)});
            run(u"xdotool"_s, {u"key"_s, u"Return"_s});
            return imported();
        };
        QTRY_VERIFY_WITH_TIMEOUT(press(), 15000);
        // A Return pressed while the import was being saved may have closed it already.
        pressUntilGone(u"Import Bookmarks"_s, u"Return"_s);
    }

    void secondStartForwardsAFile()
    {
        const QString file = m_dir.filePath(u"Report 2026.txt"_s);
        QFile(file).open(QIODevice::WriteOnly);
        QProcess second;
        second.setProcessEnvironment(environment());
        second.setWorkingDirectory(m_dir.path());
        second.start(QStringLiteral(DODAZEV_BINARY), {u"Report 2026.txt"_s});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(
            dataFile().contains(file.toUtf8()) ||
                dataFile().contains(QByteArray(file.toUtf8()).replace("/", "\\/")),
            10000);
        QCOMPARE(m_first.state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TestActivation)
#include "tst_activation.moc"
