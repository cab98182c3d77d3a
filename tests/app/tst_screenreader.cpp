/*
 * Starts the program on a sample library, drives it with xdotool key presses and checks the roles,
 * names, descriptions and states its windows publish over AT-SPI. Two views are kept apart:
 * shown() asks the X server whether a window is visible, window() looks for it on the
 * accessibility bus. tree() flattens a window into a list of Read values, which find() and
 * buttonsInWords() then search, while items() goes back to the bus for one list's children.
 * initTestCase() must succeed first, since it makes the session these reads go through.
 */
#include "platform/linux/atspielement.h"
#include "platform/linux/atspisession.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <deque>

using namespace Qt::StringLiterals;

namespace {

// The AT-SPI roles and states the test reads.
constexpr uint roleFrame = 23;
constexpr uint roleList = 31;
constexpr uint roleListItem = 32;
constexpr uint rolePushButton = 43;
constexpr uint roleToggleButton = 62;
// States arrive as one 64-bit set, so each constant is a single bit to test with &. An element
// with just these two states reads 8388608 + 33554432 = 41943040.
constexpr quint64 stateSelected = quint64(1) << 23;
constexpr quint64 stateShowing = quint64(1) << 25;

// One element's values as they were when read; they don't follow later changes. The element is
// kept so that items() can ask it for its children afterwards.
struct Read {
    uint role = 0;
    QString name;
    QString description;
    quint64 states = 0;
    std::shared_ptr<const AtspiElement> element;
};

// Failure is not reported: a program that can't start or runs past 20 seconds yields whatever it
// printed, often nothing, which shown() takes as no window.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// Dodazev as a screen reader meets it: the real program in a desktop whose
// accessibility bus is on, read through AT-SPI from outside as Orca would.
class TestScreenReader : public QObject {
    Q_OBJECT

    QProcess m_app;
    // Null until initTestCase() has connected to the accessibility bus, so windows() can't be used
    // before then.
    std::shared_ptr<AtspiSession> m_session;

    // Dodazev's windows on the accessibility bus.
    QList<std::shared_ptr<const AtspiElement>> windows()
    {
        const AtspiElement registry(m_session, u"org.a11y.atspi.Registry"_s,
                                    u"/org/a11y/atspi/accessible/root"_s);
        // The registry's children are all the accessible applications. The one under test is
        // recognised by the process behind its bus name, so another application's windows are
        // never read by mistake. One whose process id can't be had is passed over.
        for (const std::shared_ptr<const AtspiElement> &application : registry.childElements()) {
            const std::optional<QVariant> owner = m_session->call(
                u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s,
                u"GetConnectionUnixProcessID"_s, "u"_L1, {application->service()});
            if (owner && qint64(owner->toUInt()) == m_app.processId())
                return application->childElements();
        }
        return {};
    }

    // Compares the whole title, and gives null while the window isn't on the bus yet, which lets
    // the callers' QTRY loops ask again.
    std::shared_ptr<const AtspiElement> window(const QString &name)
    {
        for (const std::shared_ptr<const AtspiElement> &window : windows()) {
            if (window->name() == name)
                return window;
        }
        return nullptr;
    }

    // The title is a regular expression to xdotool, so callers anchor it: without ^ and $,
    // "Dodazev" would also match "Dodazev Settings".
    static bool shown(const QString &title)
    {
        return !run(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, title})
                    .trimmed()
                    .isEmpty();
    }
    // The shortcut, once; pressed again only if the shelf did not come up in
    // a while (a press before the program grabbed its keys goes elsewhere),
    // never while it is coming up, which would put it away.
    static bool showShelf()
    {
        for (int attempt = 0; attempt < 5; ++attempt) {
            // With the shelf still up from an earlier test, no key is sent.
            if (shown(u"^Dodazev$"_s))
                return true;
            run(u"xdotool"_s, {u"key"_s, u"ctrl+slash"_s});
            if (QTest::qWaitFor([] { return shown(u"^Dodazev$"_s); }, 3000))
                return true;
        }
        return false;
    }

