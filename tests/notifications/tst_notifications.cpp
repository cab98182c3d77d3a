/*
 * Checks what reaches the desktop over D-Bus when Vantles are added, and that a missing
 * notification server causes no error. NotificationManager passes each call on to
 * FreedesktopNotifier, while a fake server, registered on the session bus under the standard name,
 * records what arrives. Answers come back asynchronously, so the tests wait for the answered
 * signal before they look at anything. The first test must give the name back, because the second
 * needs it free.
 */
#include "fakes/fakenotificationserver.h"
#include "platform/linux/freedesktopnotifier.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/notifications/notificationmanager.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Vantle vantle(const QString &name)
{
    // The ampersand in the target is there to be escaped in the body.
    return Vantle{
        .name = name, .target = u"https://example.com/?a=1&b=2"_s, .kind = VantleKind::Web};
}

} // namespace

// The picture handed over in a notification's "image-data" hint.
QImage pictureOf(const QVariantMap &hints)
{
    // The hint is a D-Bus structure, so it arrives still packed, and its fields must be read in
    // exactly the order they were sent.
    const QDBusArgument argument = hints.value(u"image-data"_s).value<QDBusArgument>();
    qint32 width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray pixels;
    argument.beginStructure();
    argument >> width >> height >> stride >> alpha >> bits >> channels >> pixels;
    argument.endStructure();
    // Only 8-bit RGBA is accepted, and the size must match, because QImage reads stride times
    // height bytes without a check. Anything else gives a null image.
    if (!alpha || bits != 8 || channels != 4 || pixels.size() != qsizetype(stride) * height)
        return {};
    // QImage only points at the buffer, so the copy is needed before pixels is destroyed.
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), width, height, stride,
                  QImage::Format_RGBA8888)
        .copy();
}

class TestNotifications : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void oneNotificationAnAdd();
    void noServerNoError();
};

void TestNotifications::oneNotificationAnAdd()
{
    FakeNotificationServer server;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so no call can find the name without the object.
    QVERIFY(bus.registerObject(u"/org/freedesktop/Notifications"_s, &server,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(u"org.freedesktop.Notifications"_s));

    // Pictures an earlier version left in the cache go.
    QTemporaryDir dir;
    const QString old = dir.filePath(u"Notifications"_s);
    QVERIFY(QDir().mkpath(old));
    // A file inside means the folder can only go if its contents are removed too.
    QFile left(old + u"/0F1E2D3C-0000-4000-8000-000000000001.png"_s);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.close();

    FreedesktopNotifier notifier;
    KindSymbolIconSource icons;
    NotificationManager manager(notifier, icons, old);
    QSignalSpy answered(&notifier, &FreedesktopNotifier::answered);
    const Vantle single = vantle(u"<b>Bold</b> & co"_s);
    manager.notifyAdded({single});
    QList<Vantle> many;
    // Thirteen names: three are listed and the other ten are counted.
    for (int i = 0; i < 13; ++i)
        many << vantle(u"Site %1"_s.arg(i));
    manager.notifyAdded(many);
    // Runs the event loop until both replies are in: two calls give two notifications, however
    // many Vantles each had.
    QTRY_COMPARE(answered.size(), 2);
    QCOMPARE(server.received.size(), 2);
    QCOMPARE(answered[0][0].toString(),
             u"vantle-added-"_s + single.id.toString(QUuid::WithoutBraces).toUpper());
    // A set optional means that the server took the notification.
    QVERIFY(answered[0][1].value<std::optional<quint32>>());

    const FakeNotificationServer::Received &first = server.received.first();
    QCOMPARE(first.summary, u"Vantle Added"_s);
    // Markup in a name or target arrives as text.
    QCOMPARE(first.body, u"&lt;b&gt;Bold&lt;/b&gt; &amp; co\nhttps://example.com/?a=1&amp;b=2"_s);
    // Several: one notification with the first few names.
    QCOMPARE(server.received[1].summary, u"13 Vantles Added"_s);
    QCOMPARE(server.received[1].body, u"Site 0\nSite 1\nSite 2\nand 10 more"_s);

    // The picture comes with it: the icon, and a green check in the lower
    // right corner. No file is written for it, and the old ones are gone.
    QVERIFY(!first.hints.contains(u"image-path"_s));
    const QImage badge = pictureOf(first.hints);
    QCOMPARE(badge.size(), QSize(160, 160));
    const QColor corner = badge.pixelColor(110, 140);
    QVERIFY2(corner.green() > 150 && corner.red() < 100, qPrintable(corner.name()));
    // The corner must be transparent, so the icon has no filled background.
    QCOMPARE(badge.pixelColor(2, 2).alpha(), 0);
    // Either point will do, as the symbol may have a gap at one of them.
    QVERIFY(badge.pixelColor(80, 80).alpha() > 0 || badge.pixelColor(60, 60).alpha() > 0);
    QVERIFY(!QFileInfo::exists(old));

    bus.unregisterService(u"org.freedesktop.Notifications"_s);
    bus.unregisterObject(u"/org/freedesktop/Notifications"_s);
}

void TestNotifications::noServerNoError()
{
    // The test means nothing if a server is running, so it needs a bus without one.
    QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(
        u"org.freedesktop.Notifications"_s));
    // Turns any warning logged from here on into a failure, which is how silence is checked.
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    QTemporaryDir dir;
    FreedesktopNotifier notifier;
    KindSymbolIconSource icons;
    NotificationManager manager(notifier, icons, dir.filePath(u"Notifications"_s));
    QSignalSpy answered(&notifier, &FreedesktopNotifier::answered);
    manager.notifyAdded({vantle(u"Quiet"_s)});
    // The answer says nothing was shown, and nobody was told of an error.
    QTRY_COMPARE(answered.size(), 1);
    QVERIFY(!answered.first()[1].value<std::optional<quint32>>());
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
