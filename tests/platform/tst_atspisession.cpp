#include "platform/linux/atspielement.h"
#include "platform/linux/atspisession.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

enum class Behaviour {
    Answering,
    // Holds every call and never answers, like a hung browser.
    Hung,
    // Answers with values of the wrong shape.
    Misshapen,
};

// An accessible object of an application on the bus.
class Application : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.atspi.Accessible")

public:
    explicit Application(Behaviour behaviour)
        : m_behaviour(behaviour)
    {}

public Q_SLOTS:
    void GetRole()
    {
        ++calls;
        // Answered by hand, so that the answer's type can be wrong.
        setDelayedReply(true);
        if (m_behaviour == Behaviour::Answering)
            connection().send(message().createReply(QVariant(79u))); // an entry
        else if (m_behaviour == Behaviour::Misshapen)
            connection().send(message().createReply(QVariant(u"entry"_s)));
    }
    QStringList GetChildren()
    {
        ++calls;
        return {u":1.1"_s, u"/org/a11y/atspi/accessible/1"_s};
    }
    // How many accessibility calls arrived before this one: calls from one
    // connection arrive in the order they were sent.
    int CallsSoFar() { return calls; }

public:
    std::atomic<int> calls = 0;

private:
    Behaviour m_behaviour;
};

// The application runs on a thread and a bus connection of its own, as
// another program would.
class ApplicationThread {
public:
    ApplicationThread(const QString &name, Behaviour behaviour)
        : application(behaviour)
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
    int callsSoFar() const
    {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(service, u"/org/a11y/atspi/accessible/root"_s,
                                           u"org.a11y.atspi.Accessible"_s, u"CallsSoFar"_s));
        return reply.arguments().value(0, -1).toInt();
    }

    ~ApplicationThread()
    {
        m_thread.quit();
        m_thread.wait();
    }

    // The application's root object, read through a look with these limits.
    AtspiElement root(AtspiSession::Limits limits = {})
    {
        session = std::make_shared<AtspiSession>(QDBusConnection::sessionBus(), limits);
        return AtspiElement(session, service, u"/org/a11y/atspi/accessible/root"_s);
    }

    Application application;
    QString service;
    std::shared_ptr<AtspiSession> session;

private:
    QThread m_thread;
};

} // namespace

class TestAtspiSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answeringApplication();
    void hungApplicationIsGivenUp();
    void misshapenAnswersReadAsNothing();
};

void TestAtspiSession::answeringApplication()
{
    ApplicationThread app(u"answering"_s, Behaviour::Answering);
    const AtspiElement element = app.root();
    QCOMPARE(element.role(), AccessibleRole::TextField);
    QCOMPARE(element.roleNumber(), std::optional<uint>(79));
    QVERIFY(!app.session->gaveUp());
}

void TestAtspiSession::hungApplicationIsGivenUp()
{
    ApplicationThread app(u"hung"_s, Behaviour::Hung);
    const AtspiElement element =
        app.root({std::chrono::milliseconds(300), std::chrono::seconds(60)});
    // The first call waits for its time-out and reads nothing; the
    // application is then taken to hang, and nothing more is sent to it.
    QCOMPARE(element.roleNumber(), std::nullopt);
    QVERIFY(app.session->gaveUp());
    QCOMPARE(element.role(), AccessibleRole::Other);
    QVERIFY(element.children().isEmpty());
    QCOMPARE(element.description(), QString());
    QCOMPARE(app.callsSoFar(), 1);

    // A spent budget ends a look the same way, before any call.
    QCOMPARE(app.root({std::chrono::milliseconds(300), std::chrono::milliseconds(0)}).roleNumber(),
             std::nullopt);
    QVERIFY(app.session->gaveUp());
    QCOMPARE(app.callsSoFar(), 1);
}

void TestAtspiSession::misshapenAnswersReadAsNothing()
{
    // A role as text instead of a number, children as a list of texts: read
    // as nothing, and the application is still asked the next thing.
    ApplicationThread app(u"misshapen"_s, Behaviour::Misshapen);
    const AtspiElement element = app.root();
    QCOMPARE(element.roleNumber(), std::nullopt);
    QVERIFY(element.children().isEmpty());
    QVERIFY(!app.session->gaveUp());
    QCOMPARE(app.callsSoFar(), 2);
}

QTEST_GUILESS_MAIN(TestAtspiSession)
#include "tst_atspisession.moc"
