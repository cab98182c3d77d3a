#include "wayland/browserscenario.h"
#include "wayland/desktoptools.h"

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

// A key or combination in wtype's words: "ctrl+l" holds Control for l.
bool press(const QString &key)
{
    if (!key.startsWith(u"ctrl+"_s))
        return wtype({u"-k"_s, key});
    return wtype({u"-M"_s, u"ctrl"_s, u"-k"_s, key.mid(5), u"-m"_s, u"ctrl"_s});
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
    // Firefox is given the keyboard by its app id once the editor closed.
    BrowserDesktop m_desktop{
        .active = focusedTitle,
        .press = press,
        .focusBrowser =
            [] { return run(u"swaymsg"_s, {u"[app_id=\"^firefox\"] focus"_s}).contains("true"); },
    };

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("SWAYSOCK"), "run under tests/run-in-sway");
        QVERIFY(!QStandardPaths::findExecutable(u"firefox-esr"_s).isEmpty());
        QVERIFY(m_session.start(QStringLiteral(DODAZEV_BINARY)));
        QVERIFY(m_desktop.inFront(u"Probe Page One"_s));
    }

    void cleanupTestCase() { m_session.stop(); }

    void captureTheTabInFront() { m_desktop.captureTheTabInFront(m_session); }

    void pasteWhatTheBrowserCopied() { m_desktop.pasteWhatTheBrowserCopied(m_session); }
};

QTEST_GUILESS_MAIN(TestSwayBrowser)
#include "tst_swaybrowser.moc"