    // The message for a window that never appeared; nothing after the colon means the application
    // was not found or had no windows.
    QString windowNames()
    {
        QStringList names;
        for (const std::shared_ptr<const AtspiElement> &window : windows())
            names << window->name();
        return u"windows on the bus: "_s + names.join(u", "_s);
    }

    // Every element under the window, breadth first.
    static QList<Read> tree(const std::shared_ptr<const AtspiElement> &root)
    {
        QList<Read> all;
        std::deque<std::shared_ptr<const AtspiElement>> queue{root};
        // The limit ends the walk even if the tree keeps growing or loops back on itself; elements
        // still queued at 2000 are left out.
        while (!queue.empty() && all.size() < 2000) {
            std::shared_ptr<const AtspiElement> element = queue.front();
            queue.pop_front();
            // A role or state set that can't be read becomes 0. That matches no role above and
            // counts as not showing, so buttonsInWords() skips such an element instead of failing
            // on it.
            all << Read{element->roleNumber().value_or(0), element->name(), element->description(),
                        element->states().value_or(0), element};
            for (const std::shared_ptr<const AtspiElement> &child : element->childElements())
                queue.push_back(child);
        }
        return all;
    }

    static std::optional<Read> find(const QList<Read> &all, uint role, const QString &name)
    {
        for (const Read &read : all) {
            if (read.role == role && read.name == name)
                return read;
        }
        return std::nullopt;
    }

    // Direct children only, unlike tree(), so the size is the number of rows or tiles and not of
    // everything inside them.
    static QList<Read> items(const Read &list)
    {
        QList<Read> result;
        for (const std::shared_ptr<const AtspiElement> &child : list.element->childElements())
            result << Read{child->roleNumber().value_or(0), child->name(), child->description(),
                           child->states().value_or(0), child};
        return result;
    }

