#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFile>
#include <QObject>
#include <QStringList>

// The captions of the windows KWin makes active, in order (and the active
// one's again when it changes), as a script loaded into KWin tells them over
// the session bus.
class KWinWatch : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.dodazev.ActiveWindowWatch")

public:
    QStringList captions;

    // Puts the script in `folder` and has KWin run it.
    bool start(const QString &folder)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerService(QStringLiteral("org.dodazev.ActiveWindowWatch")) ||
            !bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportScriptableSlots))
            return false;
        const QString script = folder + QStringLiteral("/watch.js");
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // Told again when the active window's title changes (a page loads).
        file.write(R"(function tell(client) {
    callDBus("org.dodazev.ActiveWindowWatch", "/", "org.dodazev.ActiveWindowWatch", "activated",
             client ? client.caption : "");
}
workspace.clientActivated.connect(function (client) {
    tell(client);
    if (client)
        client.captionChanged.connect(function () {
            if (workspace.activeClient === client)
                tell(client);
        });
});
)");
        file.close();
        const QString service = QStringLiteral("org.kde.KWin");
        const QString interface = QStringLiteral("org.kde.kwin.Scripting");
        QDBusMessage load = QDBusMessage::createMethodCall(service, QStringLiteral("/Scripting"),
                                                           interface, QStringLiteral("loadScript"));
        load << script << QStringLiteral("dodazev-active-window-watch");
        const QDBusReply<int> id = bus.call(load);
        if (!id.isValid() || id.value() < 0)
            return false;
        return bus.call(QDBusMessage::createMethodCall(service, QStringLiteral("/Scripting"),
                                                       interface, QStringLiteral("start")))
                   .type() == QDBusMessage::ReplyMessage;
    }

    // The caption of the window active now; empty when none is.
    QString active() const { return captions.isEmpty() ? QString() : captions.last(); }

public Q_SLOTS:
    Q_SCRIPTABLE void activated(const QString &caption) { captions << caption; }
};
