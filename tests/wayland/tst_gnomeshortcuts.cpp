#include "app/recordingbrowser.h"
#include "platform/linux/atspibus.h"
#include "platform/linux/waylandfrontmostapp.h"
#include "wayland/desktoptools.h"
#include "wayland/remotekeyboard.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString mediaKeys = u"org.gnome.settings-daemon.plugins.media-keys"_s;
const QString customFolder = u"/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/"_s;

QString gsettings(const QStringList &arguments)
{
    return QString::fromUtf8(DesktopTools::run(u"gsettings"_s, arguments)).trimmed();
}

QString customKeybindings()
{
    return gsettings({u"get"_s, mediaKeys, u"custom-keybindings"_s});
}

QString custom(const QString &path, const QString &key)
{
    return gsettings(
        {u"get"_s, mediaKeys + u".custom-keybinding:"_s + customFolder + path + u'/', key});
}

} // namespace

// Dodazev on GNOME, which lets no program hold keys: once the user has agreed
// (here: the choice already made on this computer), its shortcuts are GNOME's
// own custom keyboard shortcuts, each running one of its actions. A key press
// reaches the program and opens a Vantle; a combination another custom
// shortcut holds is left to it; removing a shortcut in the library removes
// its custom shortcut, and one Dodazev did not make is never touched. The
// show shortcut brings up the shelf with the keyboard, where a typed filter
// and Return open a Vantle. The test runs under dbus-run-session and
// tests/run-in-gnome; the window in front is read as Dodazev reads it, from
// the accessibility tree.
class TestGnomeShortcuts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingBrowser m_browser{m_dir};
    QProcess m_app;
    RemoteKeyboard m_keys;

    QString configHome() const { return qEnvironmentVariable("XDG_CONFIG_HOME"); }

    // The keyed board with its shortcut, or (later, edited) without it; the
    // other asks for a key another custom shortcut holds.
    static QByteArray library(bool keyed)
    {
        // The edit is newer than the program's own (opening the Vantle is one).
        const QByteArray edited =
            QDateTime::currentDateTimeUtc().addSecs(600).toString(Qt::ISODate).toUtf8();
        return DesktopTools::library(
            {{"B0000000-0000-4000-8000-000000000001", "Keyed Board", "https://example.org/keyed",
              keyed ? DesktopTools::ctrlAltB() : QByteArray(),
              keyed ? QByteArray("2026-05-01T10:00:00Z") : edited},
             {"B0000000-0000-4000-8000-000000000002", "Taken Key", "https://example.org/taken",
              R"({ "label" : "⌥⌘K", "modifiers" : 2304, "keyCode" : 40 })"}});
    }

    QString dataFileText() const
    {
        QFile file(m_browser.path(u"data/Morvane/Dodazev/Dodazev.json"_s));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // How often the data file says a Vantle was opened.
    int openCount(QLatin1StringView id) const
    {
        const QJsonArray items =
            QJsonDocument::fromJson(dataFileText().toUtf8())[u"items"_s].toArray();
        for (const QJsonValue &item : items)
            if (item[u"id"_s].toString() == id)
                return item[u"openCount"_s].toInt();
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariable("XDG_CURRENT_DESKTOP") == u"GNOME"_s,
                 "run under tests/run-in-gnome");
        QVERIFY(m_browser.install());
        QVERIFY(m_browser.write(u"data/Morvane/Dodazev/Dodazev.json"_s, library(true)));
        // The desktop's settings and the program's live where the shell's do.
        QVERIFY(QDir().mkpath(configHome() + u"/Morvane/Dodazev"_s));
        QFile::remove(configHome() + u"/mimeapps.list"_s);
        QVERIFY(QFile::copy(m_browser.path(u"config/mimeapps.list"_s),
                            configHome() + u"/mimeapps.list"_s));
        QFile preferences(configHome() + u"/Morvane/Dodazev/preferences.json"_s);
        QVERIFY(preferences.open(QIODevice::WriteOnly));
        preferences.write("{ \"localGnomeShortcuts\" : { \"bool\" : true } }\n");
        preferences.close();

        // Another program's custom shortcut, on the key one Vantle asks for.
        const QString other = customFolder + u"other-tool/"_s;
        gsettings({u"set"_s, mediaKeys, u"custom-keybindings"_s, u"['"_s + other + u"']"_s});
        const QString schema = mediaKeys + u".custom-keybinding:"_s + other;
        gsettings({u"set"_s, schema, u"name"_s, u"Other Tool"_s});
        gsettings({u"set"_s, schema, u"command"_s, u"true"_s});
        gsettings({u"set"_s, schema, u"binding"_s, u"<Control><Alt>k"_s});
        QCOMPARE(custom(u"other-tool"_s, u"binding"_s), u"'<Control><Alt>k'"_s);
        QVERIFY(m_keys.start());
        // On before the program starts, which reads it then.
        AtspiBus::enable(std::chrono::seconds(5));
        QVERIFY(AtspiBus::isEnabled(std::chrono::seconds(5)));
    }

    void cleanupTestCase()
    {
        m_app.terminate();
        m_app.waitForFinished(5000);
    }

    void theShortcutsAreGnomes()
    {
        QProcessEnvironment env = m_browser.environment();
        env.insert(u"XDG_CONFIG_HOME"_s, configHome());
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(QStringLiteral(DODAZEV_BINARY), {});
        QVERIFY(m_app.waitForStarted());

        // The four of the program and the free Vantle's, beside the other
        // program's; the taken key is not Dodazev's.
        const QString own = customFolder + u"dodazev-"_s;
        QTRY_VERIFY_WITH_TIMEOUT(customKeybindings().contains(own + u"100/"_s), 20000);
        const QString list = customKeybindings();
        for (const QString &id : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"100"_s})
            QVERIFY2(list.contains(own + id + u'/'), qPrintable(list));
        QVERIFY2(!list.contains(own + u"101/"_s), qPrintable(list));
        QVERIFY(list.contains(customFolder + u"other-tool/"_s));
        QCOMPARE(custom(u"dodazev-1"_s, u"binding"_s), u"'<Control>slash'"_s);
        QCOMPARE(custom(u"dodazev-100"_s, u"binding"_s), u"'<Control><Alt>b'"_s);
        QCOMPARE(custom(u"dodazev-100"_s, u"command"_s),
                 u"\"'%1' --action shortcut 100\""_s.arg(QStringLiteral(DODAZEV_BINARY)));

        // GNOME takes the key a moment after its settings name it: pressed
        // again until the Vantle opens.
        const auto opened = [this] {
            return m_keys.press({RemoteKeyboard::control, RemoteKeyboard::alt, 'b'}) &&
                   QTest::qWaitFor([this] { return !m_browser.opened().isEmpty(); }, 2000);
        };
        QTRY_VERIFY_WITH_TIMEOUT(opened(), 30000);
        QCOMPARE(m_browser.opened().first(), u"https://example.org/keyed"_s);
    }

    void theShelfTakesTheKeyboard()
    {
        QVERIFY2(m_keys.leaveOverview(), "the shell stayed in its overview");
        const WaylandFrontmostApp desktop;
        const auto shelfInFront = [&] {
            const auto app = desktop.frontmost();
            return app && app->processId == m_app.processId() && app->windowTitle == u"Dodazev"_s;
        };
        // One press: the key toggles the shelf.
        QVERIFY(m_keys.press({RemoteKeyboard::control, '/'}));
        QVERIFY2(QTest::qWaitFor(shelfInFront, 30000),
                 "the shelf never came in front with the keyboard");
        for (const quint32 key : {quint32('t'), quint32('a'), quint32('k'), quint32('e')})
            QVERIFY(m_keys.press({key}));
        QVERIFY(m_keys.press({RemoteKeyboard::enter}));
        QTRY_VERIFY2_WITH_TIMEOUT(m_browser.opened().contains(u"https://example.org/taken"_s),
                                  qPrintable(m_browser.opened().join(u' ')), 10000);
        // Saved before the next test edits the file, so that the saves do not cross.
        QTRY_COMPARE_WITH_TIMEOUT(openCount("B0000000-0000-4000-8000-000000000002"_L1), 1, 20000);
    }

    void removingAShortcutRemovesItsBinding()
    {
        // Once the program has saved the opening, so that its save does not
        // cross the edit.
        QTRY_VERIFY_WITH_TIMEOUT(dataFileText().contains(u"lastOpenedAt"_s), 20000);
        QVERIFY(m_browser.write(u"data/Morvane/Dodazev/Dodazev.json"_s, library(false)));
        // Seen at the next look at the file.
        QTRY_VERIFY_WITH_TIMEOUT(!customKeybindings().contains(u"dodazev-100/"_s), 30000);
        const QString list = customKeybindings();
        QVERIFY2(list.contains(u"dodazev-1/"_s), qPrintable(list));
        QVERIFY(list.contains(customFolder + u"other-tool/"_s));
        QCOMPARE(custom(u"other-tool"_s, u"binding"_s), u"'<Control><Alt>k'"_s);
    }
};

QTEST_GUILESS_MAIN(TestGnomeShortcuts)
#include "tst_gnomeshortcuts.moc"