    // Every button is named in words and described without markup.
    static void buttonsInWords(const QList<Read> &all)
    {
        int buttons = 0;
        for (const Read &read : all) {
            // A screen reader reads what is on the screen.
            if ((read.role != rolePushButton && read.role != roleToggleButton) ||
                !(read.states & stateShowing))
                continue;
            ++buttons;
            // A symbol such as "×" fails on its length, and so would "OK" with two characters;
            // "Add" passes. The length is tested first because front() needs a non-empty name.
            QVERIFY2(read.name.size() > 2 && read.name.front().isLetter(),
                     qPrintable(u"“"_s + read.name + u"”, "_s + read.description + u", "_s +
                                read.element->identifier()));
            QVERIFY2(!read.description.contains(u'<'), qPrintable(read.description));
        }
        // Without a minimum of four showing buttons, an empty or unreadable tree would pass.
        QVERIFY(buttons > 3);
    }

private Q_SLOTS:
    void initTestCase()
    {
        for (const QString &tool : {u"xdotool"_s})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), qPrintable(tool));
        const QString data = qEnvironmentVariable("XDG_DATA_HOME");
        QVERIFY2(!data.isEmpty(), "run under tests/run-in-browser-desktop");
        QProcess sample;
        // Written before the program starts, so that the library is there when it loads.
        sample.start(QStringLiteral(SAMPLELIBRARY_BINARY),
                     {data + u"/Morvane/Dodazev/Dodazev.json"_s});
        QVERIFY(sample.waitForFinished(20000) && sample.exitCode() == 0);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes Qt publish its accessibility tree even when the desktop doesn't report a screen
        // reader running.
        env.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     u"com.morvane.Dodazev"_s),
                                 15000);

        // The accessibility bus is separate from the session bus, which only hands out its
        // address. The reply type is checked before the address is taken from its arguments.
        const QDBusMessage address =
            QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                u"org.a11y.Bus"_s, u"/org/a11y/bus"_s, u"org.a11y.Bus"_s, u"GetAddress"_s));
        QCOMPARE(address.type(), QDBusMessage::ReplyMessage);
        const QDBusConnection bus = QDBusConnection::connectToBus(
            address.arguments().constFirst().toString(), u"screen reader"_s);
        QVERIFY(bus.isConnected());
        // A reader that waits: the whole tree is read, not a glance at it.
        m_session = std::make_shared<AtspiSession>(
            bus, AtspiSession::Limits{std::chrono::seconds(5), std::chrono::hours(1)});
    }

    // Also runs when initTestCase() failed; if the program never started, both calls return at
    // once.
    void cleanupTestCase()
    {
        m_app.terminate();
        m_app.waitForFinished(10000);
    }

    void theShelf()
    {
        QVERIFY(showShelf());
        std::shared_ptr<const AtspiElement> shelf;
        QTRY_VERIFY2_WITH_TIMEOUT((shelf = window(u"Dodazev"_s)) != nullptr,
                                  qPrintable(windowNames()), 15000);
        QCOMPARE(shelf->roleNumber(), std::optional<uint>(roleFrame));
        run(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"30"_s, u"github"_s});

        QList<Read> all;
        std::optional<Read> tiles;
        // Each try reads the whole tree again, since the filter takes effect some time after the
        // typing. The order matters: tiles is dereferenced only once find() has given a value.
        QTRY_VERIFY_WITH_TIMEOUT((tiles = find(all = tree(shelf), roleList, u"Vantles"_s)) &&
                                     items(*tiles).size() == 1,
                                 15000);
        const QList<Read> shown = items(*tiles);
        QCOMPARE(shown.first().role, roleListItem);
        QCOMPARE(shown.first().name, u"GitHub"_s);
        // The description read is the name, then the kind.
        QCOMPARE(shown.first().description, u"GitHub Website"_s);
        // The first match, selected as it was typed.
        QVERIFY(shown.first().states & stateSelected);

        const std::optional<Read> sidebar = find(all, roleList, u"Sidebar"_s);
        QVERIFY(sidebar);
        QStringList rows;
        for (const Read &row : items(*sidebar)) {
            QCOMPARE(row.role, roleListItem);
            rows << row.name;
        }
        // The empty string here stands for a row without a name, which a reader could not
        // announce.
        QVERIFY2(rows.startsWith(u"All"_s) && rows.contains(u"Websites"_s) &&
                     !rows.contains(QString()),
                 qPrintable(rows.join(u", "_s)));

        bool filterNamed = false;
        for (const Read &read : all)
            filterNamed = filterNamed || read.name == u"Filter"_s;
        QVERIFY(filterNamed);
        buttonsInWords(all);
    }

    void theSettings()
    {
        // Settings' key is the shelf's.
        QVERIFY(showShelf());
        // The key goes to whichever window has the focus, so the shelf has to be up first.
        run(u"xdotool"_s, {u"key"_s, u"ctrl+comma"_s});
        QTRY_VERIFY_WITH_TIMEOUT(shown(u"^Dodazev Settings$"_s), 15000);
        std::shared_ptr<const AtspiElement> settings;
        QTRY_VERIFY2_WITH_TIMEOUT((settings = window(u"Dodazev Settings"_s)) != nullptr,
                                  qPrintable(windowNames()), 15000);
        QCOMPARE(settings->roleNumber(), std::optional<uint>(roleFrame));
        // The Shortcuts tab, with its "×" and "+" buttons.
        run(u"xdotool"_s, {u"key"_s, u"ctrl+Prior"_s});
        QList<Read> all;
        QTRY_VERIFY_WITH_TIMEOUT(find(all = tree(settings), rolePushButton, u"Record shortcut"_s),
                                 15000);
        buttonsInWords(all);
        // Looked up in the same reading that held "Record shortcut", with no further wait.
        QVERIFY(find(all, rolePushButton, u"Remove shortcut"_s));
    }
};

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
