/*
 * Drives ApplicationService over a real session bus and checks what reaches its callbacks and what
 * the caller gets back. A call goes out asynchronously on a second connection, the QTRY macros run
 * this thread's event loop, and there the service replies and runs onActivate, onOpen or onAction.
 * Requests wait in a bounded queue and run one after another, even when a handler runs an event
 * loop of its own. A service lives for one test function, so that the next one can take the same
 * bus name.
 */
#include "platform/linux/applicationservice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

// On a private session bus (the test runs under dbus-run-session): the
// service answers org.freedesktop.Application calls that come from another
// connection, as a launcher's would.
class TestApplicationService : public QObject {
    Q_OBJECT

    QDBusPendingCall call(const QString &method, const QVariantList &arguments,
                          const QString &caller = u"launcher"_s)
    {
        // connectToBus() returns the existing connection when the name is already in use, so calls
        // with the same caller name share one connection and arrive in the order they were sent.
        QDBusConnection launcher =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, caller);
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
        service.onAction = [&](const QString &action, const QVariantList &) {
            actions << action;
        };
        QCOMPARE(service.registerOnSessionBus(), ApplicationService::Registration::Registered);

        QDBusPendingCall activate = call(u"Activate"_s, {QVariantMap()});
        QTRY_VERIFY(activate.isFinished());
        QVERIFY(!activate.isError());
        // Polled as well, so the test does not rely on the handler having run before the reply
        // came back.
        QTRY_COMPARE(activations, 1);

        const QStringList uris{u"file:///home/ann/notes.txt"_s, u"https://qt.io/a%20b"_s,
                               u"not a uri"_s};
        QDBusPendingCall open = call(u"Open"_s, {uris, QVariantMap()});
        QTRY_VERIFY(open.isFinished());
        QVERIFY(!open.isError());
        // Three strings go in and two URLs come out: the text that is no URI is left out, and the
        // others keep their order.
        QTRY_COMPARE(opened, (QList<QUrl>{QUrl(u"file:///home/ann/notes.txt"_s),
                                          QUrl(u"https://qt.io/a%20b"_s)}));

