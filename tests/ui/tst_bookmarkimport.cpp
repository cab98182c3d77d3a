/*
 * Checks what an empty shelf says and offers, and the window that brings browser bookmarks into
 * the store. For the import tests a fake browser list holds the sources and, under each source's
 * path, the haul or the failure that reading it gives. The window first finds the sources, then
 * reads them away from the test's thread, and writes only once an import is asked for and the
 * reading is done. Where a test must act in the middle of a read, the fake holds the read back and
 * semaphores keep the two sides in step.
 */
#include "fakes/fakebrowserbookmarks.h"
#include "shelfcontrollerfixture.h"
#include "ui/import/bookmarkimportwindow.h"
#include "ui/shelf/shelfemptyview.h"
#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Kind = ShelfEmptyMessage::Kind;

namespace {

// The folders run from the outermost inwards and become a single tag: {Work, Docs} ends up as
// "Work/Docs".
ImportedBookmark bookmark(const QString &name, const QString &address,
                          const QStringList &folders = {}, const QString &keyword = {})
{
    return ImportedBookmark{
        .name = name, .address = address, .folders = folders, .keyword = keyword};
}

// The path is the key under which the fake looks up the haul, so the two sources need different
// ones; no such files have to exist.
const BookmarkSource firefox{BookmarkSource::Format::FirefoxPlaces, u"Firefox"_s,
                             u"default-release"_s, u"/ff/places.sqlite"_s};
const BookmarkSource chromium{BookmarkSource::Format::ChromiumJson, u"Chromium"_s, u"Person 1"_s,
                              u"/cr/Bookmarks"_s};

// A Firefox profile with folders, a keyword search and a bookmarklet, and a
// Chromium profile whose file is damaged.
void fillBrowsers(FakeBrowserBookmarks &browsers)
{
    browsers.sources = {firefox, chromium};
    BookmarkHaul haul;
    // The four take different ways: Docs and Recipes are new, "Saved before" meets a stored Vantle
    // in the tests that add its address first, and Wiki, with its %s and keyword, becomes a search
    // engine.
    haul.bookmarks = {bookmark(u"Docs"_s, u"https://example.org/docs"_s, {u"Work"_s, u"Docs"_s}),
                      bookmark(u"Recipes"_s, u"https://example.net/recipes"_s, {u"Home"_s}),
                      bookmark(u"Saved before"_s, u"https://example.org/saved"_s, {u"Old"_s}),
                      bookmark(u"Wiki"_s, u"https://wiki.example/?q=%s"_s, {}, u"w"_s)};
    // A bookmarklet is only counted and isn't among the bookmarks, so the source's row says 4
    // while the final status accounts for 5.
    haul.scripts = 1;
    browsers.hauls.insert(firefox.path, haul);
    browsers.hauls.insert(chromium.path, Result<BookmarkHaul>::failure(u"The file is not JSON."_s));
}

// Flattens each item to one line that can be compared, with the check state in front and " / " for
// the line break. text() returns a copy, so replacing in it leaves the list itself alone.
QStringList rows(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << (list->item(i)->checkState() == Qt::Checked ? u"[x] "_s : u"[ ] "_s) +
                     list->item(i)->text().replace(u'\n', u" / "_s);
    return texts;
}

} // namespace

class TestBookmarkImport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false); }
    void emptyShelfSays_data();
    void emptyShelfSays();
    void emptyShelfFollowsTheShortcuts();
    void importButtonIsOneTabAway();
    void listsWhatItFoundAndReturnImports();
    void updatesWhatIsSavedWhenAsked();
    void returnWhileReadingImportsWhenRead();
    void cancelWhileReadingChangesNothing();
    void nothingFound();
};

