#include "core/shortcuts/desktopbindings.h"
#include "platform/linux/swaybindings.h"
#include "platform/linux/swaysnippetwriter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

Vantle keyed(const QString &id, const QString &name, const KeyboardShortcut &shortcut)
{
    Vantle vantle{.id = QUuid::fromString(id), .name = name, .kind = VantleKind::Web};
    vantle.shortcut = shortcut;
    return vantle;
}

const QList<KeyboardShortcut> defaults{
    KeyboardShortcut::showDefault(), KeyboardShortcut::addDefault(),
    KeyboardShortcut::pasteDefault(), KeyboardShortcut::favoriteDefault()};

// The binding lines of a snippet, comments and window rules left out.
QStringList bindLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        if (line.startsWith(u"bindsym"_s))
            lines << line;
    }
    return lines;
}

} // namespace

// The lines that let sway run the program's shortcuts: each shortcut the
// program would hold becomes one `bindsym` running its action, and nothing
// from the library can step out of its comment or its argument.
class TestSwayBindings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void bindings_data()
    {
        QTest::addColumn<QList<KeyboardShortcut>>("application");
        QTest::addColumn<QList<Vantle>>("items");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QStringList>("expected");

        const QString exec = u"bindsym %1 exec /usr/bin/dodazev --action %2"_s;
        QTest::newRow("the four defaults")
            << defaults << QList<Vantle>() << u"/usr/bin/dodazev"_s
            << QStringList{exec.arg(u"Ctrl+slash"_s, u"toggle"_s),
                           exec.arg(u"Ctrl+Mod1+slash"_s, u"add"_s),
                           exec.arg(u"Mod4+Ctrl+Mod1+v"_s, u"paste"_s),
                           exec.arg(u"Ctrl+Mod1+d"_s, u"capture-tab"_s)};
        const KeyboardShortcut f5{0x60, 0, u"F5"_s};
        const KeyboardShortcut shiftB{0x0B, CarbonModifier::Shift | CarbonModifier::Command,
                                      u"⇧⌘B"_s};
        QTest::newRow("a Vantle's shortcut opens it by id")
            << QList<KeyboardShortcut>{KeyboardShortcut::disabled()}
            << QList<Vantle>{keyed(u"0b9e3c1a-4d2f-4e6a-9c8b-7a6f5e4d3c2b"_s, u"Board"_s, shiftB),
                             keyed(u"1b9e3c1a-4d2f-4e6a-9c8b-7a6f5e4d3c2b"_s, u"Keys"_s, f5)}
            << u"/usr/bin/dodazev"_s
            << QStringList{
                   exec.arg(u"Ctrl+Shift+b"_s, u"open 0B9E3C1A-4D2F-4E6A-9C8B-7A6F5E4D3C2B"_s),
                   exec.arg(u"F5"_s, u"open 1B9E3C1A-4D2F-4E6A-9C8B-7A6F5E4D3C2B"_s)};
        const KeyboardShortcut bareA{0x00, 0, u"A"_s};
        QTest::newRow("held, help's and bare combinations are left out")
            << defaults
            << QList<Vantle>{keyed(u"2b9e3c1a-4d2f-4e6a-9c8b-7a6f5e4d3c2b"_s, u"Same"_s,
                                   KeyboardShortcut::showDefault()),
                             keyed(u"3b9e3c1a-4d2f-4e6a-9c8b-7a6f5e4d3c2b"_s, u"Help"_s,
                                   KeyboardShortcut::help()),
                             keyed(u"4b9e3c1a-4d2f-4e6a-9c8b-7a6f5e4d3c2b"_s, u"Bare"_s, bareA)}
            << u"/usr/bin/dodazev"_s
            << QStringList{exec.arg(u"Ctrl+slash"_s, u"toggle"_s),
                           exec.arg(u"Ctrl+Mod1+slash"_s, u"add"_s),
                           exec.arg(u"Mod4+Ctrl+Mod1+v"_s, u"paste"_s),
                           exec.arg(u"Ctrl+Mod1+d"_s, u"capture-tab"_s)};
        // sway replaces $variables and undoes escapes in the command before
        // the shell sees it: such a path is never written.
        QTest::newRow("a path sway would rewrite is left to the shell's search")
            << QList<KeyboardShortcut>{KeyboardShortcut::showDefault()} << QList<Vantle>()
            << u"/opt/it's $HOME\\x/dodazev"_s
            << QStringList{u"bindsym Ctrl+slash exec dodazev --action toggle"_s};
    }

    void bindings()
    {
        QFETCH(QList<KeyboardShortcut>, application);
        QFETCH(QList<Vantle>, items);
        QFETCH(QString, executable);
        QFETCH(QStringList, expected);
        QCOMPARE(
            bindLines(SwayBindings::text(DesktopBindings::wanted(application, items), executable)),
            expected);
    }

    // A name that holds a line break or another control character would
    // otherwise start a line of its own: a command for sway.
    void namesStayComments()
    {
        const QString text = SwayBindings::text(
            DesktopBindings::wanted(
                {KeyboardShortcut::disabled()},
                {keyed(u"5b9e3c1a-4d2f-4e6a-9c8b-7a6f5e4d3c2b"_s,
                       u"Evil\nexec rm -rf ~\r\u2028exec touch /tmp/x\u0085end"_s,
                       KeyboardShortcut{0x0B, CarbonModifier::Command, u"⌘B"_s})}),
            u"/usr/bin/dodazev"_s);
        for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
            QVERIFY2(line.startsWith(u"#"_s) || line.startsWith(u"bindsym "_s) ||
                         line.startsWith(u"for_window "_s),
                     qPrintable(line));
        }
        QVERIFY(text.contains(u"# Evil exec rm -rf ~  exec touch /tmp/x end\n"_s));
    }

    // Written once by the user's choice, the snippet follows the shortcuts;
    // never written, it is not made behind the user's back. Without sway
    // nothing reloads, and the writer says so.
    void theSnippetFollowsOnceWritten()
    {
        qunsetenv("SWAYSOCK");
        QTemporaryDir dir;
        const QString snippet = dir.filePath(u"sway/config.d/dodazev"_s);
        SwaySnippetWriter writer;
        QSignalSpy written(&writer, &SwaySnippetWriter::written);
        writer.rewriteIfPresent(snippet, u"bindsym Ctrl+slash exec dodazev --action toggle\n"_s);
        // Jobs run in order: once a later write is told, the first is done.
        writer.write(dir.filePath(u"marker"_s), u"x"_s);
        QTRY_COMPARE(written.size(), 1);
        QVERIFY(!QFile::exists(snippet));

        writer.write(snippet, u"one\n"_s);
        QTRY_COMPARE(written.size(), 2);
        QCOMPARE(written.at(1).at(1).toString(), QString());
        QCOMPARE(written.at(1).at(2).toBool(), false);
        writer.rewriteIfPresent(snippet, u"two\n"_s);
        QTRY_COMPARE(written.size(), 3);
        QFile file(snippet);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "two\n"_ba);
    }

    void theSnippetLivesInTheUsersConfiguration()
    {
        qputenv("XDG_CONFIG_HOME", QDir::homePath().toUtf8() + "/.config");
        QCOMPARE(SwayBindings::snippetPath(),
                 QDir::homePath() + u"/.config/sway/config.d/dodazev"_s);
        QCOMPARE(SwayBindings::includeLine(), u"include ~/.config/sway/config.d/*"_s);
    }
};

QTEST_GUILESS_MAIN(TestSwayBindings)
#include "tst_swaybindings.moc"
