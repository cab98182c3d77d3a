#include "platform/linux/atspielement.h"
#include "platform/linux/atspisession.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// An accessible object of an application on the bus: answers GetRole at
// once, or holds every call and never answers, like a hung browser.
class Application : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.atspi.Accessible")

public:
    explicit Application(bool hung)
        : m_hung(hung)
    {}

public Q_SLOTS:
    uint GetRole()
    {
        ++calls;
        if (m_hung)
            setDelayedReply(true);
        return 79; // an entry
    }

public:
    std::atomic<int> calls = 0;

private:
    bool m_hung;
};

// The application runs on a thread and a bus connection of its own, as
// another program would.
class ApplicationThread {
public:
    ApplicationThread(const QString &name, bool hung)
        : application(hung)
    {
        m_thread.start();
        application.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &application,
            [this, name] {
                QDBusConnection bus =
                    QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
                bus.registerObject(u"/org/a11y/atspi/accessible/root"_s, &application,
                                   QDBusConnection::ExportAllSlots);
                service = bus.baseService();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ApplicationThread()
    {
        m_thread.quit();
        m_thread.wait();
    }

    Application application;
    QString service;

private:
    QThread m_thread;
};

} // namespace

class TestAtspiSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answeringApplication();
    void hungApplicationIsGivenUp();
};

void TestAtspiSession::answeringApplication()
{
    ApplicationThread app(u"answering"_s, false);
    auto session =
        std::make_shared<AtspiSession>(QDBusConnection::sessionBus(), AtspiSession::Limits{});
    const AtspiElement element(session, app.service, u"/org/a11y/atspi/accessible/root"_s);
    QCOMPARE(element.role(), AccessibleRole::TextField);
    QCOMPARE(element.roleNumber(), std::optional<uint>(79));
    QVERIFY(!session->gaveUp());
}

void TestAtspiSession::hungApplicationIsGivenUp()
{
    ApplicationThread app(u"hung"_s, true);
    auto session = std::make_shared<AtspiSession>(
        QDBusConnection::sessionBus(),
        AtspiSession::Limits{std::chrono::milliseconds(300), std::chrono::seconds(60)});
    const AtspiElement element(session, app.service, u"/org/a11y/atspi/accessible/root"_s);
    // The first call waits for its time-out and reads nothing; the
    // application is then taken to hang, and nothing more is sent to it.
    QCOMPARE(element.roleNumber(), std::nullopt);
    QVERIFY(session->gaveUp());
    QTRY_COMPARE(app.application.calls.load(), 1);
    QCOMPARE(element.role(), AccessibleRole::Other);
    QVERIFY(element.children().isEmpty());
    QCOMPARE(element.description(), QString());

    // A spent budget ends a look the same way, before any call.
    auto spent = std::make_shared<AtspiSession>(
        QDBusConnection::sessionBus(),
        AtspiSession::Limits{std::chrono::milliseconds(300), std::chrono::milliseconds(0)});
    QCOMPARE(AtspiElement(spent, app.service, u"/org/a11y/atspi/accessible/root"_s).roleNumber(),
             std::nullopt);
    QVERIFY(spent->gaveUp());
}

QTEST_GUILESS_MAIN(TestAtspiSession)
#include "tst_atspisession.moc"
