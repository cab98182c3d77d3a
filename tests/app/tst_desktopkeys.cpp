#include "app/recordingbrowser.h"
#include "fakes/fakenotificationserver.h"
#include "store/libraryfiles.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Keys the desktop keeps: a library from another computer (its data file, and
// a conflict copy whose settings are newer) asks for global shortcuts without
// Ctrl, Alt or Super: bare Return for a Vantle, bare Space to show the shelf,
// bare A to capture the browser tab. The program, on an X server of its own,
// takes none of them: a focused X client (xev) still receives every one,
// while a bare function key from the same file opens its Vantle. The user is
// told once, and the file keeps what it asked for.
class TestDesktopKeys : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingBrowser m_browser{m_dir};
    QProcess m_app;
    QProcess m_probe;
    QString m_probeOutput;
    FakeNotificationServer m_notifications;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString dataFile() const { return path(u"data/Morvane/Dodazev/Dodazev.json"_s); }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // What the focused client has received so far.
    QString probeOutput()
    {
        m_probeOutput += QString::fromUtf8(m_probe.readAllStandardOutput());
        return m_probeOutput;
    }
    bool probeReceived(const QString &keysym) { return probeOutput().contains(keysym); }

    QString noticesReceived() const
    {
        QString all;
        for (const auto &notice : m_notifications.received)
            all += notice.summary + u'\n' + notice.body + u'\n';
        return all;
    }

    static Vantle vantle(const QString &name, const QString &target,
                         const KeyboardShortcut &shortcut)
    {
        const QDateTime at = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        return Vantle{.name = name,
                      .target = target,
                      .kind = VantleKind::Web,
                      .createdAt = at,
                      .modifiedAt = at,
                      .shortcut = shortcut};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run under tests/run-with-xvfb");
        for (const QString &tool : {u"xev"_s, u"xdotool"_s, u"stdbuf"_s})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool));
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerObject(u"/org/freedesktop/Notifications"_s, &m_notifications,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.Notifications"_s));

        QVERIFY(m_browser.install());

        const QList<Vantle> items{
            vantle(u"Bare Return"_s, u"https://return.example/"_s, {36, 0, u"↩"_s}),
            vantle(u"Function Six"_s, u"https://six.example/"_s, {97, 0, u"F6"_s})};
        LibraryFiles::write(dataFile(), VantleLibrary{.items = items});
        SyncedSettings settings{.showShortcut = u"Space"_s,
                                .addShortcut = u"⌥⌘/"_s,
                                .showShortcutKeyCode = 49,
                                .showShortcutModifiers = 0,
                                .favoriteShortcut = KeyboardShortcut{0, 0, u"A"_s}};
        LibraryFiles::write(
            path(u"data/Morvane/Dodazev/Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s),
            VantleLibrary{.items = items,
                          .savedAt = QDateTime::currentDateTimeUtc().addSecs(60),
                          .settings = settings});

        const QProcessEnvironment env = m_browser.environment();
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        // Once it has told of all three, its shortcuts are bound as they will stay.
        QTRY_VERIFY_WITH_TIMEOUT(noticesReceived().contains(u"Space (Show Dodazev)"_s) &&
                                     noticesReceived().contains(u"A (Favorite to Dodazev)"_s) &&
                                     noticesReceived().contains(u"Return (“Bare Return”)"_s),
                                 20000);

        m_probe.start(u"stdbuf"_s,
                      {u"-oL"_s, u"xev"_s, u"-name"_s, u"keyprobe"_s, u"-event"_s, u"keyboard"_s});
        QVERIFY(m_probe.waitForStarted());
        const QString probe = run(u"xdotool"_s, {u"search"_s, u"--sync"_s, u"--onlyvisible"_s,
                                                 u"--name"_s, u"^keyprobe$"_s})
                                  .section(u'\n', 0, 0);
        QVERIFY(!probe.isEmpty());
        run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, probe});
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {&m_app, &m_probe}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

    void keysWithoutCtrlAltOrSuperReachTheFocusedProgram_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("keysym");
        QTest::newRow("a Vantle's bare Return, from the data file")
            << u"Return"_s << u"(keysym 0xff0d, Return)"_s;
        QTest::newRow("the show shortcut's bare Space, from a conflict copy")
            << u"space"_s << u"(keysym 0x20, space)"_s;
        QTest::newRow("the capture shortcut's bare A, from a conflict copy")
            << u"a"_s << u"(keysym 0x61, a)"_s;
    }

    void keysWithoutCtrlAltOrSuperReachTheFocusedProgram()
    {
        QFETCH(QString, key);
        QFETCH(QString, keysym);
        run(u"xdotool"_s, {u"key"_s, key});
        // Held by a grab, the press would go to the program instead.
        QTRY_VERIFY_WITH_TIMEOUT(probeReceived(keysym), 10000);
    }

    void aBareFunctionKeyStillOpensItsVantle()
    {
        run(u"xdotool"_s, {u"key"_s, u"F6"_s});
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.opened(), QStringList{u"https://six.example/"_s},
                                  10000);
        // The grab took that press: the focused program never saw it.
        QVERIFY(!probeReceived(u"(keysym 0xffc3, F6)"_s));
    }

    void toldOnceAndTheFileKeepsTheShortcuts()
    {
        m_app.terminate();
        QVERIFY(m_app.waitForFinished(10000));
        QCOMPARE(m_app.exitCode(), 0);
        QCOMPARE(noticesReceived().count(u"Return (“Bare Return”)"_s), 1);
        QCOMPARE(noticesReceived().count(u"Space (Show Dodazev)"_s), 1);
        const VantleLibrary file = LibraryFiles::read(dataFile());
        QCOMPARE(file.items.size(), 2);
        QCOMPARE(file.items[0].shortcut, (KeyboardShortcut{36, 0, u"↩"_s}));
        QCOMPARE(file.settings->showShortcutKeyCode, 49u);
        QCOMPARE(file.settings->showShortcutModifiers, 0u);
    }
};

QTEST_GUILESS_MAIN(TestDesktopKeys)
#include "tst_desktopkeys.moc"
