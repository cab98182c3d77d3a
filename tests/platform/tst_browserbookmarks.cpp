/*
 * Builds browser profiles and bookmark files in temporary folders and checks what the platform
 * code finds and reads there. BrowserProfiles::find() turns a home folder and an environment into
 * a list of sources, FirefoxPlaces::read() turns a places database into bookmarks with folders,
 * tags and keywords, and LocalBrowserBookmarks::read() has to fail with a fitting message on bad
 * input. makePlaces() writes the database that the reading tests use whole or cut in half. The
 * home folder and the environment are arguments, so a test can point them at its own folder.
 */
#include "platform/linux/browserprofiles.h"
#include "platform/linux/firefoxplaces.h"
#include "platform/linux/localbrowserbookmarks.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing does not create its folders, so they are made first. A QVERIFY
    // that fails in this helper marks the test as failed but returns only from the helper.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// "browser | profile | file name" for each source found.
QStringList described(const QList<BookmarkSource> &sources, const QString &home)
{
    // The home prefix is cut off, because the temporary folder has a different name on each run:
    // <home>/elsewhere/places.sqlite becomes elsewhere/places.sqlite.
    QStringList lines;
    for (const BookmarkSource &s : sources)
        lines << QStringList{s.browser, s.profile, QString(s.path).remove(home + u'/')}.join(
            u" | "_s);
    return lines;
}

// A places database with Firefox's tables and the rows a profile holds: the
// roots, a folder, tags and keywords kept apart from the bookmarks.
void makePlaces(const QString &path)
{
    const QString name = u"fixture"_s;
    {
        // The handle and the query live in this inner block so that both are gone before
        // removeDatabase() is called. Qt warns that the connection is still in use if one of them
        // is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // In moz_bookmarks type 1 is a bookmark, 2 a folder and 3 a separator, fk points to a row
        // of moz_places and parent to the enclosing folder. For example, row 12 'Docs' is a
        // bookmark of place 2 in folder 11 'Work', which lies in row 3, the toolbar.
        for (
            const QString &statement :
            {u"CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR)"_s,
             u"CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER, position INTEGER, title LONGVARCHAR, dateAdded INTEGER, guid TEXT)"_s,
             u"CREATE TABLE moz_keywords (id INTEGER PRIMARY KEY, keyword TEXT, place_id INTEGER, post_data TEXT)"_s,
             u"INSERT INTO moz_places VALUES (1, 'https://example.org/tb'), (2, 'https://example.org/docs'), (3, 'javascript:alert(1)'), (4, 'https://example.org/s?q=%s')"_s,
             u"INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, '', 0, 'root________'),"
             " (2, 2, NULL, 1, 0, 'menu', 0, 'menu________'), (3, 2, NULL, 1, 1, 'toolbar', 0, "
             "'toolbar_____'),"
             " (4, 2, NULL, 1, 2, 'tags', 0, 'tags________'), (5, 2, NULL, 1, 3, 'unfiled', 0, "
             "'unfiled_____'),"
             " (10, 1, 1, 3, 0, 'Toolbar item', 1700000000000000, 'a'), (11, 2, NULL, 3, 1, "
             "'Work', 0, 'b'),"
             " (12, 1, 2, 11, 0, 'Docs', 0, 'c'), (13, 3, NULL, 2, 0, NULL, 0, 'd'),"
             " (14, 1, 3, 2, 1, 'Script', 0, 'e'), (15, 1, 4, 5, 0, 'Search', 0, 'f'),"
             " (20, 2, NULL, 4, 0, 'ref', 0, 'g'), (21, 1, 2, 20, 0, NULL, 0, 'h')"_s,
             u"INSERT INTO moz_keywords VALUES (1, 'tb', 1, NULL), (2, 's', 4, NULL)"_s}) {
            QVERIFY2(q.exec(statement), qPrintable(statement));
        }
    }
    // Frees the connection name, so that the next call can use "fixture" for another file.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class TestBrowserBookmarks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsProfiles();
    void firefoxPlaces();
    void damagedSources_data();
    void damagedSources();
};

