// A real notification server (dunst, on this test's X server and session bus)
// shows what Dodazev posts.
#include "platform/linux/freedesktopnotifier.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/notifications/notificationmanager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Blocks until the tool exits, for ten seconds at most. If it cannot start or prints nothing, the
// result is an empty string, so a caller that polls with QTRY_COMPARE sees a mismatch and asks
// again.
QString dunstctl(const QStringList &arguments)
{
    QProcess process;
    process.start(u"dunstctl"_s, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

class TestNotificationServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dunstShowsTheNotification();
};

void TestNotificationServer::dunstShowsTheNotification()
{
    QTemporaryDir dir;
    const QString config = dir.filePath(u"dunstrc"_s);
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A timeout of 0 keeps a notification on the screen until it is closed, so the "displayed"
    // count below cannot drop back by itself.
    file.write("[global]\n    timeout = 0\n");
    file.close();
    QProcess dunst;
    dunst.setProcessChannelMode(QProcess::ForwardedChannels);
    dunst.start(u"dunst"_s, {u"-config"_s, config});
    QVERIFY(dunst.waitForStarted());
    // waitForStarted() tells only that the process runs. The notifier needs an owner of the bus
    // name, so nothing is posted before dunst has taken it.
    QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                 u"org.freedesktop.Notifications"_s),
                             30000);

    FreedesktopNotifier notifier;
    KindSymbolIconSource icons;
    NotificationManager manager(notifier, icons, dir.filePath(u"Notifications"_s));
    QSignalSpy answered(&notifier, &FreedesktopNotifier::answered);
    // The & and the angle brackets are markup characters in a notification's text. The history
    // check looks for "Tea" alone, so it does not depend on how the server writes them back.
    manager.notifyAdded({Vantle{.name = u"Tea & <Biscuits>"_s,
                                .target = u"https://tea.example"_s,
                                .kind = VantleKind::Web}});
    QTRY_COMPARE_WITH_TIMEOUT(answered.size(), 1, 30000);
    // The signal's second argument is an optional number. An answer that carries an empty optional
    // fails here.
    QVERIFY(answered.first()[1].value<std::optional<quint32>>());
    QTRY_COMPARE_WITH_TIMEOUT(dunstctl({u"count"_s, u"displayed"_s}), u"1"_s, 30000);

    // Closed, it is in the server's history with its text.
    dunstctl({u"close"_s});
    QTRY_COMPARE_WITH_TIMEOUT(dunstctl({u"count"_s, u"history"_s}), u"1"_s, 30000);
    const QString history = dunstctl({u"history"_s});
    QVERIFY2(history.contains(u"Vantle Added"_s), qPrintable(history));
    QVERIFY2(history.contains(u"Tea"_s) && history.contains(u"tea.example"_s), qPrintable(history));

    dunst.terminate();
    QVERIFY(dunst.waitForFinished(10000));
}

QTEST_MAIN(TestNotificationServer)
#include "tst_notificationserver.moc"
