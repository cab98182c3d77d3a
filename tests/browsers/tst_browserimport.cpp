// The bookmarks of real browsers: profiles made by Firefox ESR and Chromium
// themselves (headless, in a network namespace of their own), found where
// the browsers keep them and read, while Firefox runs and after it stopped;
// and Dodazev's export read back by each browser.

#include "core/bookmarks/bookmarkimportplan.h"
#include "core/bookmarks/netscapebookmarkwriter.h"
#include "platform/linux/localbrowserbookmarks.h"
#include "ui/import/bookmarkimportwindow.h"
#include "ui/shelf/shelfemptyview.h"
#include "ui/shelfcontrollerfixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString scripts = QStringLiteral(DODAZEV_SOURCE_DIR "/tests/browsers/");

// "name | address | Folder > Sub | tag,tag | keyword"
QStringList described(const BookmarkHaul &haul)
{
    QStringList lines;
    for (const ImportedBookmark &b : haul.bookmarks)
        lines << QStringList{b.name, b.address, b.folders.join(u" > "_s), b.tags.join(u','),
                             b.keyword}
                     .join(u" | "_s);
    return lines;
}

// What Firefox holds after importing netscape-sample.html.
const QStringList firefoxSample{
    u"Toolbar item | https://example.org/tb |  |  | tb"_s,
    u"Duplicate URL B | https://example.com/dup | Toolbar folder | gamma | "_s,
    u"Bücher ünïcödé 日本語 | https://xn--bcher-kva.example/%C3%BC | Toolbar folder |  | "_s,
    u"Menu top | https://example.com/menu-top |  | alpha,beta | mt"_s,
    u"Local notes | file:///home/user/notes.txt |  |  | "_s,
    u"Duplicate URL A | https://example.com/dup |  | gamma | "_s,
    u"In level 1 | https://example.com/l1 | Level 1 |  | "_s,
    uR"(Deep & <escaped> "title" | https://example.com/deep?x=1&y=%20z | Level 1 > Level 2 > Level 3 / with slash | beta | )"_s,
    u"Unfiled item | https://example.net/unfiled |  |  | "_s,
    u" | https://example.net/untitled |  |  | "_s};

// A home of its own for the browsers and for finding their profiles.
struct BrowserHome {
    QTemporaryDir dir;
    QString home = dir.path() + u"/home"_s;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        env.insert(u"XDG_CONFIG_HOME"_s, home + u"/.config"_s);
        env.insert(u"XDG_CACHE_HOME"_s, home + u"/.cache"_s);
        env.insert(u"XDG_RUNTIME_DIR"_s, dir.path() + u"/run"_s);
        env.insert(u"MOZ_CRASHREPORTER_DISABLE"_s, u"1"_s);
        return env;
    }

    // Starts a browser script; its output goes to `<dir>/<log>.log`.
    void start(QProcess &process, const QStringList &arguments, const QString &log) const
    {
        QDir().mkpath(dir.path() + u"/run"_s);
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(dir.path() + u'/' + log + u".log"_s);
        process.start(u"python3"_s, arguments);
    }

    QString log(const QString &name) const
    {
        QFile file(dir.path() + u'/' + name + u".log"_s);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Runs a browser script to its end; false with its log on failure.
    bool run(const QStringList &arguments, const QString &log) const
    {
        QProcess process;
        start(process, arguments, log);
        if (!process.waitForFinished(240000) || process.exitCode() != 0) {
            qWarning().noquote() << this->log(log);
            return false;
        }
        return true;
    }

    // Firefox's profiles.ini naming one profile folder under ~/.mozilla/firefox.
    void listFirefoxProfile(const QString &folder) const
    {
        QDir().mkpath(home + u"/.mozilla/firefox"_s);
        QFile ini(home + u"/.mozilla/firefox/profiles.ini"_s);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Profile0]\nName=default-release\nIsRelative=1\nPath=" + folder.toUtf8() +
                  "\nDefault=1\n\n[General]\nStartWithLastProfile=1\nVersion=2\n");
    }
};

// Finds the profiles in `home` as Dodazev does for its user.
QList<BookmarkSource> findIn(const BrowserHome &home)
{
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.home + u"/.config"_s).toUtf8());
    const QList<BookmarkSource> found = LocalBrowserBookmarks().find();
    qputenv("HOME", savedHome);
    qputenv("XDG_CONFIG_HOME", savedConfig);
    return found;
}

Result<BookmarkHaul> readSource(const BookmarkSource &source)
{
    const std::atomic_bool cancelled = false;
    return LocalBrowserBookmarks().read(source, cancelled);
}

