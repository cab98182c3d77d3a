#include "wayland/desktoptools.h"
#include "wayland/firefoxsession.h"

#include <QStandardPaths>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using DesktopTools::run;
using DesktopTools::wtype;

// The title of the window sway gives the keyboard to; empty when none.
QString focusedTitle()
{
    QString title;
    std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        const QString type = node[u"type"_s].toString();
        if (node[u"focused"_s].toBool() && (type == u"con"_s || type == u"floating_con"_s))
            title = node[u"name"_s].toString();
        for (const QString &list : {u"nodes"_s, u"floating_nodes"_s}) {
            for (const QJsonValue child : node[list].toArray())
                walk(child.toObject());
        }
    };
    walk(QJsonDocument::fromJson(run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s})).object());
    return title;
}

bool inFront(const QString &title, int timeout = 60000)
{
    return QTest::qWaitFor([&] { return focusedTitle().startsWith(title); }, timeout);
}

} // namespace

// Dodazev on sway with Firefox as a Wayland program in front, in a network of
// loopback alone (the test runs under tests/run-in-sway inside the suite's
// namespace): the capture action finds the browser's window through sway and
// its address through the accessibility tree, and the paste action reads the
// address Firefox copied once Dodazev has the keyboard. Each opens the add
// editor with the address; Return saves it.
class TestSwayBrowser : public QObject {
    Q_OBJECT

    FirefoxSession m_session;

    // Waits for the editor to have the keyboard, then saves with Return.
    static void saveInTheEditor()
    {
        QTRY_COMPARE_WITH_TIMEOUT(focusedTitle(), u"Add Vantle"_s, 20000);
        QVERIFY(wtype({u"-k"_s, u"Return"_s}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("SWAYSOCK"), "run under tests/run-in-sway");
        QVERIFY(!QStandardPaths::findExecutable(u"firefox-esr"_s).isEmpty());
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
        // Firefox back in front, on page two; its address copied.
        QVERIFY(run(u"swaymsg"_s, {u"[app_id=\"^firefox\"] focus"_s}).contains("true"));
        QVERIFY(inFront(u"Probe Page One"_s));
        // Pressed again while the page does not come: a key before the page
        // had the keyboard went elsewhere.
        const auto arrived = [] {
            wtype({u"n"_s});
            return inFront(u"Probe Page Two"_s, 2000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(arrived(), 30000);
        // Copied again until the clipboard holds it: a copy right after the
        // page came may find the address field not yet selected.
        const QString two = m_session.base + u"two.html"_s;
        const auto copied = [&two] {
            wtype({u"-M"_s, u"ctrl"_s, u"-k"_s, u"l"_s, u"-m"_s, u"ctrl"_s});
            wtype({u"-M"_s, u"ctrl"_s, u"-k"_s, u"c"_s, u"-m"_s, u"ctrl"_s});
            return QTest::qWaitFor([&two] { return FirefoxSession::clipboard() == two; }, 3000);
        };
        if (!QTest::qWaitFor(copied, 40000)) {
            QFAIL(qPrintable(u"the clipboard holds “%1”; in front: “%2”"_s.arg(
                FirefoxSession::clipboard(), focusedTitle())));
        }

        QVERIFY(FirefoxSession::activate(u"paste"_s));
        saveInTheEditor();
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(m_session.saved(two), 15000);
    }
};

QTEST_GUILESS_MAIN(TestSwayBrowser)
#include "tst_swaybrowser.moc"
