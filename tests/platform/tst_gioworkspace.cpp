/*
 * Runs GioWorkspace and GioApplicationCatalog against a small desktop made of files in a temporary
 * folder. initTestCase() points the XDG variables there, installs three script handlers and sets
 * the defaults. A test then asks the workspace to open, launch or reveal something and polls the
 * log, where a script's line tells which program ran and what it was given. The tests share the
 * folder, the environment and the session bus, so a test that changes them must leave the
 * handlers, PATH and the bus names as the others expect them.
 */
#include "platform/linux/gioapplicationcatalog.h"
#include "platform/linux/gioworkspace.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A file manager on the test's own session bus that records what it was asked
// to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public Q_SLOTS:
    // Appends instead of replacing, so a second call would show up as a longer list.
    void ShowItems(const QStringList &uris, const QString &) { shown << uris; }
};

// Real GIO against desktop files of our own: every XDG folder points into a
// temporary folder, and the handlers are scripts that write their arguments
// and working folder to a log.
class TestGioWorkspace : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // Truncate lets a later test write the same path again. An existing file keeps its permissions
    // when it is rewritten, so a caller that needs certain ones has to set them afterwards.
    void write(const QString &relative, const QByteArray &text, bool executable = false)
    {
        QDir(m_dir.path()).mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner);
    }

    // A handler whose script appends "<name>: <cwd> | <arguments>" to log.
    void handler(const QString &name, const QByteArray &mimeTypes)
    {
        // The script appends to the log, so a program that was started twice would leave two
        // lines.
        const QByteArray script = "#!/bin/sh\necho \"" + name.toUtf8() + ": $(pwd) | $*\" >> '" +
                                  path(u"log"_s).toUtf8() + "'\n";
        write(u"bin/"_s + name, script, true);
        // %U is the place in Exec where the opened files or addresses go; without it the script
        // would be started with no arguments. The file is named after the handler, and
        // mimeapps.list refers to it by that name.
        write(u"data/applications/"_s + name + u".desktop"_s,
              "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" +
                  path(u"bin/"_s + name).toUtf8() + " %U\nMimeType=" + mimeTypes + "\n");
    }

    // A log that does not exist yet reads as an empty list, so a test can poll it while the script
    // has still to write.
    QStringList log() const
    {
        QFile file(path(u"log"_s));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // GIO reads these once, at its first use, which comes after this.
        qputenv("HOME", path(u"home"_s).toUtf8());
        qputenv("XDG_DATA_HOME", path(u"data"_s).toUtf8());
        // This folder gets nothing but the link to the file types, so applications installed on
        // the machine stay out of the results.
        qputenv("XDG_DATA_DIRS", path(u"system"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", path(u"config"_s).toUtf8());
        qputenv("XDG_CONFIG_DIRS", path(u"system-config"_s).toUtf8());
        qputenv("XDG_CACHE_HOME", path(u"cache"_s).toUtf8());
        qputenv("BROWSER", path(u"bin/browser"_s).toUtf8());
        handler(u"browser"_s, "x-scheme-handler/https;x-scheme-handler/http;");
        handler(u"viewer"_s, "text/plain;inode/directory;");
        handler(u"editor"_s, "text/plain;");
        // Both viewer and editor take text/plain. This list makes viewer the default, so a line
        // from editor in the log shows that it was picked on purpose.
        write(u"config/mimeapps.list"_s, "[Default Applications]\n"
                                         "x-scheme-handler/https=browser.desktop\n"
                                         "text/plain=viewer.desktop\n"
                                         "inode/directory=viewer.desktop\n");
        const QString update = QStandardPaths::findExecutable(u"update-desktop-database"_s);
        QVERIFY2(!update.isEmpty(), "update-desktop-database (desktop-file-utils) is missing");
        // Builds the cache that maps file types to desktop files, so it has to run after the three
        // handlers are written.
        QCOMPARE(QProcess::execute(update, {path(u"data/applications"_s)}), 0);
        // The system's file types, without the system's applications.
        QDir(m_dir.path()).mkpath(u"system"_s);
        // Without the shared type database GIO could not tell that notes.txt is text/plain, and no
        // handler for the file would be found.
        QVERIFY(QFile::link(u"/usr/share/mime"_s, path(u"system/mime"_s)));
        write(u"Documents/notes.txt"_s, "hello\n");
        QDir(m_dir.path()).mkpath(u"Projects/Dodazev"_s);
    }

    // Qt Test calls this before each test function and each data row, so a log of size 1 means one
    // start by the current test.
    void init() { QFile::remove(path(u"log"_s)); }

    void defaultHandlerForAWebAddress()
    {
        GioWorkspace workspace;
        QVERIFY(workspace.open(QUrl(u"https://example.com/a?b=c"_s)));
        // The script is a process of its own and writes its line in its own time, so the log is
        // polled instead of read once.
        QTRY_COMPARE(log().size(), 1);
        QVERIFY2(log().first().startsWith(u"browser: "_s), qPrintable(log().first()));
        QVERIFY(log().first().endsWith(u"| https://example.com/a?b=c"_s));
    }

    void defaultHandlerForAFile()
    {
        GioWorkspace workspace;
        const QUrl file = QUrl::fromLocalFile(path(u"Documents/notes.txt"_s));
        QVERIFY(workspace.open(file));
        QTRY_COMPARE(log().size(), 1);
        QVERIFY2(log().first().startsWith(u"viewer: "_s), qPrintable(log().first()));
        QVERIFY(log().first().contains(u"notes.txt"_s));
    }

    void chosenApplication()
    {
        GioWorkspace workspace;
        const QUrl file = QUrl::fromLocalFile(path(u"Documents/notes.txt"_s));
        // The default for this file is viewer. The desktop file given as the second argument goes
        // before it.
        QVERIFY(workspace.open(file, path(u"data/applications/editor.desktop"_s)));
        QTRY_COMPARE(log().size(), 1);
        QVERIFY2(log().first().startsWith(u"editor: "_s), qPrintable(log().first()));
    }

    void missingApplicationFallsBackToTheDefault()
    {
        GioWorkspace workspace;
        const QUrl file = QUrl::fromLocalFile(path(u"Documents/notes.txt"_s));
        // The desktop file does not exist, yet open() is expected to succeed, with the default
        // handler doing the work.
        QVERIFY(workspace.open(file, path(u"data/applications/gone.desktop"_s)));
        QTRY_COMPARE(log().size(), 1);
        QVERIFY(log().first().startsWith(u"viewer: "_s));
    }

    // A desktop file starts its program where the desktop would start it:
    // installed, or a launcher the user marked executable; never one another
    // user could have written.
    void launchingAnEntry_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QFile::Permissions>("permissions");
        QTest::addColumn<bool>("launched");
        // As a file mode this is 0644; launcher below adds the owner's executable bit, which makes
        // 0744.
        const QFile::Permissions mine =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions launcher = mine | QFile::ExeOwner | QFile::ExeUser;
        QTest::newRow("an installed application")
            << u"data/applications/installed.desktop"_s << mine << true;
        QTest::newRow("a launcher marked executable")
            << u"Desktop/editor.desktop"_s << launcher << true;
        // The permissions are the same as those of the installed application, which is launched.
        // Only the folder differs, and outside the applications folder the executable mark is
        // required.
        QTest::newRow("a downloaded file, not marked")
            << u"Downloads/editor.desktop"_s << mine << false;
        // The mode is 0764 here and 0746 in the next row. The launcher is marked executable in
        // both, and one write bit for somebody else is enough for a refusal.
        QTest::newRow("writable by the group")
            << u"Desktop/editor.desktop"_s << (launcher | QFile::WriteGroup) << false;
        QTest::newRow("writable by anyone")
            << u"Desktop/editor.desktop"_s << (launcher | QFile::WriteOther) << false;
    }
    void launchingAnEntry()
    {
        QFETCH(QString, where);
        QFETCH(QFile::Permissions, permissions);
        QFETCH(bool, launched);
        const QString entry = path(where);
        QDir(m_dir.path()).mkpath(QFileInfo(where).path());
        // The editor's entry without its file types: the desktop's handlers of
        // a type stay as they are for the other tests.
        QFile editor(path(u"data/applications/editor.desktop"_s));
        QVERIFY(editor.open(QIODevice::ReadOnly));
        QByteArray text;
        // Name and Exec are kept, so the copy starts the editor's script and the log says "editor"
        // even when the file is called installed.desktop.
        for (const QByteArray &line : editor.readAll().split('\n')) {
            if (!line.startsWith("MimeType="))
                text += line + '\n';
        }
        write(where, text);
        // Set after writing, because several rows reuse Desktop/editor.desktop and the file would
        // otherwise keep the permissions of the row before.
        QVERIFY(QFile::setPermissions(entry, permissions));
        GioWorkspace workspace;
        QCOMPARE(workspace.launch(entry), launched);
        if (launched) {
            QTRY_COMPARE(log().size(), 1);
            QVERIFY2(log().first().startsWith(u"editor: "_s), qPrintable(log().first()));
        } else {
            QVERIFY(log().isEmpty()); // refused before anything was started
        }
    }

    void notAnEntryIsNotLaunched()
    {
        GioWorkspace workspace;
        // The first path exists but is no desktop file; the second has the right ending but does
        // not exist.
        QVERIFY(!workspace.launch(path(u"Documents/notes.txt"_s)));
        QVERIFY(!workspace.launch(path(u"Documents/gone.desktop"_s)));
    }

    void revealWithoutAFileManagerOpensTheFolder()
    {
        GioWorkspace workspace;
        // Nobody owns the file manager's bus name at this point, so the folder goes to the default
        // handler of inode/directory, which is viewer.
        workspace.reveal(QUrl::fromLocalFile(path(u"Documents/notes.txt"_s)));
        QTRY_COMPARE(log().size(), 1);
        QVERIFY2(log().first().startsWith(u"viewer: "_s), qPrintable(log().first()));
        // The argument is the folder that holds the file, not the file itself.
        QVERIFY2(log().first().endsWith(u"| "_s + path(u"Documents"_s)), qPrintable(log().first()));
    }

    void revealAsksTheFileManager()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), "the test runs on a session bus of its own");
        FakeFileManager manager;
        // The object is registered before the name, so a call sent as soon as the name has an
        // owner finds something to answer it.
        QVERIFY(bus.registerObject(u"/org/freedesktop/FileManager1"_s, &manager,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(u"org.freedesktop.FileManager1"_s));
        // A name a shell or a URL parser could misread goes as one encoded URI.
        write(u"Documents/a b#1.txt"_s, "x\n");
        // The encoded name is a%20b%231.txt. A bare # would begin a fragment and cut the name down
        // to "a b".
        const QUrl item = QUrl::fromLocalFile(path(u"Documents/a b#1.txt"_s));
        GioWorkspace workspace;
        workspace.reveal(item);
        QTRY_COMPARE(manager.shown, QStringList{QString::fromUtf8(item.toEncoded())});
        // The name and the object are given back, so that later tests again see a bus without a
        // file manager.
        bus.unregisterService(u"org.freedesktop.FileManager1"_s);
        bus.unregisterObject(u"/org/freedesktop/FileManager1"_s);
    }

    void applicationsForADestination_data()
    {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a link: its scheme's handlers")
            << u"https://example.com"_s << false << QStringList{u"browser"_s};
        // The names are listed in sorted order, since the test sorts what it found before
        // comparing.
        QTest::newRow("a text file: by its name")
            << u"Documents/notes.txt"_s << false << QStringList{u"editor"_s, u"viewer"_s};
        QTest::newRow("a folder") << u"Projects/Dodazev"_s << true << QStringList{u"viewer"_s};
        QTest::newRow("a scheme nobody handles") << u"gopher://x"_s << false << QStringList{};
    }

    void applicationsForADestination()
    {
        QFETCH(QString, destination);
        QFETCH(bool, folder);
        QFETCH(QStringList, names);
        const QUrl url =
            destination.contains(u':') ? QUrl(destination) : QUrl::fromLocalFile(path(destination));
        QStringList found;
        for (const ApplicationCatalog::Application &application :
             GioApplicationCatalog().applicationsFor(url, folder)) {
            // An application from elsewhere on the machine would fail here, so this also checks
            // that the XDG variables took effect.
            QVERIFY(application.path.startsWith(path(u"data/applications/"_s)));
            found << application.displayName;
        }
        found.sort();
        QCOMPARE(found, names);
    }

    void terminalStartsInTheFolderWithoutArguments()
    {
        // $# is the number of arguments, so the expected line ends in 0: the folder reaches the
        // terminal as its working directory and not as an argument.
        write(u"bin/term"_s,
              "#!/bin/sh\necho \"term: $(pwd) | $#\" >> '" + path(u"log"_s).toUtf8() + "'\n", true);
        qputenv("TERMINAL", path(u"bin/term"_s).toUtf8());
        GioWorkspace workspace;
        // A folder name a shell would misread stays a plain working directory.
        QDir(m_dir.path()).mkpath(u"Projects/a b; touch x"_s);
        const QString folder = path(u"Projects/a b; touch x"_s);
        QVERIFY(workspace.openInTerminal(QUrl::fromLocalFile(folder)));
        QTRY_COMPARE(log().size(), 1);
        QCOMPARE(log().first(), u"term: " + folder + u" | 0");
        QVERIFY(!QFile::exists(path(u"x"_s)));
    }

    void noTerminalIsAFailure()
    {
        // A name without a slash has to be looked up in PATH. PATH then points to a folder that is
        // never made, so neither this terminal nor another one can be found there.
        qputenv("TERMINAL", "dodazev-no-such-terminal");
        const QByteArray pathVariable = qgetenv("PATH");
        qputenv("PATH", path(u"empty-bin"_s).toUtf8());
        GioWorkspace workspace;
        const bool opened = workspace.openInTerminal(QUrl::fromLocalFile(m_dir.path()));
        // Put back before the check, because a failing QVERIFY returns at once and would leave the
        // process without its PATH.
        qputenv("PATH", pathVariable);
        QVERIFY(!opened);
    }
};

QTEST_GUILESS_MAIN(TestGioWorkspace)
#include "tst_gioworkspace.moc"
