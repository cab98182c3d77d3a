#include "app/recordingbrowser.h"
#include "core/shortcuts/desktopbindings.h"
#include "platform/linux/swaybindings.h"
#include "platform/linux/swaysnippetwriter.h"
#include "wayland/desktoptools.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using DesktopTools::run;
using DesktopTools::wtype;

// The window sway gives the keyboard to: its app id, title and whether it floats.
struct Focused {
    QString appId;
    QString name;
    bool floating = false;
};

void findFocused(const QJsonObject &node, bool floating, std::optional<Focused> &found)
{
    if (node[u"focused"_s].toBool() && node[u"type"_s].toString() != u"workspace"_s &&
        node[u"type"_s].toString() != u"output"_s && node[u"type"_s].toString() != u"root"_s)
        found = Focused{node[u"app_id"_s].toString(), node[u"name"_s].toString(),
                        floating || node[u"type"_s].toString() == u"floating_con"_s};
    for (const QJsonValue child : node[u"nodes"_s].toArray())
        findFocused(child.toObject(), false, found);
    for (const QJsonValue child : node[u"floating_nodes"_s].toArray())
        findFocused(child.toObject(), true, found);
}

std::optional<Focused> focused()
{
    std::optional<Focused> found;
    findFocused(QJsonDocument::fromJson(run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s})).object(),
                false, found);
    return found;
}

// Whether sway has the shelf's window at all (a hidden shelf has none);
// none when sway gave no tree.
std::optional<bool> shelfMapped()
{
    const QJsonObject tree =
        QJsonDocument::fromJson(run(u"swaymsg"_s, {u"-t"_s, u"get_tree"_s})).object();
    if (tree[u"type"_s].toString() != u"root"_s)
        return std::nullopt;
    bool found = false;
    std::function<void(const QJsonObject &)> walk = [&](const QJsonObject &node) {
        if (node[u"app_id"_s].toString() == u"com.morvane.Dodazev"_s &&
            node[u"name"_s].toString() == u"Dodazev"_s)
            found = true;
        for (const QString &list : {u"nodes"_s, u"floating_nodes"_s}) {
            for (const QJsonValue child : node[list].toArray())
                walk(child.toObject());
        }
    };
    walk(tree);
    return found;
}

bool shelfFocused()
{
    const std::optional<Focused> window = focused();
    return window && window->appId == u"com.morvane.Dodazev"_s && window->name == u"Dodazev"_s &&
           window->floating;
}

} // namespace

// Dodazev on sway, which lets no program hold keys: the lines the program
// makes bind its shortcuts in sway's own configuration, each running one of
// its actions; written and loaded, the show shortcut brings the shelf up
// floating and with the keyboard, typing filters, Return opens, and a
// Vantle's own shortcut opens it. The test runs under tests/run-in-sway.
class TestSwayShortcuts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    RecordingBrowser m_browser{m_dir};
    QProcess m_app;
    QString m_program;

    QString configHome() const
    {
        return qEnvironmentVariable("DODAZEV_SWAY_SHARED") + u"/config"_s;
    }

    bool writeLibrary() const
    {
        return m_browser.write(u"data/Morvane/Dodazev/Dodazev.json"_s,
                               DesktopTools::betaAndKeyed());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariableIsEmpty("DODAZEV_SWAY_SHARED"),
                 "run under tests/run-in-sway");
        QVERIFY(m_browser.install());
        QVERIFY(writeLibrary());
        // The program's configuration lives where sway reads the snippet (its
        // desktop defaults with it).
        QVERIFY(QFile::copy(m_browser.path(u"config/mimeapps.list"_s),
                            configHome() + u"/mimeapps.list"_s));
        // sway runs its bindings as its own user, who may not reach the build
        // folder: the program runs from a copy that user can read.
        m_program = qEnvironmentVariable("DODAZEV_SWAY_SHARED") + u"/dodazev"_s;
        QVERIFY(QFile::copy(QStringLiteral(DODAZEV_BINARY), m_program));
        QVERIFY(QFile::setPermissions(
            m_program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));

        // The program, and its lines as the settings window writes them: sway
        // reloads and takes them.
        QProcessEnvironment env = m_browser.environment();
        env.insert(u"XDG_CONFIG_HOME"_s, configHome());
        m_app.setProcessEnvironment(env);
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(m_program, {});
        QVERIFY(m_app.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                     u"com.morvane.Dodazev"_s),
                                 20000);

        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        SwaySnippetWriter writer;
        QSignalSpy written(&writer, &SwaySnippetWriter::written);
        const QList<DesktopBinding> bindings = DesktopBindings::wanted(
            {KeyboardShortcut::showDefault(), KeyboardShortcut::addDefault(),
             KeyboardShortcut::pasteDefault(), KeyboardShortcut::favoriteDefault()},
            {Vantle{.id = QUuid::fromString(u"B0000000-0000-4000-8000-000000000002"_s),
                    .name = u"Keyed Board"_s,
                    .kind = VantleKind::Web,
                    .shortcut = KeyboardShortcut{11, 2304, u"⌥⌘B"_s}}});
        writer.write(SwayBindings::snippetPath(), SwayBindings::text(bindings, m_program));
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 15000);
        QCOMPARE(written.first().at(1).toString(), QString());
        QVERIFY2(written.first().at(2).toBool(), "sway did not reload");
        QVERIFY(QFile::exists(configHome() + u"/sway/config.d/dodazev"_s));
    }

    void cleanupTestCase()
    {
        m_app.terminate();
        m_app.waitForFinished(5000);
    }

    void shortcutFilterAndReturnOpen()
    {
        QVERIFY(wtype({u"-M"_s, u"ctrl"_s, u"-k"_s, u"slash"_s, u"-m"_s, u"ctrl"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(shelfFocused(), 20000);
        QVERIFY(wtype({u"beta"_s}));
        QVERIFY(wtype({u"-k"_s, u"Return"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(m_browser.opened(), QStringList{u"https://example.org/beta"_s},
                                  15000);

        QVERIFY(wtype({u"-M"_s, u"ctrl"_s, u"-M"_s, u"alt"_s, u"-k"_s, u"b"_s, u"-m"_s, u"alt"_s,
                       u"-m"_s, u"ctrl"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(
            m_browser.opened(),
            (QStringList{u"https://example.org/beta"_s, u"https://example.org/keyed"_s}), 15000);
    }

    // Another workspace takes the keyboard: the shelf goes away.
    void focusLossHides()
    {
        QVERIFY(wtype({u"-M"_s, u"ctrl"_s, u"-k"_s, u"slash"_s, u"-m"_s, u"ctrl"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(shelfFocused(), 20000);
        QVERIFY(run(u"swaymsg"_s, {u"workspace"_s, u"2"_s}).contains("true"));
        QTRY_COMPARE_WITH_TIMEOUT(shelfMapped(), std::optional(false), 15000);
    }
};

QTEST_GUILESS_MAIN(TestSwayShortcuts)
#include "tst_swayshortcuts.moc"