void TestBrowserBookmarks::findsProfiles()
{
    QTemporaryDir home;
    const QString h = home.path();
    // Firefox: the legacy folder with a relative and an absolute profile, one
    // without a database; the XDG folder; the Flatpak home.
    write(h + u"/.mozilla/firefox/profiles.ini"_s,
          "[Install4F96D1932A9F858E]\nDefault=abc.default-release\nLocked=1\n\n"
          "[Profile1]\nName=empty\nIsRelative=1\nPath=xyz.empty\n\n"
          "[Profile0]\nName=default-release\nIsRelative=1\nPath=abc.default-release\nDefault=1\n\n"
          "[Profile2]\nName=elsewhere\nIsRelative=0\nPath=" +
              (h + u"/elsewhere"_s).toUtf8() + "\n\n[General]\nStartWithLastProfile=1\n");
    // One letter is enough content, as find() is expected to list the file although it is no
    // database. Profile1 gets no places.sqlite and so is missing from the expected list.
    write(h + u"/.mozilla/firefox/abc.default-release/places.sqlite"_s, "x");
    write(h + u"/elsewhere/places.sqlite"_s, "x");
    write(h + u"/xdg/mozilla/firefox/profiles.ini"_s,
          "[Profile0]\nName=new\nIsRelative=1\nPath=n.new\n");
    write(h + u"/xdg/mozilla/firefox/n.new/places.sqlite"_s, "x");
    // This entry has no IsRelative key, and its path is still expected to be taken relative to the
    // folder of profiles.ini.
    write(h + u"/.var/app/org.mozilla.firefox/.mozilla/firefox/profiles.ini"_s,
          "[Profile0]\nName=flat\nPath=f.flat\n");
    write(h + u"/.var/app/org.mozilla.firefox/.mozilla/firefox/f.flat/places.sqlite"_s, "x");
    // Chromium and Brave under the XDG folder, names from Local State; a
    // profile without bookmarks is left out.
    write(
        h + u"/xdg/chromium/Local State"_s,
        R"({"profile": {"info_cache": {"Default": {"name": "Person 1"}, "Profile 2": {"name": "Work"}}}})");
    write(h + u"/xdg/chromium/Default/Bookmarks"_s, "{}");
    write(h + u"/xdg/chromium/Profile 2/Bookmarks"_s, "{}");
    write(h + u"/xdg/chromium/Profile 3/Preferences"_s, "{}");
    // No Local State is written for Brave, so the folder's name, "Default", is expected as the
    // profile's name, where Chromium's file gives "Person 1".
    write(h + u"/xdg/BraveSoftware/Brave-Browser/Default/Bookmarks"_s, "{}");

    QProcessEnvironment environment;
    environment.insert(u"XDG_CONFIG_HOME"_s, h + u"/xdg"_s);
    // The order is compared too: Firefox under the XDG folder comes before the legacy folder, then
    // the Flatpak, then Chromium and Brave.
    QCOMPARE(
        described(BrowserProfiles::find(h, environment), h),
        (QStringList{
            u"Firefox | new | xdg/mozilla/firefox/n.new/places.sqlite"_s,
            u"Firefox | default-release | .mozilla/firefox/abc.default-release/places.sqlite"_s,
            u"Firefox | elsewhere | elsewhere/places.sqlite"_s,
            u"Firefox (Flatpak) | flat | .var/app/org.mozilla.firefox/.mozilla/firefox/f.flat/places.sqlite"_s,
            u"Chromium | Person 1 | xdg/chromium/Default/Bookmarks"_s,
            u"Chromium | Work | xdg/chromium/Profile 2/Bookmarks"_s,
            u"Brave | Default | xdg/BraveSoftware/Brave-Browser/Default/Bookmarks"_s}));

    // Without XDG_CONFIG_HOME, ~/.config; nothing at all is no error.
    QTemporaryDir empty;
    QCOMPARE(BrowserProfiles::find(empty.path(), {}), QList<BookmarkSource>{});
}