const QList<Vantle> exported{
    Vantle{.name = u"Docs & <more>"_s,
           .target = u"https://example.org/docs?a=1&b=2"_s,
           .kind = VantleKind::Web,
           .tags = {u"Work/Docs"_s, u"later"_s},
           .notes = u"Read first"_s},
    Vantle{.name = u"Recipes ü"_s,
           .target = u"https://example.net/recipes"_s,
           .kind = VantleKind::Web,
           .tags = {u"Home"_s}},
    Vantle{.name = u"Untagged"_s, .target = u"https://example.com/"_s, .kind = VantleKind::Web},
    Vantle{.name = u"Notes"_s,
           .target = u"/home/user/my notes.txt"_s,
           .kind = VantleKind::File,
           .tags = {u"Work"_s}},
};

// Dodazev's export of those Vantles in `home`; its path, empty when it could not be written.
QString writeExported(const BrowserHome &home)
{
    const QString path = home.dir.filePath(u"exported.html"_s);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(NetscapeBookmarkWriter::write(exported)) < 0)
        return QString();
    return path;
}

// "name | address | Folder > Sub" of the exported Vantles, as a browser should hold them.
QStringList exportedAsBookmarks()
{
    QStringList lines;
    for (const Vantle &v : exported)
        lines << QStringList{v.name, NetscapeBookmarkWriter::address(v),
                             v.tags.isEmpty() ? QString()
                                              : v.tags.first().split(u'/').join(u" > "_s)}
                     .join(u" | "_s);
    lines.sort();
    return lines;
}

QStringList withoutTagsAndKeywords(const BookmarkHaul &haul, const QString &droppedFolder = {})
{
    QStringList lines;
    for (ImportedBookmark b : haul.bookmarks) {
        if (!droppedFolder.isEmpty() && b.folders.value(0) == droppedFolder)
            b.folders.removeFirst();
        lines << QStringList{b.name, b.address, b.folders.join(u" > "_s)}.join(u" | "_s);
    }
    lines.sort();
    return lines;
}

} // namespace

class TestBrowserImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firefoxRunningThenStopped();
    void chromiumProfile();
    void exportReadBackByFirefox();
    void exportReadBackByChromium();
};

void TestBrowserImport::firefoxRunningThenStopped()
{
    BrowserHome home;
    const QString folder = u"abc.default-release"_s;
    const QString profile = home.home + u"/.mozilla/firefox/"_s + folder;
    home.listFirefoxProfile(folder);
    const QString hold = home.dir.path() + u"/hold"_s;
    QProcess firefox;
    home.start(firefox,
               {scripts + u"firefox_profile.py"_s, profile, u"--bookmarks-html"_s,
                scripts + u"netscape-sample.html"_s, u"--wait-sql"_s,
                u"SELECT count(*) >= 1 FROM moz_bookmarks WHERE title = 'Unfiled item'"_s,
                u"--hold"_s, hold},
               u"firefox"_s);
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(hold + u".ready"_s) || firefox.state() == QProcess::NotRunning, 240000);
    QVERIFY2(firefox.state() == QProcess::Running, qPrintable(home.log(u"firefox"_s)));

    // Firefox runs: its database is locked and its newest rows are in the log.
    const QList<BookmarkSource> found = findIn(home);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().browser, u"Firefox"_s);
    QCOMPARE(found.first().profile, u"default-release"_s);
    QVERIFY(QFileInfo(profile + u"/places.sqlite-wal"_s).size() > 0);
    const Result<BookmarkHaul> running = readSource(found.first());
    QVERIFY2(running.ok(), qPrintable(running.error()));
    QCOMPARE(described(*running), firefoxSample);
    QCOMPARE(running->separators, 1);
    QCOMPARE(running->scripts, 1);
    QCOMPARE(running->queries, 1);

    // Stopped cleanly: the same from the database alone, and from the
    // bookmark file Firefox wrote at quit.
    QFile go(hold + u".go"_s);
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QVERIFY(firefox.waitForFinished(120000));
    QCOMPARE(firefox.exitCode(), 0);
    const Result<BookmarkHaul> stopped = readSource(found.first());
    QVERIFY2(stopped.ok(), qPrintable(stopped.error()));
    QCOMPARE(described(*stopped), firefoxSample);
    const Result<BookmarkHaul> html =
        readSource({BookmarkSource::Format::NetscapeHtml, u"Bookmark file"_s, u"bookmarks.html"_s,
                    profile + u"/bookmarks.html"_s});
    QVERIFY2(html.ok(), qPrintable(html.error()));
    QStringList fromHtml = described(*html);
    QStringList fromDatabase = firefoxSample;
    fromHtml.sort();
    fromDatabase.sort();
    QCOMPARE(fromHtml, fromDatabase);

    // A newcomer: from the empty shelf, Tab, Return, Return.
    ShelfControllerFixture f;
    ShelfController &shelf = f.make();
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.home.toUtf8());
    LocalBrowserBookmarks browsers;
    QPointer<BookmarkImportWindow> window;
    QObject::connect(&shelf, &ShelfController::importRequested, [&] {
        window = new BookmarkImportWindow(f.store, f.preferences, browsers, f.dialogs);
        window->findBrowsers();
        window->show();
    });
    f.show();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QSignalSpy imported(window.data(), &BookmarkImportWindow::imported);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(imported.wait(30000));
    qputenv("HOME", savedHome);
    QStringList tags;
    for (const Vantle &v : f.store.items())
        tags << v.name + u": "_s + v.tags.join(u',');
    QCOMPARE(tags.size(), 9); // the two duplicate addresses are one
    QVERIFY2(tags.contains(u"Duplicate URL B: gamma,Toolbar folder"_s),
             qPrintable(tags.join(u" / "_s)));
    QVERIFY(
        tags.contains(uR"(Deep & <escaped> "title": beta,Level 1/Level 2/Level 3 ∕ with slash)"_s));
    QVERIFY(tags.contains(u"Menu top: alpha,beta"_s));
    QVERIFY(tags.contains(u"Example: "_s)); // the untitled bookmark, named by its site
    delete window;
}

