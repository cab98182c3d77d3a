#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return process.readAllStandardOutput();
}

bool wtype(const QStringList &arguments)
{
    QProcess process;
    process.start(u"wtype"_s, arguments);
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

// The title of the window sway gives the keyboard to; empty when none.
QString focusedTitle()
{
    QString title;
    std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        const QString type = node[u"type"_s].toString();
        if (node[u"focused"_s].toBool() && (type == u"con"_s || type == u"floating_con"_s))
            title = node[u"name"_s].toString();
        for (const QString &list : {u"nodes"_s, u"floating_nodes"_s}) {
            for (const QJsonValue child : node[list].toArray())
                walk(child.toObject());
        }
    };
    walk(QJsonDocument::fromJson(run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s})).object());
    return title;
}

bool activate(const QString &action)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(u"com.morvane.Dodazev"_s, u"/com/morvane/Dodazev"_s,
                                       u"org.freedesktop.Application"_s, u"ActivateAction"_s);
    message << action << QVariantList() << QVariantMap();
    return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
}

} // namespace

// Dodazev on sway with Firefox as a Wayland program in front, in a network of
// loopback alone (the test runs under tests/run-in-sway inside the suite's
// namespace): the capture action finds the browser's window through sway and
// its address through the accessibility tree, and the paste action reads the
// address Firefox copied once Dodazev has the keyboard. Each opens the add
// editor with the address; Return saves it.
class TestSwayBrowser : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_app;
    QProcess m_firefox;
    QString m_base;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QByteArray dataFile() const
    {
        QFile file(path(u"data/Morvane/Dodazev/Dodazev.json"_s));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool saved(const QString &address) const
    {
        const QJsonArray items = QJsonDocument::fromJson(dataFile())[u"items"_s].toArray();
        return std::any_of(items.begin(), items.end(), [&](const QJsonValue &item) {
            return item[u"target"_s].toString() == address;
        });
    }

    // Waits for the editor to have the keyboard, then saves with Return.
    void saveInTheEditor()
    {
        QTRY_COMPARE_WITH_TIMEOUT(focusedTitle(), u"Add Vantle"_s, 20000);
        QVERIFY(wtype({u"-k"_s, u"Return"_s}));
    }

    static bool firefoxInFrontWith(const QString &title)
    {
        return QTest::qWaitFor([&] { return focusedTitle().startsWith(title); }, 60000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("SWAYSOCK"), "run under tests/run-in-sway");
        QVERIFY(!QStandardPaths::findExecutable(u"firefox-esr"_s).isEmpty());
        QVERIFY(QDir().mkpath(path(u"site"_s)));
        for (const auto &[file, title] : {std::pair{u"one.html"_s, u"Probe Page One"_s},
                                          std::pair{u"two.html"_s, u"Probe Page Two"_s}}) {
            QFile page(path(u"site/"_s + file));
            QVERIFY(page.open(QIODevice::WriteOnly));
            // Page one goes to page two on the key N.
            page.write("<!doctype html><title>" + title.toUtf8() + "</title><p>" + title.toUtf8() +
                       "</p><script>document.addEventListener('keydown', e => { if (e.key == "
                       "'n') location = 'two.html'; });</script>\n");
        }
        // A port of its own on loopback, told by the server once it listens.
        m_server.setWorkingDirectory(path(u"site"_s));
        m_server.start(u"python3"_s, {u"-u"_s, u"-c"_s,
                                      u"import http.server, socketserver\n"
                                      u"s = socketserver.TCPServer(('127.0.0.1', 0), "
                                      u"http.server.SimpleHTTPRequestHandler)\n"
                                      u"print(s.server_address[1], flush=True)\n"
                                      u"s.serve_forever()\n"_s});
        QVERIFY(m_server.waitForReadyRead(15000));
        m_base = u"http://127.0.0.1:%1/"_s.arg(QString::fromUtf8(m_server.readLine()).trimmed());

        // Accessibility on before the browser starts.
        QDBusMessage on = QDBusMessage::createMethodCall(
            u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.freedesktop.DBus.Properties"_s, u"Set"_s);
        on << u"org.a11y.Status"_s << u"IsEnabled"_s << QVariant::fromValue(QDBusVariant(true));
        QCOMPARE(QDBusConnection::sessionBus().call(on).type(), QDBusMessage::ReplyMessage);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, path(u"home"_s));
        env.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        env.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     u"com.morvane.Dodazev"_s),
                                 20000);

        QFile prefs(path(u"profile/user.js"_s));
        QVERIFY(QDir().mkpath(path(u"profile"_s)) && prefs.open(QIODevice::WriteOnly));
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n");
        prefs.close();
        env.insert(u"MOZ_ENABLE_WAYLAND"_s, u"1"_s);
        m_firefox.setProcessEnvironment(env);
        m_firefox.setStandardOutputFile(QProcess::nullDevice());
        m_firefox.setStandardErrorFile(QProcess::nullDevice());
        m_firefox.start(u"firefox-esr"_s, {u"--no-remote"_s, u"--profile"_s, path(u"profile"_s),
                                           m_base + u"one.html"_s});
        QVERIFY(m_firefox.waitForStarted());
        QVERIFY(firefoxInFrontWith(u"Probe Page One"_s));
    }

    void cleanupTestCase()
    {
        for (QProcess *process : {&m_firefox, &m_app, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    void captureTheTabInFront()
    {
        QVERIFY(activate(u"capture-tab"_s));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(saved(m_base + u"one.html"_s), 15000);
    }

    void pasteWhatTheBrowserCopied()
    {
        // Firefox back in front, on page two; its address copied.
        QVERIFY(run(u"swaymsg"_s, {u"[app_id=\"^firefox\"] focus"_s}).contains("true"));
        QVERIFY(firefoxInFrontWith(u"Probe Page One"_s));
        // Page one goes to page two on the key N (pressed again while it
        // does not: a key before the page had the keyboard went elsewhere).
        const auto arrived = [] {
            wtype({u"n"_s});
            return QTest::qWaitFor([] { return focusedTitle().startsWith(u"Probe Page Two"_s); },
                                   2000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 30000);
        // Copied again until the clipboard holds it: a copy right after the
        // page came may find the address field not yet selected.
        const auto copied = [this] {
            wtype({u"-M"_s, u"ctrl"_s, u"-k"_s, u"l"_s, u"-m"_s, u"ctrl"_s});
            wtype({u"-M"_s, u"ctrl"_s, u"-k"_s, u"c"_s, u"-m"_s, u"ctrl"_s});
            return QTest::qWaitFor(
                [this] {
                    return QString::fromUtf8(run(u"wl-paste"_s, {u"-n"_s})) ==
                           m_base + u"two.html"_s;
                },
                3000);
        };
        if (!QTest::qWaitFor(copied, 40000)) {
            QFAIL(qPrintable(u"the clipboard holds “%1”; in front: “%2”"_s.arg(
                QString::fromUtf8(run(u"wl-paste"_s, {u"-n"_s})), focusedTitle())));
        }

        QVERIFY(activate(u"paste"_s));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(saved(m_base + u"two.html"_s), 15000);
    }
};

QTEST_GUILESS_MAIN(TestSwayBrowser)
#include "tst_swaybrowser.moc"