void TestBrowserBookmarks::firefoxPlaces()
{
    QTemporaryDir folder;
    const QString places = folder.filePath(u"places.sqlite"_s);
    makePlaces(places);
    const QByteArray before = [&] {
        QFile file(places);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Stays false throughout, so the read is not cut short.
    const std::atomic_bool cancelled = false;
    // Row 21 lies in the folder 'ref' below 'tags' and points to place 2, so it gives Docs the tag
    // ref and is no bookmark of its own. Keywords are matched by place: place 1 gets tb and place
    // 4 gets s. The roots do not show up in the folder paths, so Docs is in Work, not in
    // toolbar/Work.
    const Result<BookmarkHaul> haul = FirefoxPlaces::read(places, cancelled);
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QStringList lines;
    for (const ImportedBookmark &b : haul->bookmarks)
        lines << QStringList{b.name, b.address, b.folders.join(u'/'), b.tags.join(u','), b.keyword}
                     .join(u" | "_s);
    // The toolbar first, then the menu, then "Other Bookmarks".
    QCOMPARE(lines, (QStringList{u"Toolbar item | https://example.org/tb |  |  | tb"_s,
                                 u"Docs | https://example.org/docs | Work | ref | "_s,
                                 u"Search | https://example.org/s?q=%s |  |  | s"_s}));
    // Row 13 is the separator and row 14 points to the javascript: address. Both are counted here
    // and are absent from the bookmarks.
    QCOMPARE(haul->separators, 1);
    QCOMPARE(haul->scripts, 1);
    // dateAdded is in microseconds: 1700000000000000 divided by 1000000 gives 1700000000 seconds.
    QCOMPARE(haul->bookmarks.first().addedAt, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));

    // Read from a copy: the file itself is untouched, and no copy is left beside it.
    QFile file(places);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // SQLite can put journal files beside a database it opens, so the listing has to show the one
    // file and nothing else.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"places.sqlite"_s});
}

void TestBrowserBookmarks::damagedSources_data()
{
    // The format travels through the table as an int and is cast back to the enum in
    // damagedSources().
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("damage"); // "truncate", "noise", "big"
    QTest::addColumn<QString>("message");

    QTest::newRow("places.sqlite cut in half") << int(BookmarkSource::Format::FirefoxPlaces)
                                               << u"truncate"_s << u"damaged or is not one"_s;
    QTest::newRow("places.sqlite that is text")
        << int(BookmarkSource::Format::FirefoxPlaces) << u"noise"_s << u"damaged or is not one"_s;
    QTest::newRow("Bookmarks that is not JSON")
        << int(BookmarkSource::Format::ChromiumJson) << u"noise"_s << u"could not be read"_s;
    QTest::newRow("an HTML file of 100 MB") << int(BookmarkSource::Format::NetscapeHtml) << u"big"_s
                                            << u"larger than any bookmark file"_s;
    // "missing" matches no branch in damagedSources(), so nothing is created at the path.
    QTest::newRow("a file that is not there")
        << int(BookmarkSource::Format::NetscapeHtml) << u"missing"_s << u"could not be opened"_s;
    QTest::newRow("a pipe nobody writes to, as a bookmark file")
        << int(BookmarkSource::Format::NetscapeHtml) << u"fifo"_s << u"is not a file"_s;
    QTest::newRow("a pipe nobody writes to, as places.sqlite")
        << int(BookmarkSource::Format::FirefoxPlaces) << u"fifo"_s << u"is not a file"_s;
}

void TestBrowserBookmarks::damagedSources()
{
    QFETCH(int, format);
    QFETCH(QString, damage);
    QFETCH(QString, message);

    QTemporaryDir folder;
    const QString path = folder.filePath(u"source"_s);
    if (damage == u"truncate") {
        makePlaces(path);
        QFile file(path);
        // The first bytes survive the cut, so the file still begins like an SQLite database and
        // the damage shows only further in.
        QVERIFY(file.resize(file.size() / 2));
    } else if (damage == u"noise") {
        write(path, "{ this is not what it claims to be");
    } else if (damage == u"fifo") {
        // Opening a pipe for reading normally blocks until somebody opens it for writing. The
        // reader has to look at the file's type before that, or this row would hang instead of
        // failing.
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (damage == u"big") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() grows the file to 104857600 bytes without the test writing any data itself,
        // which keeps the row quick.
        QVERIFY(file.resize(100LL * 1024 * 1024));
    }

    const std::atomic_bool cancelled = false;
    // The file is called "source" in every row, so its name gives no hint of what it holds; the
    // format in the BookmarkSource has to say it.
    const Result<BookmarkHaul> haul = LocalBrowserBookmarks().read(
        BookmarkSource{BookmarkSource::Format(format), u"Test"_s, u"p"_s, path}, cancelled);
    QVERIFY(!haul.ok());
    // Only a fragment is matched, so the wording around it can change without breaking the rows.
    QVERIFY2(haul.error().contains(message), qPrintable(haul.error()));
}

QTEST_GUILESS_MAIN(TestBrowserBookmarks)
#include "tst_browserbookmarks.moc"