void TestBrowserImport::chromiumProfile()
{
    BrowserHome home;
    QVERIFY(home.run({scripts + u"chromium_profile.py"_s, home.home + u"/.config/chromium"_s,
                      u"--bookmarks-json"_s, scripts + u"chromium-bookmarks.json"_s},
                     u"chromium"_s));
    const QList<BookmarkSource> found = findIn(home);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().browser, u"Chromium"_s);
    const Result<BookmarkHaul> haul = readSource(found.first());
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QCOMPARE(described(*haul),
             (QStringList{u"Bar link | https://example.org/bar |  |  | "_s,
                          u"Deep ü | https://example.org/deep?a=1&b=2 | Work > Deeper |  | "_s,
                          u"Other link | https://example.net/other |  |  | "_s}));
    QVERIFY(haul->bookmarks.first().addedAt.has_value());
}

void TestBrowserImport::exportReadBackByFirefox()
{
    BrowserHome home;
    const QString file = writeExported(home);
    QVERIFY(!file.isEmpty());
    const QString profile = home.dir.filePath(u"fresh"_s);
    QVERIFY(home.run({scripts + u"firefox_profile.py"_s, profile, u"--bookmarks-html"_s, file,
                      u"--wait-sql"_s,
                      u"SELECT count(*) >= 1 FROM moz_bookmarks WHERE title = 'Notes'"_s},
                     u"firefox"_s));
    const Result<BookmarkHaul> haul =
        readSource({BookmarkSource::Format::FirefoxPlaces, u"Firefox"_s, u"fresh"_s,
                    profile + u"/places.sqlite"_s});
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QCOMPARE(withoutTagsAndKeywords(*haul), exportedAsBookmarks());
    // Every tag came along.
    for (const ImportedBookmark &b : haul->bookmarks) {
        if (b.name == u"Docs & <more>")
            QCOMPARE(b.tags, (QStringList{u"later"_s, u"Work/Docs"_s}));
    }
}

void TestBrowserImport::exportReadBackByChromium()
{
    BrowserHome home;
    const QString file = writeExported(home);
    QVERIFY(!file.isEmpty());
    const QString data = home.dir.filePath(u"chromium"_s);
    QVERIFY(home.run({scripts + u"chromium_profile.py"_s, data, u"--import-html"_s, file},
                     u"chromium"_s));
    const Result<BookmarkHaul> haul =
        readSource({BookmarkSource::Format::ChromiumJson, u"Chromium"_s, u"Default"_s,
                    data + u"/Default/Bookmarks"_s});
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    // Chromium puts a first-run import into a folder "Imported".
    QCOMPARE(withoutTagsAndKeywords(*haul, u"Imported"_s), exportedAsBookmarks());
}

QTEST_MAIN(TestBrowserImport)
#include "tst_browserimport.moc"
