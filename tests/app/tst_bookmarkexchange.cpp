/*
 * Runs BookmarkExchange on a fixture store with fake dialogs and a fake list of browsers. Exported
 * files are read back with NetscapeBookmarkReader, a refused and a cancelled export are checked,
 * and a table of import requests is tried. The fake dialogs supply the export path and collect
 * messages and errors in lists that grow through a test, so the expected counts are totals so far.
 * Results that may arrive after a call returns are awaited with the QTRY macros.
 */
#include "app/bookmarkexchange.h"
#include "core/bookmarks/netscapebookmarkreader.h"
#include "fakes/fakebrowserbookmarks.h"
#include "fakes/storefixture.h"
#include "ui/import/bookmarkimportwindow.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

class TestBookmarkExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportWritesWhatBrowsersRead();
    void exportThatCannotWriteSaysWhyAndKeepsTheFile();
    void importSources_data();
    void importSources();
};

void TestBookmarkExchange::exportWritesWhatBrowsersRead()
{
    StoreFixture f;
    f.add(u"https://example.org/one"_s, VantleKind::Web);
    f.add(u"https://example.org/two"_s, VantleKind::Web);
    FakeBrowserBookmarks browsers;
    BookmarkExchange exchange({f.store, f.preferences, browsers, f.dialogs});
    const QString path = f.dir.filePath(u"exported.html"_s);
    f.dialogs.bookmarkExport = path;

    exchange.exportVantles({f.store.items().last()});
    // The message marks the export as finished. It has to be awaited first, because the file is
    // then opened once, without retrying.
    QTRY_COMPARE(f.dialogs.shown, QStringList{u"Bookmarks exported"_s});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Result<BookmarkHaul> haul =
        NetscapeBookmarkReader::read(QString::fromUtf8(file.readAll()));
    QVERIFY2(haul.ok(), qPrintable(haul.error()));
    QCOMPARE(haul->bookmarks.size(), 1);
    QCOMPARE(haul->bookmarks.first().address, u"https://example.org/two"_s);
    // QFile refuses to open a file object that is already open, so it is closed before the second
    // read.
    file.close();

    // This goes to the same path and must replace the first export: appending would give 3
    // bookmarks, not 2.
    exchange.exportLibrary();
    QTRY_COMPARE(f.dialogs.shown.size(), 2);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(NetscapeBookmarkReader::read(QString::fromUtf8(file.readAll()))->bookmarks.size(), 2);
}

void TestBookmarkExchange::exportThatCannotWriteSaysWhyAndKeepsTheFile()
{
    StoreFixture f;
    f.add(u"https://example.org/one"_s, VantleKind::Web);
    FakeBrowserBookmarks browsers;
    BookmarkExchange exchange({f.store, f.preferences, browsers, f.dialogs});
    // A file made read-only by its owner is not replaced.
    const QString path = f.dir.filePath(u"kept.html"_s);
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.write("mine");
    kept.close();
    // Mode 0444 protects the file's content, but the folder stays writable, so renaming a new file
    // over this one would still succeed. The content check below catches that as well.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    f.dialogs.bookmarkExport = path;

    exchange.exportLibrary();
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), "mine"_ba);

    // Cancelled in the panel: nothing is written, nothing said.
    f.dialogs.bookmarkExport.reset();
    exchange.exportLibrary();
    QCOMPARE(f.dialogs.errors.size(), 1);
}

void TestBookmarkExchange::importSources_data()
{
    // An empty problem means the import window must open; otherwise it is the beginning of the
    // expected message.
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("every browser")
        << QString() << QString() << QStringList{u"Firefox"_s, u"Brave"_s};
    QTest::newRow("firefox") << u"firefox"_s << QString() << QStringList{u"Firefox"_s};
    QTest::newRow("chromium: the whole family")
        << u"chromium"_s << QString() << QStringList{u"Brave"_s};
    QTest::newRow("a name no browser has")
        << u"netscape"_s << u"Import takes “firefox”, “chromium” or the absolute path"_s
        << QStringList{};
    QTest::newRow("a file that is not there")
        << u"/nowhere/bookmarks.html"_s << u"There is no file “/nowhere/bookmarks.html”."_s
        << QStringList{};
}

void TestBookmarkExchange::importSources()
{
    QFETCH(QString, what);
    QFETCH(QString, problem);
    QFETCH(QStringList, listed);

    StoreFixture f;
    FakeBrowserBookmarks browsers;
    browsers.sources = {
        {BookmarkSource::Format::FirefoxPlaces, u"Firefox"_s, u"p"_s, u"/ff/places.sqlite"_s},
        {BookmarkSource::Format::ChromiumJson, u"Brave"_s, u"p"_s, u"/br/Bookmarks"_s}};
    BookmarkExchange exchange({f.store, f.preferences, browsers, f.dialogs});
    const std::optional<QString> said = exchange.showImport(what);
    // Just the beginning is compared. With an empty problem both sides are empty, and the next
    // check decides.
    QCOMPARE(said.value_or(QString()).left(problem.size()), problem);
    QCOMPARE(exchange.importWindow() != nullptr, problem.isEmpty());
    if (!exchange.importWindow())
        return;
    BookmarkImportWindow *window = exchange.importWindow();
    // The list is compared once, so the window must have finished reading.
    QTRY_VERIFY(!window->isReading());
    QStringList browsersListed;
    // The first word of an item's text is the browser's name, which works because both fake names
    // are single words.
    for (int i = 0; i < window->sources()->count(); ++i)
        browsersListed << window->sources()->item(i)->text().section(u' ', 0, 0);
    QCOMPARE(browsersListed, listed);
}

QTEST_MAIN(TestBookmarkExchange)
#include "tst_bookmarkexchange.moc"
