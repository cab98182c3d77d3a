#include "wayland/desktoptools.h"
#include "wayland/firefoxsession.h"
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

    bool inFront(const QString &title, int timeout = 60000)
    {
        return QTest::qWaitFor([&] { return m_watch.active().startsWith(title); }, timeout);
    }

    void saveInTheEditor()
    {
        QVERIFY(inFront(u"Add Vantle"_s, 20000));
        QVERIFY(xdotoolOnKWin({u"key"_s, u"Return"_s}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DODAZEV_KWIN_X11_DISPLAY"),
                 "run under tests/run-in-kwin");
        QVERIFY(!QStandardPaths::findExecutable(u"firefox-esr"_s).isEmpty());
        QVERIFY2(m_watch.start(m_session.path(QString())), "KWin did not take the watching script");
        QVERIFY(m_session.start(QStringLiteral(DODAZEV_BINARY)));
        QVERIFY(inFront(u"Probe Page One"_s));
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
        QVERIFY(inFront(u"Probe Page One"_s));
        const auto arrived = [this] {
            xdotoolOnKWin({u"key"_s, u"n"_s});
            return inFront(u"Probe Page Two"_s, 2000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 30000);
        const QString two = m_session.base + u"two.html"_s;
        const auto copied = [&two] {
            xdotoolOnKWin({u"key"_s, u"--delay"_s, u"60"_s, u"ctrl+l"_s, u"ctrl+c"_s});
            return QTest::qWaitFor([&two] { return FirefoxSession::clipboard() == two; }, 3000);
        };
        if (!QTest::qWaitFor(copied, 40000)) {
            QFAIL(qPrintable(u"the clipboard holds “%1”; in front: “%2”"_s.arg(
                FirefoxSession::clipboard(), m_watch.active())));
        }

        QVERIFY(FirefoxSession::activate(u"paste"_s));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(m_session.saved(two), 15000);
    }
};

QTEST_GUILESS_MAIN(TestKWinBrowser)
#include "tst_kwinbrowser.moc"
