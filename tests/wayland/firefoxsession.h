/*
 * Sets up and drives a browser test from outside: it writes two pages into a temporary folder,
 * serves them, runs the program and Firefox, and reads back the program's JSON file. The steps in
 * start() build on each other, since the server's port becomes the base address that Firefox opens
 * and that the tests later look for. Actions go to the program over the session bus and results
 * come back through its data file, so a caller polls for them. The folder and the three processes
 * are shared by the steps, and stop() ends the processes.
 */
#pragma once

#include "app/recordingbrowser.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// What the browser tests on Wayland share: two pages on a server of their own
// on 127.0.0.1 (page one goes to page two on the key N), accessibility
// turned on, the program under test with its folders in a temporary one,
// Firefox ESR as a Wayland program on page one, and a look at what the
// program saved.
class FirefoxSession {
public:
    // Empty until startSite() has read the port; it ends in a slash, so a page's file name is
    // simply appended.
    QString base; // http://127.0.0.1:PORT/

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    bool startSite()
    {
        if (!QDir().mkpath(path(QStringLiteral("site"))))
            return false;
        for (const auto &[file, title] :
             {std::pair{QStringLiteral("one.html"), QByteArray("Probe Page One")},
              std::pair{QStringLiteral("two.html"), QByteArray("Probe Page Two")}}) {
            QFile page(path(QStringLiteral("site/") + file));
            if (!page.open(QIODevice::WriteOnly))
                return false;
            // Both pages carry the same script, so an extra N on page two only loads page two
            // again and its title stays the same.
            page.write("<!doctype html><title>" + title + "</title><p>" + title +
                       "</p><script>document.addEventListener('keydown', e => { if (e.key == "
                       "'n') location = 'two.html'; });</script>\n");
        }
        // A port of its own, told by the server once it listens.
        m_server.setWorkingDirectory(path(QStringLiteral("site")));
        // Port 0 lets the system pick a free port. The socket already listens when the port is
        // printed, so a request made right after that is queued, not refused.
        m_server.start(QStringLiteral("python3"),
                       {QStringLiteral("-u"), QStringLiteral("-c"),
                        QStringLiteral("import http.server, socketserver\n"
                                       "s = socketserver.TCPServer(('127.0.0.1', 0), "
                                       "http.server.SimpleHTTPRequestHandler)\n"
                                       "print(s.server_address[1], flush=True)\n"
                                       "s.serve_forever()\n")});
        if (!m_server.waitForReadyRead(15000))
            return false;
        base = QStringLiteral("http://127.0.0.1:%1/")
                   .arg(QString::fromUtf8(m_server.readLine()).trimmed());
        return true;
    }

    // Before the browser starts: it reads the switch then.
    static bool turnOnAccessibility()
    {
        QDBusMessage on = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        // Set takes its value as a D-Bus variant; a bare bool would go out with another signature.
        on << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
           << QVariant::fromValue(QDBusVariant(true));
        return QDBusConnection::sessionBus().call(on).type() == QDBusMessage::ReplyMessage;
    }

    // The program's folders in the temporary one.
    QProcessEnvironment environment() const { return RecordingBrowser(m_dir).environment(); }

    // Ready once it owns its name on the bus.
    bool startProgram(const QString &binary)
    {
        m_app.setProcessEnvironment(environment());
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(binary, {});
        if (!m_app.waitForStarted())
            return false;
        // A started process is not enough: activate() calls the program by this name.
        return QTest::qWaitFor(
            [] {
                return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                    QStringLiteral("com.morvane.Dodazev"));
            },
            20000);
    }

    bool startFirefox()
    {
        QFile prefs(path(QStringLiteral("profile/user.js")));
        // The folder is made first, as opening the file for writing does not create it.
        if (!QDir().mkpath(path(QStringLiteral("profile"))) || !prefs.open(QIODevice::WriteOnly))
            return false;
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n");
        // Closing flushes the preferences to disk before Firefox reads them.
        prefs.close();
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("MOZ_ENABLE_WAYLAND"), QStringLiteral("1"));
        m_firefox.setProcessEnvironment(env);
        m_firefox.setStandardOutputFile(QProcess::nullDevice());
        m_firefox.setStandardErrorFile(QProcess::nullDevice());
        m_firefox.start(QStringLiteral("firefox-esr"),
                        {QStringLiteral("--no-remote"), QStringLiteral("--profile"),
                         path(QStringLiteral("profile")), base + QStringLiteral("one.html")});
        // True once the process runs, which is before the page shows; callers wait for the
        // window's title.
        return m_firefox.waitForStarted();
    }

    // A file that is missing or does not parse counts as not saved, so this can be polled while
    // the program writes. The whole address must match.
    bool saved(const QString &address) const
    {
        QFile file(path(QStringLiteral("data/Morvane/Dodazev/Dodazev.json")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QJsonArray items =
            QJsonDocument::fromJson(file.readAll())[QStringLiteral("items")].toArray();
        return std::any_of(items.begin(), items.end(), [&](const QJsonValue &item) {
            return item[QStringLiteral("target")].toString() == address;
        });
    }

    // All of it: the site, accessibility, the program, then Firefox on page
    // one.
    bool start(const QString &binary)
    {
        // Stops at the first step that fails; what was started before it runs on until stop().
        return startSite() && turnOnAccessibility() && startProgram(binary) && startFirefox();
    }

    // True means the program answered the call, not that the action's window is open. The empty
    // list says the action has no parameter.
    static bool activate(const QString &action)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QStringLiteral("com.morvane.Dodazev"), QStringLiteral("/com/morvane/Dodazev"),
            QStringLiteral("org.freedesktop.Application"), QStringLiteral("ActivateAction"));
        message << action << QVariantList() << QVariantMap();
        return QDBusConnection::sessionBus().call(message).type() == QDBusMessage::ReplyMessage;
    }

    // What the clipboard holds, as wl-paste reads it.
    static QString clipboard()
    {
        QProcess process;
        // With -n no newline is added, so the text can be compared with an address as it is.
        process.start(QStringLiteral("wl-paste"), {QStringLiteral("-n")});
        process.waitForFinished(10000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    void stop()
    {
        // Firefox goes first and its server last. Each gets five seconds to end by itself before
        // it is killed; one that never started costs no wait.
        for (QProcess *process : {&m_firefox, &m_app, &m_server}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

private:
    // Declared first, so destroyed last: the folder is removed only after the processes that use
    // it are gone.
    QTemporaryDir m_dir;
    QProcess m_server;
    QProcess m_app;
    QProcess m_firefox;
};
