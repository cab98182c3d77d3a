#include "app/recordingbrowser.h"
#include "core/shortcuts/keyboardshortcut.h"
#include "platform/linux/kglobalaccelhotkeysystem.h"
#include "wayland/desktoptools.h"
#include "wayland/kwinwatch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int qtCtrl = 0x04000000;
constexpr int qtAlt = 0x08000000;
constexpr quint32 signature = 0x564E544C;

QDBusMessage kglobalaccel(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        u"org.kde.kglobalaccel"_s, u"/kglobalaccel"_s, u"org.kde.KGlobalAccel"_s, method);
    message.setArguments(arguments);
    return message;
}

// The action that holds a combination now: [component, action, …], or none.
QStringList holderOf(int combination)
{
    const QDBusReply<QStringList> holder =
        QDBusConnection::sessionBus().call(kglobalaccel(u"action"_s, {combination}));
    return holder.isValid() ? holder.value() : QStringList{u"(no answer)"_s};
}

// Keys pressed on the keyboard of the X server KWin runs nested in: KWin
// reads them as its own seat's.
bool press(const QString &keys)
{
    return DesktopTools::xdotoolOnKWin({u"key"_s, u"--delay"_s, u"40"_s, keys});
}

bool type(const QString &text)
{
    return DesktopTools::xdotoolOnKWin({u"type"_s, u"--delay"_s, u"40"_s, text});
}

} // namespace

// Dodazev on KDE Plasma's compositor, KWin, as a Wayland program (the test
// runs under tests/run-in-kwin and dbus-run-session): its shortcuts are
// actions of the desktop's shortcut service, kglobalaccel, so they work
// whatever window is in front. A combination another program holds is
// refused; the show shortcut brings the shelf up with the keyboard, typing
// filters and Return opens; a Vantle's own shortcut opens it.
class TestKWinShortcuts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingBrowser m_browser{m_dir};
    QProcess m_app;
    KWinWatch m_watch;

    bool writeLibrary() const
    {
        return m_browser.write(u"data/Morvane/Dodazev/Dodazev.json"_s,
                               DesktopTools::betaAndKeyed());
    }

    static QStringList dodazevActions()
    {
        const QDBusReply<QList<QStringList>> actions = QDBusConnection::sessionBus().call(
            kglobalaccel(u"allActionsForComponent"_s, {QStringList{u"com.morvane.Dodazev"_s}}));
        QStringList names;
        if (actions.isValid()) {
            for (const QStringList &action : actions.value())
                names << action.value(1);
        }
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DODAZEV_KWIN_X11_DISPLAY"),
                 "run under tests/run-in-kwin");
        QVERIFY(KGlobalAccelHotKeySystem::isOffered(QDBusConnection::sessionBus()));
        qDBusRegisterMetaType<QList<QStringList>>();
    }

    void cleanupTestCase()
    {
        m_app.terminate();
        m_app.waitForFinished(5000);
    }

    // The port alone: a press reaches the handler under its identifier, a
    // combination another program holds is refused, one this program holds
    // under another identifier is told apart, and a released one is free.
    void theDesktopHoldsTheKeys()
    {
        QDBusConnection other =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"another program"_s);
        const QStringList grab{u"another-program"_s, u"grab"_s, u"Another"_s, u"Grab"_s};
        other.call(kglobalaccel(u"doRegister"_s, {grab}));
        const QDBusReply<QList<int>> given = other.call(kglobalaccel(
            u"setShortcut"_s,
            {grab, QVariant::fromValue(QList<int>{qtCtrl | qtAlt | Qt::Key_D}), uint(2 | 4)}));
        QCOMPARE(given.value(), QList<int>{qtCtrl | qtAlt | Qt::Key_D});

        KGlobalAccelHotKeySystem system;
        QList<quint32> pressed;
        system.setHandler([&](quint32 from, quint32 id) {
            if (from == signature)
                pressed << id;
            return true;
        });
        const quint32 ctrlAlt = CarbonModifier::Command | CarbonModifier::Option;
        using Status = HotKeySystem::Status;
        QCOMPARE(system.registerHotKey(signature, 3, 0x02 /* D */, ctrlAlt).status,
                 Status::Refused);
        QCOMPARE(holderOf(qtCtrl | qtAlt | Qt::Key_D).value(0), u"another-program"_s);
        QCOMPARE(system.registerHotKey(signature, 2, 0x2C /* slash */, ctrlAlt).status,
                 Status::Registered);
        QCOMPARE(system.registerHotKey(signature, 5, 0x2C, ctrlAlt).status, Status::AlreadyHeld);
        QCOMPARE(holderOf(qtCtrl | qtAlt | Qt::Key_Slash).value(1),
                 KGlobalAccelHotKeySystem::actionName(2));

        QVERIFY(press(u"ctrl+alt+slash"_s));
        QTRY_COMPARE_WITH_TIMEOUT(pressed, QList<quint32>{2}, 10000);

        system.unregisterHotKey(2);
        QCOMPARE(holderOf(qtCtrl | qtAlt | Qt::Key_Slash), QStringList());
        other.call(kglobalaccel(u"unregister"_s, {grab.first(), grab.at(1)}));
    }

    // The program as a user meets it: the show shortcut, typing, Return; then
    // a Vantle's own shortcut.
    void shortcutFilterAndReturnOpen()
    {
        QVERIFY(m_browser.install());
        QVERIFY(writeLibrary());
        QVERIFY2(m_watch.start(m_dir.path()), "KWin did not take the watching script");
        m_app.setProcessEnvironment(m_browser.environment());
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        // Ready once every shortcut is the desktop's: the four of the program
        // and the Vantle's.
        QTRY_COMPARE_WITH_TIMEOUT(dodazevActions().size(), 5, 20000);

        QVERIFY(press(u"ctrl+slash"_s));
        QTRY_VERIFY_WITH_TIMEOUT(m_watch.captions.contains(u"Dodazev"_s), 15000);
        QVERIFY(type(u"beta"_s));
        QVERIFY(press(u"Return"_s));
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.opened(), QStringList{u"https://example.org/beta"_s},
                                  15000);

        QVERIFY(press(u"ctrl+alt+b"_s));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_browser.opened(),
            (QStringList{u"https://example.org/beta"_s, u"https://example.org/keyed"_s}), 15000);
    }
};

QTEST_GUILESS_MAIN(TestKWinShortcuts)
#include "tst_kwinshortcuts.moc"
