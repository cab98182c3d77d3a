#include "platform/linux/applicationservice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// On a private session bus (the test runs under dbus-run-session): the
// service answers org.freedesktop.Application calls that come from another
// connection, as a launcher's would.
class TestApplicationService : public QObject {
    Q_OBJECT

    QDBusPendingCall call(const QString &method, const QVariantList &arguments)
    {
        QDBusConnection launcher =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"launcher"_s);
        QDBusMessage message = QDBusMessage::createMethodCall(
            ApplicationService::serviceName(), ApplicationService::objectPath(),
            u"org.freedesktop.Application"_s, method);
        message.setArguments(arguments);
        // Asynchronous: the service answers from this thread's event loop.
        return launcher.asyncCall(message);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(),
                 "no session bus: run the test under dbus-run-session");
    }

    void answersTheThreeMethods()
    {
        ApplicationService service;
        int activations = 0;
        QList<QUrl> opened;
        QStringList actions;
        service.onActivate = [&] {
            ++activations;
        };
        service.onOpen = [&](const QList<QUrl> &urls) {
            opened = urls;
        };
        service.onAction = [&](const QString &action) {
            actions << action;
        };
        QCOMPARE(service.registerOnSessionBus(), ApplicationService::Registration::Registered);

        QDBusPendingCall activate = call(u"Activate"_s, {QVariantMap()});
        QTRY_VERIFY(activate.isFinished());
        QVERIFY(!activate.isError());
        QTRY_COMPARE(activations, 1);

        const QStringList uris{u"file:///home/ann/notes.txt"_s, u"https://qt.io/a%20b"_s,
                               u"not a uri"_s};
        QDBusPendingCall open = call(u"Open"_s, {uris, QVariantMap()});
        QTRY_VERIFY(open.isFinished());
        QVERIFY(!open.isError());
        QTRY_COMPARE(opened, (QList<QUrl>{QUrl(u"file:///home/ann/notes.txt"_s),
                                          QUrl(u"https://qt.io/a%20b"_s)}));

        QDBusPendingCall action =
            call(u"ActivateAction"_s, {u"paste"_s, QVariantList(), QVariantMap()});
        QTRY_VERIFY(action.isFinished());
        QTRY_COMPARE(actions, QStringList{u"paste"_s});
    }

    void theNameIsTakenOnce()
    {
        ApplicationService first;
        QCOMPARE(first.registerOnSessionBus(), ApplicationService::Registration::Registered);
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"second"_s);
        QVERIFY(!other.registerService(ApplicationService::serviceName()));
    }

    void forwardingWithNobodyThere()
    {
        QVERIFY(!ApplicationService::forward({QUrl(u"https://qt.io"_s)}));
    }

    void argumentsBecomeURLs()
    {
        QTemporaryDir dir;
        QVERIFY(QDir::setCurrent(dir.path()));
        const QList<QUrl> urls = ApplicationService::urlsFromArguments(
            {u"notes.txt"_s, u"https://qt.io/x"_s, u"mailto:ann@example.com"_s, u"/tmp/a b.txt"_s,
             u"--verbose"_s, QString()});
        QCOMPARE(urls, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath(u"notes.txt"_s)),
                                    QUrl(u"https://qt.io/x"_s), QUrl(u"mailto:ann@example.com"_s),
                                    QUrl::fromLocalFile(u"/tmp/a b.txt"_s)}));
    }
};

QTEST_GUILESS_MAIN(TestApplicationService)
#include "tst_applicationservice.moc"
