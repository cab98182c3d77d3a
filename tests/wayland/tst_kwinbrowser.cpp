#include "wayland/browserscenario.h"
#include "wayland/desktoptools.h"
#include "wayland/kwinwatch.h"

#include <QStandardPaths>

using namespace Qt::StringLiterals;

using DesktopTools::xdotoolOnKWin;

// Dodazev on KDE Plasma's compositor with Firefox as a Wayland program in
// front (the test runs under tests/run-in-kwin inside the suite's
// loopback-only namespace). KWin names no window to other programs: the
// capture action finds the browser's window as the one frame the
// accessibility tree marks active, and its address there; the paste action
// reads what Firefox copied once Dodazev has the keyboard. Each opens the add
// editor with the address; Return saves it.
class TestKWinBrowser : public QObject {
    Q_OBJECT

    FirefoxSession m_session;
    KWinWatch m_watch;
    BrowserDesktop m_desktop{
        .active = [this] { return m_watch.active(); },
        .press =
            [](const QString &key) {
                return xdotoolOnKWin({u"key"_s, key});
            },
    };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DODAZEV_KWIN_X11_DISPLAY"),
                 "run under tests/run-in-kwin");
        QVERIFY(!QStandardPaths::findExecutable(u"firefox-esr"_s).isEmpty());
        QVERIFY2(m_watch.start(m_session.path(QString())), "KWin did not take the watching script");
        QVERIFY(m_session.start(QStringLiteral(DODAZEV_BINARY)));
        QVERIFY(m_desktop.inFront(u"Probe Page One"_s));
    }

    void cleanupTestCase() { m_session.stop(); }

    void captureTheTabInFront() { m_desktop.captureTheTabInFront(m_session); }

    void pasteWhatTheBrowserCopied() { m_desktop.pasteWhatTheBrowserCopied(m_session); }
};

QTEST_GUILESS_MAIN(TestKWinBrowser)
#include "tst_kwinbrowser.moc"
