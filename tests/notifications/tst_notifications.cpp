#include "platform/linux/freedesktopnotifier.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/notifications/notificationmanager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The desktop's notification server, as far as Dodazev talks to it.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Received {
        QString summary;
        QString body;
        QVariantMap hints;
    };
    QList<Received> received;

public Q_SLOTS:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int)
    {
        received << Received{summary, body, hints};
        return uint(received.size());
    }
};

Vantle vantle(const QString &name)
{
    return Vantle{
        .name = name, .target = u"https://example.com/?a=1&b=2"_s, .kind = VantleKind::Web};
}

} // namespace

class TestNotifications : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void threeAddsThreeNotifications();
    void noServerNoError();
};

void TestNotifications::threeAddsThreeNotifications()
{
    FakeNotificationServer server;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY(bus.registerObject(u"/org/freedesktop/Notifications"_s, &server,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(u"org.freedesktop.Notifications"_s));

    QTemporaryDir dir;
    FreedesktopNotifier notifier;
    KindSymbolIconSource icons;
    NotificationManager manager(notifier, icons, dir.filePath(u"Notifications"_s));
    QSignalSpy answered(&notifier, &FreedesktopNotifier::answered);
    const QList<Vantle> added{vantle(u"<b>Bold</b> & co"_s), vantle(u"Two"_s), vantle(u"Three"_s)};
    for (const Vantle &v : added)
        manager.notifyAdded(v);
    QTRY_COMPARE(answered.size(), 3);

    QSet<quint32> ids;
    for (int i = 0; i < 3; ++i) {
        const auto id = answered[i][1].value<std::optional<quint32>>();
        QVERIFY(id);
        ids.insert(*id);
        QCOMPARE(answered[i][0].toString(),
                 u"vantle-added-"_s + added[i].id.toString(QUuid::WithoutBraces).toUpper());
    }
    QCOMPARE(ids.size(), 3);
    QCOMPARE(server.received.size(), 3);
    const FakeNotificationServer::Received &first = server.received.first();
    QCOMPARE(first.summary, u"Vantle Added"_s);
    // Markup in a name or target arrives as text.
    QCOMPARE(first.body, u"&lt;b&gt;Bold&lt;/b&gt; &amp; co\nhttps://example.com/?a=1&amp;b=2"_s);

    // The picture: the icon, and a green check in the lower right corner.
    const QString path = first.hints.value(u"image-path"_s).toString();
    QCOMPARE(path, dir.filePath(u"Notifications/"_s) +
                       added.first().id.toString(QUuid::WithoutBraces) + u".png"_s);
    const QImage badge(path);
    QCOMPARE(badge.size(), QSize(160, 160));
    const QColor corner = badge.pixelColor(110, 140);
    QVERIFY2(corner.green() > 150 && corner.red() < 100, qPrintable(corner.name()));
    QCOMPARE(badge.pixelColor(2, 2).alpha(), 0);
    QVERIFY(badge.pixelColor(80, 80).alpha() > 0 || badge.pixelColor(60, 60).alpha() > 0);

    bus.unregisterService(u"org.freedesktop.Notifications"_s);
    bus.unregisterObject(u"/org/freedesktop/Notifications"_s);
}

void TestNotifications::noServerNoError()
{
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        u"org.freedesktop.Notifications"_s));
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QTemporaryDir dir;
    FreedesktopNotifier notifier;
    KindSymbolIconSource icons;
    NotificationManager manager(notifier, icons, dir.filePath(u"Notifications"_s));
    QSignalSpy answered(&notifier, &FreedesktopNotifier::answered);
    manager.notifyAdded(vantle(u"Quiet"_s));
    // The answer says nothing was shown, and nobody was told of an error.
    QTRY_COMPARE(answered.size(), 1);
    QVERIFY(!answered.first()[1].value<std::optional<quint32>>());
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