        QDBusPendingCall action =
            call(u"ActivateAction"_s, {u"paste"_s, QVariantList(), QVariantMap()});
        QTRY_VERIFY(action.isFinished());
        QTRY_COMPARE(actions, QStringList{u"paste"_s});
    }

    // An action the program cannot run is refused on the bus, with the reason,
    // and never served; one it can is served with its parameter.
    void actionsAreCheckedBeforeTheyAreServed()
    {
        ApplicationService service;
        QList<std::pair<QString, QVariantList>> served;
        // An empty string means that the action can run. Other text is the reason for the refusal
        // and comes back as the message of the InvalidArgs error. Here only "open" with the single
        // argument "A" passes.
        service.actionProblem = [](const QString &action, const QVariantList &parameter) {
            if (action == u"open" && parameter == QVariantList{u"A"_s})
                return QString();
            return u"There is no action “%1”"_s.arg(action);
        };
        service.onAction = [&](const QString &action, const QVariantList &parameter) {
            served.append({action, parameter});
        };
        QCOMPARE(service.registerOnSessionBus(), ApplicationService::Registration::Registered);

        QDBusPendingCall refused =
            call(u"ActivateAction"_s, {u"frobnicate"_s, QVariantList(), QVariantMap()});
        QTRY_VERIFY(refused.isFinished());
        QVERIFY(refused.isError());
        QCOMPARE(refused.error().type(), QDBusError::InvalidArgs);
        QCOMPARE(refused.error().message(), u"There is no action “frobnicate”"_s);

        QDBusPendingCall taken =
            call(u"ActivateAction"_s, {u"open"_s, QVariantList{u"A"_s}, QVariantMap()});
        QTRY_VERIFY(taken.isFinished());
        QVERIFY2(!taken.isError(), qPrintable(taken.error().message()));
        // One entry after two calls: the refused action was answered first and left nothing in the
        // list.
        QTRY_COMPARE(served.size(), 1);
        QCOMPARE(served.first().first, u"open"_s);
        QCOMPARE(served.first().second, QVariantList{u"A"_s});
    }

    void requestsAreServedOneAtATimeWithABound()
    {
        // Each request opens a "modal dialog": an event loop of its own.
        ApplicationService service;
        int served = 0;
        int depth = 0;
        int deepest = 0;
        // depth counts the handlers that are inside their event loop at this moment. If a second
        // request were served from within the first one's loop, depth would reach 2 and deepest
        // would keep that value.
        const auto modal = [&] {
            ++served;
            deepest = std::max(deepest, ++depth);
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
            --depth;
        };
        constexpr int flood = 200;
        // ignoreMessage() uses up one matching warning, and failOnWarning() makes a further one
        // fail the test. So the overflow has to be reported once, not once for each dropped
        // request.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"too many requests"_s));
        QTest::failOnWarning(QRegularExpression(u"too many requests"_s));
        for (int i = 0; i < flood; ++i)
            service.enqueue(modal);
        // One more after the waiting ones were served marks the end.
        bool ended = false;
        // Serving stops at the bound and the rest of the 200 requests are dropped, so flood has to
        // stay larger than maximumWaitingRequests for this check to mean anything.
        QTRY_COMPARE(served, int(ApplicationService::maximumWaitingRequests));
        service.enqueue([&] { ended = true; });
        QTRY_VERIFY(ended);
        // The marker ran behind whatever was still waiting, so a count that has not moved shows
        // that no further request was served late.
        QCOMPARE(served, int(ApplicationService::maximumWaitingRequests));
        QCOMPARE(deepest, 1);
    }

    void aFloodOnTheBusIsAnsweredAndServedOneAtATime()
    {
        ApplicationService service;
        QCOMPARE(service.registerOnSessionBus(), ApplicationService::Registration::Registered);
        int depth = 0;
        int deepest = 0;
        QString last;
        // The nested loop takes in bus messages too, so more calls arrive while this one is being
        // served. They have to wait until the handler has returned, or deepest grows past 1.
        service.onAction = [&](const QString &action, const QVariantList &) {
            deepest = std::max(deepest, ++depth);
            last = action;
            QEventLoop modal;
            QTimer::singleShot(0, &modal, &QEventLoop::quit);
            modal.exec();
            --depth;
        };
        constexpr int flood = 300;
        QList<QDBusPendingCall> calls;
        for (int i = 0; i < flood; ++i)
            calls << call(u"ActivateAction"_s, {u"add"_s, QVariantList(), QVariantMap()},
                          u"flood"_s);
        // Every call is answered, none with an error, also any that were dropped.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(calls.cbegin(), calls.cend(),
                        [](const QDBusPendingCall &c) { return c.isFinished() && !c.isError(); }),
            20000);
        // Once the flood is answered, a request is served again.
        QDBusPendingCall after =
            call(u"ActivateAction"_s, {u"show"_s, QVariantList(), QVariantMap()}, u"flood"_s);
        // Only the "show" request sets last to this value, so the check holds no matter how many
        // of the "add" requests were served or dropped before it.
        QTRY_COMPARE_WITH_TIMEOUT(last, u"show"_s, 20000);
        QCOMPARE(deepest, 1);
    }

    void theNameIsTakenOnce()
    {
        ApplicationService first;
        QCOMPARE(first.registerOnSessionBus(), ApplicationService::Registration::Registered);
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"second"_s);
        // The attempt comes from another connection, as a second instance's would. False means
        // that the first service still owns the name.
        QVERIFY(!other.registerService(ApplicationService::serviceName()));
    }

    void forwardingWithNobodyThere()
    {
        // No service is alive in this function, so there is no receiver, and forward() has to
        // report that with false.
        QVERIFY(!ApplicationService::forward({QUrl(u"https://qt.io"_s)}));
    }

    void argumentsBecomeURLs()
    {
        QTemporaryDir dir;
        // A relative argument is resolved against the working directory, so that is set to a known
        // folder: "notes.txt" becomes the file URL of notes.txt in dir.
        QVERIFY(QDir::setCurrent(dir.path()));
        const QList<QUrl> urls = ApplicationService::urlsFromArguments(
            {u"notes.txt"_s, u"https://qt.io/x"_s, u"mailto:ann@example.com"_s, u"/tmp/a b.txt"_s,
             u"--verbose"_s, QString()});
        // Six arguments give four URLs in the order given: the option and the empty string are
        // skipped, and the path with a space stays one URL.
        QCOMPARE(urls, (QList<QUrl>{QUrl::fromLocalFile(dir.filePath(u"notes.txt"_s)),
                                    QUrl(u"https://qt.io/x"_s), QUrl(u"mailto:ann@example.com"_s),
                                    QUrl::fromLocalFile(u"/tmp/a b.txt"_s)}));
    }
};

QTEST_GUILESS_MAIN(TestApplicationService)
#include "tst_applicationservice.moc"
