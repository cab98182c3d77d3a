#include "platform/linux/waylandfrontmostapp.h"
#include "wayland/firefoxsession.h"
#include "wayland/remotekeyboard.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

// Dodazev on GNOME Shell with Firefox as a Wayland program in front (the test
// runs under dbus-run-session and tests/run-in-gnome, inside the suite's
// loopback-only namespace). GNOME names no window to other programs: the
// capture action finds the browser's window as the one frame the
// accessibility tree marks active, and its address there; the paste action
// reads what Firefox copied once Dodazev has the keyboard. Each opens the add
// editor with the address; Return saves it. The test sees the window in
// front the same way, and presses keys through mutter's remote desktop.
class TestGnomeBrowser : public QObject {
    Q_OBJECT

    FirefoxSession m_session;
    RemoteKeyboard m_keys;
    WaylandFrontmostApp m_desktop;

    QString active() const
    {
        const auto app = m_desktop.frontmost();
        return app ? app->windowTitle : QString();
    }

    bool inFront(const QString &title, int timeout = 60000)
    {
        return QTest::qWaitFor([&] { return active().startsWith(title); }, timeout);
    }

    void saveInTheEditor()
    {
        QVERIFY2(inFront(u"Add Vantle"_s, 20000), qPrintable(active()));
        QVERIFY(m_keys.press({RemoteKeyboard::enter}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariable("XDG_CURRENT_DESKTOP") == u"GNOME"_s,
                 "run under tests/run-in-gnome");
        QVERIFY(!QStandardPaths::findExecutable(u"firefox-esr"_s).isEmpty());
        QVERIFY(m_keys.start());
        QVERIFY2(m_keys.leaveOverview(), "the shell stayed in its overview");
        QVERIFY(m_session.start(QStringLiteral(DODAZEV_BINARY)));
        QVERIFY2(inFront(u"Probe Page One"_s), qPrintable(active()));
    }

    void cleanupTestCase() { m_session.stop(); }

    void captureTheTabInFront()
    {
        QVERIFY(FirefoxSession::activate(u"capture-tab"_s));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(m_session.saved(m_session.base + u"one.html"_s), 15000);
    }

    void pasteWhatTheBrowserCopied()
    {
        QVERIFY2(inFront(u"Probe Page One"_s), qPrintable(active()));
        const auto arrived = [this] {
            return m_keys.press({'n'}) && inFront(u"Probe Page Two"_s, 2000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 30000);
        const QString two = m_session.base + u"two.html"_s;
        const auto copied = [this, &two] {
            return m_keys.press({RemoteKeyboard::control, 'l'}) &&
                   m_keys.press({RemoteKeyboard::control, 'c'}) &&
                   QTest::qWaitFor([&two] { return FirefoxSession::clipboard() == two; }, 3000);
        };
        if (!QTest::qWaitFor(copied, 40000)) {
            QFAIL(qPrintable(u"the clipboard holds “%1”; in front: “%2”"_s.arg(
                FirefoxSession::clipboard(), active())));
        }

        QVERIFY(FirefoxSession::activate(u"paste"_s));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(m_session.saved(two), 15000);
    }
};

QTEST_GUILESS_MAIN(TestGnomeBrowser)
#include "tst_gnomebrowser.moc"
