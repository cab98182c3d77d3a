#include "platform/linux/waylandfrontmostapp.h"
#include "wayland/browserscenario.h"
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
    WaylandFrontmostApp m_frontmost;
    BrowserDesktop m_desktop{
        .active =
            [this] {
                const auto app = m_frontmost.frontmost();
                return app ? app->windowTitle : QString();
            },
        .press = [this](const QString &key) { return m_keys.press(keysyms(key)); },
    };

    // "ctrl+l" is Control and l; "Return" is Return; any other a letter.
    static QList<quint32> keysyms(const QString &key)
    {
        if (key == u"Return"_s)
            return {RemoteKeyboard::enter};
        if (key.startsWith(u"ctrl+"_s))
            return {RemoteKeyboard::control, key.at(5).unicode()};
        return {key.at(0).unicode()};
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
        QVERIFY2(m_desktop.inFront(u"Probe Page One"_s), qPrintable(m_desktop.active()));
    }

    void cleanupTestCase() { m_session.stop(); }

    void captureTheTabInFront() { m_desktop.captureTheTabInFront(m_session); }

    void pasteWhatTheBrowserCopied() { m_desktop.pasteWhatTheBrowserCopied(m_session); }
};

QTEST_GUILESS_MAIN(TestGnomeBrowser)
#include "tst_gnomebrowser.moc"