void TestBookmarkImport::emptyShelfSays_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("favoritesView");
    // An empty optional stands for no message at all. The "says" column holds pieces the text must
    // contain, not the whole text.
    QTest::addColumn<std::optional<Kind>>("kind");
    QTest::addColumn<QStringList>("says");

    QTest::newRow("an empty library: how to fill it, with its shortcuts")
        << 0 << QString() << false << std::optional(Kind::EmptyLibrary)
        << QStringList{u"Nothing is saved yet."_s, u"Press Ctrl+Alt+/ to add a Vantle"_s,
                       u"drop files and links here"_s, u"Ctrl+Alt+D saves the tab"_s};
    QTest::newRow("a filter that matches nothing")
        << 3 << u"zzz"_s << false << std::optional(Kind::NoMatch)
        << QStringList{u"No Vantles match “zzz”."_s};
    QTest::newRow("…and what Return opens instead")
        << 3 << u"example.com/page"_s << false << std::optional(Kind::NoMatch)
        << QStringList{u"No Vantles match “example.com/page”."_s,
                       u"Return opens https://example.com/page"_s};
    // Nothing is saved here either, yet the kind is NoMatch: a typed filter goes before the empty
    // library.
    QTest::newRow("markup typed is shown as typed")
        << 0 << u"<b>bold</b>"_s << false << std::optional(Kind::NoMatch)
        << QStringList{u"No Vantles match “<b>bold</b>”."_s};
    // Three websites are saved but none is a favorite, so the view is empty while the library
    // isn't.
    QTest::newRow("a view with nothing in it")
        << 3 << QString() << true << std::optional(Kind::EmptyView)
        << QStringList{u"No Vantles in “Favorites”."_s};
    QTest::newRow("tiles to show: no message")
        << 3 << u"site"_s << false << std::optional<Kind>() << QStringList{};
}

void TestBookmarkImport::emptyShelfSays()
{
    QFETCH(int, saved);
    QFETCH(QString, typed);
    QFETCH(bool, favoritesView);
    QFETCH(std::optional<Kind>, kind);
    QFETCH(QStringList, says);

    ShelfControllerFixture f;
    ShelfController &shelf = f.make();
    f.addWebsites(saved);
    f.show();
    if (favoritesView) {
        // The row is looked up by its title, and its distance from the start is the number
        // rowChosen() takes, so the test doesn't depend on the order of the sidebar.
        const QList<SidebarEntry> &entries = shelf.content().sidebarEntries();
        const auto favorites =
            std::find_if(entries.cbegin(), entries.cend(),
                         [](const SidebarEntry &e) { return e.title == u"Favorites"; });
        // Stops the test before a missing entry could turn into a row number past the end.
        QVERIFY(favorites != entries.cend());
        Q_EMIT shelf.sidebar()->rowChosen(favorites - entries.cbegin());
    }
    QTest::keyClicks(shelf.filterField(), typed);

    ShelfEmptyView *empty = shelf.emptyView();
    QCOMPARE(empty->kind(), kind);
    QCOMPARE(empty->isVisible(), kind.has_value());
    // Plain text is what keeps a typed "<b>" from being read as markup.
    QCOMPARE(empty->label()->textFormat(), Qt::PlainText);
    for (const QString &part : says)
        QVERIFY2(empty->label()->text().contains(part), qPrintable(empty->label()->text()));
    // An empty optional equals no kind, so for the row with tiles this expects the button to be
    // hidden.
    QCOMPARE(empty->importButton()->isVisible(), kind == Kind::EmptyLibrary);
}

