#include "app/recordingbrowser.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The program as a user meets it, on an X server of its own (the test runs
// under run-with-xvfb and dbus-run-session) with a tray host (trayer): the
// tray icon appears, the show shortcut brings the shelf up, Escape and other
// programs taking the focus put it away, the pin keeps it, and Return opens
// the selected Vantle through the desktop's handler.
class TestDesktopFlow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingBrowser m_browser{m_dir};
    QProcess m_tray;
    QProcess m_app;
    QProcess m_other;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    static QString shelfWindow()
    {
        return run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Dodazev$"_s})
            .trimmed();
    }

    // The shown shelf's window; empty while it is hidden.
    static QString shownShelf()
    {
        const QString window = shelfWindow();
        // The tray icon is also named Dodazev; the shelf is the large window.
        for (const QString &id : window.split(u'\n', Qt::SkipEmptyParts)) {
            if (run(u"xwininfo"_s, {u"-id"_s, id}).contains(u"Width: 900"_s))
                return id;
        }
        return {};
    }

    static bool shelfShown() { return !shownShelf().isEmpty(); }

    // A preparing step that must end: a hang fails the step by name instead
    // of the whole test running out of time.
    static bool finishes(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        const bool done = process.waitForFinished(30000);
        if (!done)
            process.kill();
        return done && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static void key(const QString &keys) { run(u"xdotool"_s, {u"key"_s, keys}); }
    static void keys(const QStringList &keys) { run(u"xdotool"_s, QStringList{u"key"_s} + keys); }
    static qulonglong focus()
    {
        return run(u"xdotool"_s, {u"getwindowfocus"_s}).trimmed().toULongLong();
    }

    // Shows the shelf with its shortcut and waits until it has the keyboard.
    static void showWithShortcut()
    {
        key(u"ctrl+slash"_s);
        QTRY_VERIFY_WITH_TIMEOUT(shelfShown(), 5000);
        const QString shelf = shelfWindow().section(u'\n', 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(run(u"xdotool"_s, {u"getwindowfocus"_s}).trimmed().toULongLong(),
                                  shelf.toULongLong(), 5000);
    }

    static QString window(const QString &title)
    {
        return run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, title})
            .trimmed()
            .section(u'\n', 0, 0);
    }

    QByteArray dataFile() const
    {
        QFile file(path(u"data/Morvane/Dodazev/Dodazev.json"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The Vantle with this target in the data file, once it is there.
    QJsonObject saved(const QString &target) const
    {
        const QJsonArray items = QJsonDocument::fromJson(dataFile())[u"items"_s].toArray();
        for (const QJsonValue &item : items) {
            if (item[u"target"_s].toString() == target)
                return item.toObject();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DISPLAY"), "run under tests/run-with-xvfb");
        for (const QString &tool : {u"trayer"_s, u"xdotool"_s, u"xwininfo"_s, u"xmessage"_s,
                                    u"update-desktop-database"_s})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool));

        QProcessEnvironment env = m_browser.environment();
        env.insert(u"XDG_DATA_DIRS"_s, path(u"system"_s) + u":/usr/share"_s);
        QVERIFY(m_browser.install());
        QVERIFY2(finishes(u"update-desktop-database"_s, {path(u"data/applications"_s)}),
                 "update-desktop-database did not finish");
        QVERIFY2(finishes(QStringLiteral(SAMPLELIBRARY_BINARY),
                          {path(u"data/Morvane/Dodazev/Dodazev.json"_s)}),
                 "samplelibrary did not write the library");
        // Each step can take a while on a loaded machine: a slow start shows which.
        qInfo("the desktop's files are written");

        m_tray.start(u"trayer"_s,
                     {u"--edge"_s, u"top"_s, u"--align"_s, u"right"_s, u"--widthtype"_s, u"pixel"_s,
                      u"--width"_s, u"120"_s, u"--height"_s, u"24"_s});
        QVERIFY(m_tray.waitForStarted());
        // A loaded machine can take a while to start the tray host.
        QTRY_VERIFY_WITH_TIMEOUT(
            run(u"xwininfo"_s, {u"-root"_s, u"-tree"_s}).contains(u"\"panel\""_s), 30000);
        qInfo("the tray host is up");

        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        // Ready once it owns its name on the bus (its hot keys are grabbed by then).
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     u"com.morvane.Dodazev"_s),
                                 15000);
        qInfo("Dodazev is on the bus");
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {&m_app, &m_other, &m_tray}) {
            process->terminate();
            process->waitForFinished(5000);
        }
    }

    void trayIconAppears()
    {
        // trayer embeds the icon window: a child of its panel of class dodazev.
        const QRegularExpression icon(uR"("Dodazev": \("dodazev" "Dodazev"\)\s+(\d+)x(\d+))"_s);
        QTRY_VERIFY_WITH_TIMEOUT(
            icon.match(run(u"xwininfo"_s, {u"-root"_s, u"-tree"_s})).hasMatch(), 15000);
    }

    void shortcutShowsAndEscapeHides()
    {
        QVERIFY(!shelfShown());
        showWithShortcut();
        if (QTest::currentTestFailed())
            return;
        key(u"Escape"_s);
        QTRY_VERIFY(!shelfShown());
    }

    void anotherProgramTakesTheFocus()
    {
        m_other.start(u"xmessage"_s, {u"-name"_s, u"other"_s, u"another program"_s});
        QVERIFY(m_other.waitForStarted());
        QString other;
        QTRY_VERIFY(!(other = run(u"xdotool"_s,
                                  {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"Xmessage"_s})
                                  .trimmed())
                         .isEmpty());
        other = other.section(u'\n', 0, 0);

        // The shelf has the focus before the other program takes it.
        showWithShortcut();
        if (QTest::currentTestFailed())
            return;
        run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, other});
        QTRY_VERIFY(!shelfShown());

        // Hidden and shown again at once, the shelf still goes when another
        // program takes the focus right after: Escape and the shortcut in one
        // go, then the other program, with no pause between them.
        showWithShortcut();
        if (QTest::currentTestFailed())
            return;
        const QString shelf = shelfWindow().section(u'\n', 0, 0);
        keys({u"Escape"_s, u"ctrl+slash"_s});
        QTRY_COMPARE_WITH_TIMEOUT(focus(), shelf.toULongLong(), 5000);
        run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, other});
        QTRY_VERIFY(!shelfShown());
        // The shortcut three times fast leaves it up and holding the focus.
        keys({u"ctrl+slash"_s, u"ctrl+slash"_s, u"ctrl+slash"_s});
        QTRY_COMPARE_WITH_TIMEOUT(focus(), shelf.toULongLong(), 5000);
        run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, other});
        QTRY_VERIFY(!shelfShown());

        // Pinned, the shelf stays up while the other program works, and its
        // shortcut takes the focus back from the other program.
        showWithShortcut();
        if (QTest::currentTestFailed())
            return;
        const QRegularExpression corner(
            uR"(Absolute upper-left X:\s+(-?\d+)[\s\S]*Absolute upper-left Y:\s+(-?\d+))"_s);
        const auto where = corner.match(run(u"xwininfo"_s, {u"-id"_s, shelf}));
        QVERIFY(where.hasMatch());
        // The pin sits fourth from the right end of the top bar.
        const int x = where.captured(1).toInt() + 900 - 10 - 3 * (34 + 9) - 17;
        const int y = where.captured(2).toInt() + 5 + 30;
        run(u"xdotool"_s,
            {u"mousemove"_s, QString::number(x), QString::number(y), u"click"_s, u"1"_s});
        run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, other});
        QCOMPARE(focus(), other.toULongLong());
        QVERIFY(shelfShown());
        key(u"ctrl+slash"_s);
        QTRY_COMPARE_WITH_TIMEOUT(focus(), shelf.toULongLong(), 5000);
        QVERIFY(shelfShown());
        // Unpinned again, Escape puts it away.
        run(u"xdotool"_s,
            {u"mousemove"_s, QString::number(x), QString::number(y), u"click"_s, u"1"_s});
        key(u"Escape"_s);
        QTRY_VERIFY(!shelfShown());
    }

    void returnOpensTheSelection()
    {
        showWithShortcut();
        if (QTest::currentTestFailed())
            return;
        // The filter narrows the shelf to one website, selected as it is typed.
        run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"30"_s, u"github"_s});
        key(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.opened(), QStringList{u"https://github.com"_s}, 10000);
        QTRY_VERIFY(!shelfShown());
    }

    void pasteThenEditThroughTheEditor()
    {
        // A link on the clipboard; the paste shortcut opens the editor with it.
        const QString link = u"https://example.org/handbook"_s;
        QProcess clip;
        clip.start(u"xclip"_s, {u"-selection"_s, u"clipboard"_s});
        clip.write(link.toUtf8());
        clip.closeWriteChannel();
        QVERIFY(clip.waitForFinished(10000));
        key(u"ctrl+alt+super+v"_s);
        QString editor;
        QTRY_VERIFY_WITH_TIMEOUT(!(editor = window(u"^Add Vantle$"_s)).isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(focus(), editor.toULongLong(), 5000);
        // From the destination field to the tags: name, Open in, Choose App…
        // (the folder option is off for a website).
        keys({u"Tab"_s, u"Tab"_s, u"Tab"_s, u"Tab"_s});
        run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"30"_s, u"Docs, Work"_s});
        key(u"Return"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!saved(link).isEmpty(), 10000);
        QCOMPARE(saved(link)[u"name"_s].toString(), u"Example"_s);
        QCOMPARE(saved(link)[u"tags"_s].toArray().toVariantList(),
                 (QVariantList{u"Docs"_s, u"Work"_s}));
        QTRY_VERIFY(window(u"^Add Vantle$"_s).isEmpty());

        // The tile's menu: Edit Vantle… opens the editor filled in.
        showWithShortcut();
        if (QTest::currentTestFailed())
            return;
        run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"30"_s, u"handbook"_s});
        key(u"Down"_s);
        // The pointer away from where the menu opens, so it picks no item.
        run(u"xdotool"_s, {u"mousemove"_s, u"1"_s, u"1"_s});
        key(u"Menu"_s);
        // Open, Open and Keep Visible, then Edit Vantle… (past the separator).
        keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        QString edit;
        QTRY_VERIFY_WITH_TIMEOUT(!(edit = window(u"^Edit Vantle$"_s)).isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(focus(), edit.toULongLong(), 5000);
        keys({u"Tab"_s, u"ctrl+a"_s});
        run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"30"_s, u"Team Handbook"_s});
        key(u"Return"_s);
        QTRY_COMPARE_WITH_TIMEOUT(saved(link)[u"name"_s].toString(), u"Team Handbook"_s, 10000);
        QCOMPARE(saved(link)[u"tags"_s].toArray().size(), 2);
        // Back on the shelf, Escape puts it away.
        if (const QString shelf = shownShelf(); !shelf.isEmpty()) {
            run(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, shelf});
            key(u"Escape"_s);
        }
        QTRY_VERIFY(!shelfShown());
    }

    void terminationEndsLikeQuit()
    {
        // SIGTERM (the session ending, `kill`) ends the program through its
        // event loop: it exits normally, and the open above is in the file.
        m_app.terminate();
        QVERIFY(m_app.waitForFinished(10000));
        QCOMPARE(m_app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_app.exitCode(), 0);
        QFile file(path(u"data/Morvane/Dodazev/Dodazev.json"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        int opens = -1;
        const QJsonArray items = QJsonDocument::fromJson(file.readAll())[u"items"_s].toArray();
        for (const QJsonValue &item : items) {
            if (item[u"target"_s].toString() == u"https://github.com"_s)
                opens = item[u"openCount"_s].toInt();
        }
        QCOMPARE(opens, 1);
    }
};

QTEST_GUILESS_MAIN(TestDesktopFlow)
#include "tst_desktopflow.moc"
