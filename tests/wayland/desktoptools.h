#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// What the Wayland desktop tests share: running the desktops' own tools, and
// a small library of web Vantles, some with a shortcut.
namespace DesktopTools {

// The tool, run to its end or for ten seconds at most.
inline std::unique_ptr<QProcess>
finished(const QString &program, const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    process->waitForFinished(10000);
    return process;
}

// The tool's standard output.
inline QByteArray run(const QString &program, const QStringList &arguments)
{
    return finished(program, arguments)->readAllStandardOutput();
}

// True when the tool ran to a good end.
inline bool
succeeds(const QString &program, const QStringList &arguments,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    const std::unique_ptr<QProcess> process = finished(program, arguments, environment);
    return process->state() == QProcess::NotRunning &&
           process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
}

// Keys into sway through its virtual keyboard: "-M ctrl -k slash -m ctrl", or
// text to type.
inline bool wtype(const QStringList &arguments)
{
    return succeeds(QStringLiteral("wtype"), arguments);
}

// Keys on the keyboard of the X server KWin runs nested in.
inline bool xdotoolOnKWin(const QStringList &arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DODAZEV_KWIN_X11_DISPLAY"));
    return succeeds(QStringLiteral("xdotool"), arguments, env);
}

struct WebVantle {
    QByteArray id;
    QByteArray name;
    QByteArray target;
    // The stored record, as in the data file: { "label" : …, "modifiers" :
    // …, "keyCode" : … }; empty for none.
    QByteArray shortcut;
    QByteArray modifiedAt = "2026-05-01T10:00:00Z";
};

// A data file that holds these Vantles, in this order.
inline QByteArray library(const QList<WebVantle> &vantles)
{
    QByteArray items;
    for (qsizetype n = 0; n < vantles.size(); ++n) {
        const WebVantle &v = vantles[n];
        items += (n ? ", " : "") + QByteArray("{ \"id\" : \"") + v.id + "\", \"name\" : \"" +
                 v.name + "\", \"target\" : \"" + v.target +
                 "\", \"kind\" : \"web\", \"tags\" : [ ], \"notes\" : \"\", "
                 "\"createdAt\" : \"2026-05-01T10:00:00Z\", \"modifiedAt\" : \"" +
                 v.modifiedAt +
                 "\", \"openCount\" : 0, \"perMacTargets\" : { }, "
                 "\"openFolderInTerminal\" : false, \"manualOrder\" : " +
                 QByteArray::number(n) +
                 (v.shortcut.isEmpty() ? QByteArray() : ", \"shortcut\" : " + v.shortcut) + " }";
    }
    return "{ \"version\" : 1, \"savedAt\" : \"2026-05-01T10:00:00Z\", \"items\" : [ " + items +
           " ], \"deleted\" : [ ] }\n";
}

// Ctrl+Alt+B, as a shortcut record.
inline QByteArray ctrlAltB()
{
    return R"({ "label" : "⌥⌘B", "modifiers" : 2304, "keyCode" : 11 })";
}

// The two Vantles the shortcut tests open: one by typing, one by its
// shortcut, Ctrl+Alt+B.
inline QByteArray betaAndKeyed()
{
    return library(
        {{"B0000000-0000-4000-8000-000000000001", "Beta Handbook", "https://example.org/beta", {}},
         {"B0000000-0000-4000-8000-000000000002", "Keyed Board", "https://example.org/keyed",
          ctrlAltB()}});
}

} // namespace DesktopTools