void TestBookmarkImport::emptyShelfFollowsTheShortcuts()
{
    ShelfControllerFixture f;
    // The add shortcut off, the paste shortcut moved: the words follow.
    f.preferences.setAddShortcut(KeyboardShortcut::disabled());
    // Set before make(), so the view is built with these preferences. Command is shown as Ctrl
    // here, which makes ⌘⇧V read as Ctrl+Shift+V.
    f.preferences.setPasteShortcut({9, CarbonModifier::Command | CarbonModifier::Shift, u"⌘⇧V"_s});
    ShelfController &shelf = f.make();
    f.show();
    const QString text = shelf.emptyView()->label()->text();
    QVERIFY2(text.contains(u"Add a Vantle with the + button above"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Ctrl+Shift+V to save"_s), qPrintable(text));
    // With the add shortcut off, the combination that the first data row expects must not appear
    // anywhere.
    QVERIFY2(!text.contains(u"Ctrl+Alt+/"_s), qPrintable(text));
}

void TestBookmarkImport::importButtonIsOneTabAway()
{
    ShelfControllerFixture f;
    ShelfController &shelf = f.make();
    f.show();
    QSignalSpy asked(&shelf, &ShelfController::importRequested);
    QCOMPARE(QApplication::focusWidget(), shelf.filterField());
    QTest::keyClick(shelf.filterField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shelf.emptyView()->importButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(asked.count(), 1);

    // With Vantles the button is gone, and Tab goes on to the tiles.
    f.addWebsites(1);
    // The focus was last on the button that has just gone, so it is put back on the filter before
    // Tab is pressed again.
    shelf.filterField()->setFocus();
    QTest::keyClick(shelf.filterField(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), shelf.collection());
}

void TestBookmarkImport::listsWhatItFoundAndReturnImports()
{
    StoreFixture f;
    f.add(u"https://example.org/saved"_s, VantleKind::Web);
    FakeBrowserBookmarks browsers;
    fillBrowsers(browsers);

    BookmarkImportWindow window(f.store, f.preferences, browsers, f.dialogs);
    QSignalSpy imported(&window, &BookmarkImportWindow::imported);
    window.findBrowsers();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The rows are final only after the last read, so they aren't compared before.
    QTRY_VERIFY(!window.isReading());
    // A source that can't be read stays listed, unticked and with its error, and doesn't keep the
    // other from being imported. Wiki lies in no folder, so it adds nothing to the tags.
    QCOMPARE(
        rows(window.sources()),
        (QStringList{u"[x] Firefox — default-release — 4 bookmarks / Tags: Work/Docs, Home, Old"_s,
                     u"[ ] Chromium — Person 1 — could not be read / The file is not JSON."_s}));
    QCOMPARE(f.store.items().size(), 1); // nothing written before the import

    QTest::keyClick(&window, Qt::Key_Return);
    // wait() only counts a signal that comes after it is called, so the import has to finish later
    // than the key press that started it.
    QVERIFY(imported.wait());
    QStringList saved;
    for (const Vantle &v : f.store.items())
        saved << v.name + u" | "_s + v.tags.join(u',');
    // The Vantle saved earlier stays first and keeps its name and its lack of tags, since updating
    // wasn't asked for.
    QCOMPARE(saved, (QStringList{u"https://example.org/saved | "_s, u"Docs | Work/Docs"_s,
                                 u"Recipes | Home"_s}));
    QCOMPARE(f.preferences.searchEngines().size(), 1);
    QCOMPARE(f.preferences.searchEngines().first().shortcode, u"w"_s);
    // The sum covers the whole haul: 2 Vantles + 1 search engine + 1 already saved + 1 bookmarklet
    // = 4 bookmarks and 1 script.
    QCOMPARE(
        window.status()->text(),
        u"Added 2 Vantles, added 1 search engine. Skipped 2: 1 already saved, 1 bookmarklet."_s);
    QVERIFY(!window.importButton()->isVisible());
    QCOMPARE(window.cancelButton()->text(), u"Done"_s);
}

void TestBookmarkImport::updatesWhatIsSavedWhenAsked()
{
    StoreFixture f;
    f.add(u"https://example.org/saved"_s, VantleKind::Web);
    FakeBrowserBookmarks browsers;
    fillBrowsers(browsers);
    // The haul for Chromium stays in the fake but no source leads to it any more.
    browsers.sources = {firefox};

    BookmarkImportWindow window(f.store, f.preferences, browsers, f.dialogs);
    QSignalSpy imported(&window, &BookmarkImportWindow::imported);
    window.findBrowsers();
    window.show();
    QTRY_VERIFY(!window.isReading());
    window.updateExisting()->setChecked(true);
    window.importButton()->click();
    QVERIFY(imported.wait());
    // The saved Vantle is changed in place and Docs and Recipes are added: 1 + 2 = 3. It is still
    // the first, now with the bookmark's name and folder.
    QCOMPARE(f.store.items().size(), 3);
    QCOMPARE(f.store.items().first().name, u"Saved before"_s);
    QCOMPARE(f.store.items().first().tags, QStringList{u"Old"_s});
}

void TestBookmarkImport::returnWhileReadingImportsWhenRead()
{
    StoreFixture f;
    FakeBrowserBookmarks browsers;
    fillBrowsers(browsers);
    browsers.sources = {firefox};
    // Has to be set before findBrowsers(), or the read could be over before the test looks.
    browsers.holdReads = true;

    BookmarkImportWindow window(f.store, f.preferences, browsers, f.dialogs);
    QSignalSpy imported(&window, &BookmarkImportWindow::imported);
    window.findBrowsers();
    window.show();
    // Once this succeeds a read has begun, and it can't end until released below, so the checks
    // that follow don't race with it.
    QVERIFY(browsers.started.tryAcquire(1, 5000));
    QVERIFY(window.isReading());
    QVERIFY(window.progress()->isVisible());
    QTest::keyClick(&window, Qt::Key_Return);
    // Return pressed during a read is remembered, but nothing is written yet.
    QCOMPARE(f.store.items().size(), 0);
    browsers.released.release();
    QVERIFY(imported.wait());
    // Nothing was saved beforehand, so "Saved before" counts as new here: Docs, Recipes and it
    // make 3, and Wiki goes to the search engines.
    QCOMPARE(f.store.items().size(), 3);
}

void TestBookmarkImport::cancelWhileReadingChangesNothing()
{
    StoreFixture f;
    f.add(u"https://example.org/kept"_s, VantleKind::Web);
    const QList<Vantle> before = f.store.items();
    FakeBrowserBookmarks browsers;
    fillBrowsers(browsers);
    browsers.sources = {firefox};
    browsers.holdReads = true;
    {
        // On the heap because cancelling makes the window delete itself; one on the stack would be
        // destroyed twice.
        auto *window = new BookmarkImportWindow(f.store, f.preferences, browsers, f.dialogs);
        QPointer<BookmarkImportWindow> alive(window);
        window->findBrowsers();
        window->show();
        QVERIFY(browsers.started.tryAcquire(1, 5000));
        QTest::keyClick(window, Qt::Key_Return); // import once read…
        window->cancelButton()->click();         // …but cancelled first
        // Released only after the cancel, so the held read ends when its result is no longer
        // wanted, and the Return pressed earlier must not bring it in.
        browsers.released.release();
        QVERIFY(browsers.sawCancel.tryAcquire(1, 5000)); // the read under way was told
        QTRY_VERIFY(!alive);                             // closed and deleted
    }
    // Compares the whole Vantles and not only their number, so a changed name or tag would show
    // too.
    QCOMPARE(f.store.items(), before);
    QVERIFY(f.preferences.searchEngines().isEmpty());
}

void TestBookmarkImport::nothingFound()
{
    StoreFixture f;
    FakeBrowserBookmarks browsers;
    BookmarkImportWindow window(f.store, f.preferences, browsers, f.dialogs);
    window.findBrowsers();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(!window.isReading());
    QVERIFY(window.status()->text().startsWith(u"No browser bookmarks were found"_s));
    QVERIFY(!window.importButton()->isEnabled());

    // A file chosen instead is listed and read.
    QTemporaryDir dir;
    // The file is really written because the link made further down needs one, but what reading it
    // yields comes from the haul stored under the same path.
    const QString path = dir.filePath(u"exported.html"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1><DL><DT><A HREF=\"https://a.example/\">A</A></DL>");
    file.close();
    BookmarkHaul haul;
    haul.bookmarks = {bookmark(u"A"_s, u"https://a.example/"_s)};
    browsers.hauls.insert(path, haul);
    // This is the answer of the fake file dialog, so it has to be in place before the button is
    // pressed.
    f.dialogs.bookmarkFile = path;
    // Nothing found: the focus waits on "Choose File…".
    QCOMPARE(qobject_cast<QPushButton *>(QApplication::focusWidget())->text(), u"Choose &File…"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(!window.isReading());
    QCOMPARE(
        rows(window.sources()),
        QStringList{u"[x] Bookmark file — exported.html — 1 bookmark / No folders: no tags."_s});
    QVERIFY(window.importButton()->isEnabled());

    // The same file again, under another name: listed once.
    QVERIFY(QFile::link(path, dir.filePath(u"again.html"_s)));
    // The link is a different path to a file already listed, so the count stays 1 and no new read
    // starts.
    window.addFile(dir.filePath(u"again.html"_s));
    QCOMPARE(window.sources()->count(), 1);
    QVERIFY(!window.isReading());
}

QTEST_MAIN(TestBookmarkImport)
#include "tst_bookmarkimport.moc"
