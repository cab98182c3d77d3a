/*
 * Drives an AppDelegate through launch, settings changes, library changes and user requests, with
 * fakes in place of the desktop. Each test builds its own Fixture, which holds a temporary folder,
 * the fakes and the application, then calls launch() or makes the application itself. A test acts
 * through the application's own objects, such as the store, the preferences or the incoming
 * router, and then reads what the fakes recorded. Preferences, data files and switches that a
 * launch must see are set before it. Results that need the event loop are awaited with QTRY
 * macros, while a plain QCOMPARE demands that the effect is already there.
 */
#include "app/appdelegate.h"
#include "app/companions.h"
#include "app/desktopshortcuts.h"
#include "app/incomingrouter.h"
#include "app/programnotices.h"
#include "core/json/jsoncodec.h"
#include "core/shortcuts/shortcutrecordingstate.h"
#include "fakes/fakeapplicationcatalog.h"
#include "fakes/fakeclock.h"
#include "fakes/fakedialogs.h"
#include "fakes/fakehotkeysystem.h"
#include "fakes/fakeloginitems.h"
#include "fakes/fakenotifier.h"
#include "fakes/fakewindowsystem.h"
#include "fakes/fakeworkspace.h"
#include "fakes/platformfakes.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"
#include "platform/unavailablehotkeysystem.h"
#include "store/libraryfiles.h"
#include "ui/editor/addeditorcontroller.h"
#include "ui/help/aboutbox.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/menus/mainmenu.h"
#include "ui/settings/preferencescontroller.h"
#include "ui/settings/shortcutstab.h"
#include "ui/shelf/dropview.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/tray/trayicon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Records what the application hands to the editor, notifications and the
// other windows that are not part of these tests.
class RecordingCompanions : public Companions {
public:
    void beginAdd(const QList<VantleCandidate> &candidates, QWidget *) override
    {
        // Each call adds one entry, even for an empty list, so a test can tell an empty editor
        // from no editor at all.
        editors << candidates;
    }
    void beginEdit(const Vantle &vantle, QWidget *) override { edited << vantle.id; }
    void chooseIcon(const Vantle &vantle, QWidget *) override { iconChosen << vantle.id; }
    void notifyAdded(const QList<Vantle> &added) override { notified += added.size(); }
    // Answers before it returns: with the preset candidate if a test set one, else with a failure
    // whose text browserCapture() finds again in the error shown.
    void captureBrowserTab(std::function<void(const Result<VantleCandidate> &)> done) override
    {
        if (capture)
            done(*capture);
        else
            done(Result<VantleCandidate>::failure(u"No browser is in front."_s));
    }
    void showSettings(QWidget *) override { ++settings; }
    void showHelp(QWidget *over) override { helpOver << over; }
    // Replaces the previous set, so the field holds the outcome of the latest registration and not
    // a sum of them all.
    void setUnavailableShortcuts(const QSet<QUuid> &ids) override { unavailable = ids; }

    QList<QList<VantleCandidate>> editors;
    QList<QUuid> edited;
    QList<QUuid> iconChosen;
    int notified = 0;
    int settings = 0;
    QList<QWidget *> helpOver;
    std::optional<VantleCandidate> capture;
    QSet<QUuid> unavailable;
};

// The fakes that tests reach as f.defaults, f.dialogs, f.notifier and so on come from
// PlatformFakes; the hot key system is kept here and handed to platform() by make().
struct Fixture : PlatformFakes {
    QTemporaryDir dir;
    FakeHotKeySystem hotKeys;
    RecordingCompanions companions;
    // Declared after the folder, the hot keys and the companions, so it is destroyed before them
    // and never outlives what it refers to.
    std::unique_ptr<AppDelegate> app;

    QString dataFile() const { return dir.filePath(u"data/Dodazev.json"_s); }

    // Builds the application without finishing its launch, for tests that look at the state in
    // between; launch() goes all the way.
    AppDelegate &make()
    {
        app = std::make_unique<AppDelegate>(
            platform(hotKeys),
            AppDelegate::Options{dir.filePath(u"data"_s), std::chrono::hours(1)});
        // Read only at this point, so a test that wants the real editor must set realEditor before
        // make() or launch().
        if (!realEditor)
            app->setCompanions(companions);
        return *app;
    }
    // The program's own editor instead of the recording companions.
    bool realEditor = false;

    AppDelegate &launch()
    {
        make().finishLaunching();
        return *app;
    }

    // Numbered from `first`, so that lists in one test can be kept apart or made to overlap:
    // websites(2, 5) gives site5 and site6, and a count of 0 gives an empty list.
    static QList<VantleCandidate> websites(int count, int first = 0)
    {
        QList<VantleCandidate> candidates;
        for (int i = first; i < first + count; ++i)
            candidates << VantleCandidate{.target = u"https://site%1.example"_s.arg(i),
                                          .name = u"Site %1"_s.arg(i),
                                          .kind = VantleKind::Web};
        return candidates;
    }

    // Adds Vantles with shortcuts (none where the entry is disabled).
    void addWithShortcuts(const QList<KeyboardShortcut> &shortcuts)
    {
        // Numbering starts at 100 to stay clear of the lists that start at 0. The entry at
        // position 1 of `shortcuts` therefore belongs to “Site 101”.
        const QList<Vantle> added = app->store().add(websites(int(shortcuts.size()), 100), {},
                                                     QString(), std::nullopt, false);
        // Pairs by position, which relies on add() returning the new Vantles in the order of the
        // candidates. Each shortcut is a store change of its own, made on a copy and handed back
        // through update().
        for (qsizetype i = 0; i < added.size(); ++i) {
            Vantle v = added[i];
            if (shortcuts[i].isEnabled())
                v.shortcut = shortcuts[i];
            app->store().update(v);
        }
    }

    qint64 fileSize() const { return QFileInfo(dataFile()).size(); }
};

} // namespace

// Reads the settings back from disk rather than from memory. The result is empty when the file
// cannot be opened, cannot be decoded or holds no settings; callers turn that into the defaults
// with value_or().
std::optional<SyncedSettings> settingsInFile(const Fixture &f)
{
    // A change may still be waiting to be saved; without the flush the file could show an older
    // state.
    if (f.app)
        f.app->store().flush();
    QFile file(f.dataFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    JsonCodec codec;
    const auto library = codec.decodeLibrary(file.readAll());
    return library ? library->settings : std::nullopt;
}

// Finds the item by its visible text, since the menu's own text carries an ampersand (“Start at
// &Login”). Null when the menu has no such item.
QAction *launchAtLoginItem(const QMenu &menu)
{
    for (QAction *action : menu.actions()) {
        if (withoutMnemonic(action->text()) == u"Start at Login"_s)
            return action;
    }
    return nullptr;
}

class TestAppDelegate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void launchSequence()
    {
        Fixture f;
        AppDelegate &app = f.make();
        // The shelf is made by finishLaunching(), not by the constructor.
        QVERIFY(!app.shelf());
        // A setting of this computer that the file does not hold yet.
        f.defaults.setText(u"appearance"_s, u"Dark"_s);
        // settingsInFile() flushes the store first, so this also shows that a flush before the
        // launch is finished does not carry “Dark” into the file. A missing file or missing
        // settings read as the default, “System”.
        QCOMPARE(settingsInFile(f).value_or(SyncedSettings{}).appearance, u"System"_s);
        // Reopening before launching has finished shows nothing.
        app.reopen();

        app.finishLaunching();
        QVERIFY(app.finishedLaunching());
        QVERIFY(app.shelf());
        // The reopen() that came too early is dropped, not remembered: the shelf exists now but
        // stays hidden.
        QVERIFY(!app.shelf()->isShown());
        // The four application shortcuts, in the order 1, 2, 4, 3.
        QCOMPARE(f.hotKeys.calls,
                 (QStringList{u"register 1"_s, u"register 2"_s, u"register 4"_s, u"register 3"_s}));
        // The launch's save put the settings into the data file.
        QTRY_COMPARE(settingsInFile(f).value_or(SyncedSettings{}).appearance, u"Dark"_s);
        // The store's and the settings' changes reach the program now: a new
        // Vantle reaches the shelf, a changed setting the data file.
        const qsizetype before = app.shelf()->content().displayedCount();
        app.store().add(Fixture::websites(1), {}, QString(), std::nullopt, false);
        QTRY_COMPARE(app.shelf()->content().displayedCount(), before + 1);
        app.preferences().setAppearance(AppearanceChoice::Light);
        // No waiting is needed, because settingsInFile() flushes the store before it reads.
        QCOMPARE(settingsInFile(f).value_or(SyncedSettings{}).appearance, u"Light"_s);

        app.reopen();
        QVERIFY(app.shelf()->isShown());
        // Again: it stays up.
        app.reopen();
        QVERIFY(app.shelf()->isShown());
    }

    void reactionsDoOnlyWhatTheChangeCalledFor()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        f.addWithShortcuts(
            {KeyboardShortcut{96, 256, u"⌘F5"_s}, KeyboardShortcut{97, 256, u"⌘F6"_s}});
        // A Vantle's identifier is 100 plus its position in the library, so positions 0 and 1 give
        // 100 and 101.
        QCOMPARE(app.vantleHotKeyIDs(), (QList<quint32>{100, 101}));
        const int drawings = app.tray().drawings();
        // Forgets the registrations made so far, so that the comparisons below see only what the
        // next changes cause.
        f.hotKeys.calls.clear();

        // Opening a Vantle and toggling the sidebar leave the key grabs and
        // the tray icon as they are.
        app.store().recordOpen(app.store().items().first().id);
        app.preferences().setSidebarVisible(false);
        QCOMPARE(f.hotKeys.calls, QStringList());
        // TrayIcon::update() may well be called, but it counts a drawing only when the choice, the
        // fill, the tint, the pixel ratio or the source of the icon differs from the last one
        // drawn.
        QCOMPARE(app.tray().drawings(), drawings);

        // Deleting the first moves the second to its identifier: bound again.
        Vantle moved = app.store().items().first();
        // The copy taken above is the item that goes. The one left behind drops from position 1 to
        // 0, and so from identifier 101 to 100.
        app.store().deleteVantle(moved.id);
        QCOMPARE(app.vantleHotKeyIDs(), QList<quint32>{100});
        // Both old identifiers are released before the new one is registered; the remaining
        // Vantle's key was still held under 101 and has to be free before 100 can take it.
        QCOMPARE(f.hotKeys.calls,
                 (QStringList{u"unregister 100"_s, u"unregister 101"_s, u"register 100"_s}));
        // Another tray symbol: drawn once more.
        app.preferences().setMenuIcon(MenuIconChoice::Star);
        QCOMPARE(app.tray().drawings(), drawings + 1);
        // A changed application shortcut: only that one is bound again (then
        // the Vantles', which it might now hold).
        f.hotKeys.calls.clear();
        app.preferences().setPasteShortcut(KeyboardShortcut{9, 4352, u"⌃⌘V"_s});
        // Identifier 4 is the paste shortcut. Only the first two calls are compared, which leaves
        // room for the Vantles' registrations that follow.
        QCOMPARE(f.hotKeys.calls.mid(0, 2), (QStringList{u"unregister 4"_s, u"register 4"_s}));
    }

    void storeChangesRegisterAndRebuild()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        const qsizetype before = app.shelf()->content().displayedCount();
        app.store().add(Fixture::websites(2), {}, QString(), std::nullopt, false);
        // The hidden shelf rebuilds as soon as the event loop is idle.
        QTRY_COMPARE(app.shelf()->content().displayedCount(), before + 2);
        app.toggleShelf();
        // Starts at 5 so that it does not repeat site0 and site1, added above.
        app.store().add(Fixture::websites(1, 5), {}, QString(), std::nullopt, false);
        // Shown, at once.
        QCOMPARE(app.shelf()->content().displayedCount(), before + 3);
    }

    void everySettingsChangeEndsWithASave()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        // The bytes as the launch left them, read in a function of its own so that the file is
        // closed again before the next save.
        const QByteArray before = [&] {
            QFile file(f.dataFile());
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        f.clock.advance(60);
        app.preferences().setRecentSize(12);
        // Forces the pending save out, so that the file can be read without waiting.
        app.store().flush();
        QFile file(f.dataFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        QVERIFY(after != before);
        // Matches the text of the file exactly, including the space before the colon, so a change
        // in how the JSON is laid out breaks this line too.
        QVERIFY(after.contains("\"recentSize\" : 12"));
    }

    void menuKeysFollowThePreferences()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        QAction *show = app.mainMenu()->item(u"File"_s, u"Show Dodazev"_s);
        QCOMPARE(show->shortcut(), QKeySequence(u"Ctrl+/"_s));
        QCOMPARE(show->toolTip(), u"Ctrl+/"_s);
        app.preferences().setShowShortcut(KeyboardShortcut{15, 2304, u"⌥⌘R"_s});
        // In the menu ⌘ becomes Ctrl and ⌥ becomes Alt, so ⌥⌘R reads Ctrl+Alt+R. The item is
        // already up to date when the setter returns.
        QCOMPARE(show->shortcut(), QKeySequence(u"Ctrl+Alt+R"_s));
        // A bare key from another computer's settings takes no key from typing here either.
        app.preferences().setShowShortcut(KeyboardShortcut{49, 0, u"Space"_s});
        QVERIFY(show->shortcut().isEmpty());
        app.preferences().setShowShortcut(KeyboardShortcut::disabled());
        QVERIFY(show->shortcut().isEmpty());
        // No tooltip of its own: Qt answers the item's text.
        QCOMPARE(show->toolTip(), withoutMnemonic(show->text()));
        // Identifier 1 is the show shortcut: disabling it must release the global key as well as
        // clear the menu item.
        QVERIFY(!f.hotKeys.registered.contains(1));
    }

    // Flattens the menu bar into one list, with a colon after each menu title, and compares it in
    // order. On the way it checks that every title and item has a mnemonic and that no letter is
    // used twice: titles among themselves, items within their own menu.
    void menusOfALinuxProgram()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        QStringList shown;
        QSet<QChar> menuLetters;
        for (const QMenu *menu : app.mainMenu()->menus()) {
            shown << withoutMnemonic(menu->title()) + u":"_s;
            // Alt and a letter open each menu, and pick each item of it.
            const qsizetype at = menu->title().indexOf(u'&');
            QVERIFY2(at >= 0, qPrintable(menu->title()));
            QVERIFY(!menuLetters.contains(menu->title()[at + 1].toLower()));
            menuLetters.insert(menu->title()[at + 1].toLower());
            QSet<QChar> itemLetters;
            for (const QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                shown << withoutMnemonic(action->text());
                // The letter after the ampersand is the mnemonic; a text like “Setti&ngs…” gives
                // mark 5 and the letter n. Letters are compared in lower case, since Alt+N and
                // Alt+n are the same key press.
                const qsizetype mark = action->text().indexOf(u'&');
                QVERIFY2(mark >= 0, qPrintable(action->text()));
                QVERIFY2(!itemLetters.contains(action->text()[mark + 1].toLower()),
                         qPrintable(action->text()));
                itemLetters.insert(action->text()[mark + 1].toLower());
            }
        }
        // No Hide or Window menu, which belong to another desktop.
        QCOMPARE(shown, (QStringList{u"File:"_s, u"Show Dodazev"_s, u"Add Vantle…"_s,
                                     u"Paste Vantle from Clipboard"_s, u"Import Bookmarks…"_s,
                                     u"Export Bookmarks…"_s, u"Close Window"_s, u"Quit Dodazev"_s,
                                     u"Edit:"_s, u"Undo"_s, u"Redo"_s, u"Cut"_s, u"Copy"_s,
                                     u"Paste"_s, u"Select All"_s, u"Settings…"_s, u"Help:"_s,
                                     u"Dodazev Help"_s, u"About Dodazev"_s}));

        // About tells which Dodazev this is and under what terms.
        app.mainMenu()->item(u"Help"_s, u"About Dodazev"_s)->trigger();
        // The box is not handed out by the application, so it is looked for among the top-level
        // widgets; the loop keeps the first one it finds.
        AboutBox *about = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            about = about ? about : qobject_cast<AboutBox *>(window);
        QVERIFY(about);
        // The width checked below means something only after the window has been laid out and
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QCOMPARE(about->windowTitle(), u"About Dodazev"_s);
        // Exactly three numbers: “1.2.3” passes, “1.2” or “1.2.3-beta” does not.
        QVERIFY(
            QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_s).match(AboutBox::version()).hasMatch());
        QCOMPARE(about->findChild<QLabel *>(u"version"_s)->text(),
                 u"Version "_s + AboutBox::version());
        QVERIFY(about->findChild<QLabel *>(u"licence"_s)->text().contains(u"Copyright"_s));
        QVERIFY(about->width() >= about->fontMetrics().horizontalAdvance(about->windowTitle()) * 2);
    }

    void contestedShortcuts()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        const KeyboardShortcut f5{96, 256, u"⌘F5"_s};
        // Position 0 asks for no key, 1 takes ⌘F5, 2 wants the same key and comes too late, 3 and
        // 4 want keys the program itself uses, and 5 has ⌘F to itself.
        f.addWithShortcuts({KeyboardShortcut::disabled(), f5, f5, KeyboardShortcut::help(),
                            KeyboardShortcut::showDefault(), KeyboardShortcut{3, 256, u"⌘F"_s}});
        const QList<Vantle> &items = app.store().items();
        // Library positions 0..5: 100 + n for the ones that got their keys.
        QCOMPARE(app.vantleHotKeyIDs(), (QList<quint32>{101, 105}));
        // Position 0 is not in the set: a Vantle without a shortcut has nothing that could be
        // unavailable.
        QCOMPARE(f.companions.unavailable, (QSet<QUuid>{items[2].id, items[3].id, items[4].id}));
        QCOMPARE(app.unavailableShortcuts(), f.companions.unavailable);

        // A key taken by another program is unavailable too.
        f.hotKeys.refuse(3, 256);
        // The fake's refusal is not announced to the application, so the binding is asked for
        // again by hand. Key 3 with modifiers 256 is the ⌘F of position 5, which now loses its
        // identifier 105.
        app.registerVantleShortcuts();
        QCOMPARE(app.vantleHotKeyIDs(), QList<quint32>{101});
        QVERIFY(f.companions.unavailable.contains(items[5].id));

        // The registered key opens its Vantle and keeps the shelf up.
        f.hotKeys.press(GlobalHotKeyRegistry::signature, 101);
        // Identifier 101 is position 1, and that Vantle is “Site 101” because addWithShortcuts()
        // numbers from 100.
        QTRY_COMPARE(f.workspace.requests, QStringList{u"open https://site101.example"_s});
    }

    void shortcutsWithoutCtrlAltOrSuperAreNotBoundAndToldOnce()
    {
        Fixture f;
        // Synced settings from another computer: bare Space shows, bare A captures.
        f.defaults.setBytes(u"showShortcutData"_s,
                            R"({"keyCode":49,"label":"Space","modifiers":0})");
        // Both values are in the store before launch() builds the application, so the very first
        // registration meets them.
        f.defaults.setBytes(u"favoriteShortcutData"_s,
                            R"({"keyCode":0,"label":"A","modifiers":0})");
        AppDelegate &app = f.launch();
        QVERIFY(!f.hotKeys.registered.contains(GlobalHotKeyRegistry::showShelfId));
        QVERIFY(!f.hotKeys.registered.contains(GlobalHotKeyRegistry::favoriteId));
        // Shortcuts are judged one by one: the two bare keys are left out while the add shortcut
        // is still bound.
        QVERIFY(f.hotKeys.registered.contains(GlobalHotKeyRegistry::addId));
        // Both ignored shortcuts share one notification; a single one, as further down, gets a
        // title in the singular.
        QCOMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted[0].title, u"Shortcuts Ignored"_s);
        QVERIFY2(f.notifier.posted[0].body.startsWith(
                     u"Space (Show Dodazev)\nA (Favorite to Dodazev)\n"_s),
                 qPrintable(f.notifier.posted[0].body));

        // A Vantle from the data file with bare Return; one with bare F6 is bound.
        f.addWithShortcuts({KeyboardShortcut{36, 0, u"↩"_s}, KeyboardShortcut{97, 0, u"F6"_s}});
        const QList<Vantle> &items = app.store().items();
        // Position 0, bare Return, is skipped; position 1, bare F6, gets 101. A skipped Vantle
        // still counts in the numbering.
        QCOMPARE(app.vantleHotKeyIDs(), QList<quint32>{101});
        QCOMPARE(f.companions.unavailable, QSet<QUuid>{items[0].id});
        QCOMPARE(f.notifier.posted.size(), 2);
        QCOMPARE(f.notifier.posted[1].title, u"Shortcut Ignored"_s);
        QVERIFY(f.notifier.posted[1].body.startsWith(u"Return (“Site 100”)\n"_s));

        // Told once: binding again, or another change, tells nothing new.
        app.registerVantleShortcuts();
        // 0x900 is 2304, the modifiers that ⌥⌘R has in menuKeysFollowThePreferences(), so this
        // shortcut is a valid one and gives no reason for a notice of its own.
        app.preferences().setAddShortcut(KeyboardShortcut{2, 0x900, u"⌥⌘D"_s});
        QCOMPARE(f.notifier.posted.size(), 2);
        // The record stays in the library as it was.
        QCOMPARE(app.store().items()[0].shortcut, (KeyboardShortcut{36, 0, u"↩"_s}));
    }

    void manyIgnoredShortcutsAreToldInOneShortList()
    {
        Fixture f;
        VantleLibrary library;
        for (quint32 key = 0; key < 8; ++key)
            library.items << Vantle{.name = u"Letter %1"_s.arg(key),
                                    .target = u"https://letter%1.example"_s.arg(key),
                                    .kind = VantleKind::Web,
                                    .shortcut = KeyboardShortcut{key, 0, u"K%1"_s.arg(key)}};
        // Written before launch(), so that all eight shortcuts are met in the first registration
        // and not one after the other.
        LibraryFiles::write(f.dataFile(), library);
        AppDelegate &app = f.launch();
        QCOMPARE(app.unavailableShortcuts().size(), 8);
        QCOMPARE(f.notifier.posted.size(), 1);
        const QStringList lines = f.notifier.posted[0].body.split(u'\n');
        // Eight ignored shortcuts make seven lines: five names, “and 3 more”, and a closing line.
        // The limit is on the text alone; all eight count as unavailable.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], u"K0 (“Letter 0”)"_s);
        QCOMPARE(lines[5], u"and 3 more"_s);
    }

    void conflictCopiesMergedAtLaunchAreTold()
    {
        Fixture f;
        const Vantle here{
            .name = u"Here"_s, .target = u"https://here.example"_s, .kind = VantleKind::Web};
        const Vantle there{
            .name = u"There"_s, .target = u"https://there.example"_s, .kind = VantleKind::Web};
        LibraryFiles::write(f.dataFile(), VantleLibrary{.items = {here}});
        const QString copy =
            f.dir.filePath(u"data/Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s);
        // The copy holds the very same “Here”, id included, and one Vantle more. The merge must
        // therefore end with two items, not three.
        LibraryFiles::write(copy, VantleLibrary{.items = {here, there}});
        AppDelegate &app = f.launch();
        QCOMPARE(app.store().items().size(), 2);
        QTRY_COMPARE(f.notifier.posted.size(), 1);
        QCOMPARE(f.notifier.posted[0].title, u"Conflict Copy Merged"_s);
        // The notice names the copy and the folder it was moved to, so the user can still find the
        // file.
        QCOMPARE(f.notifier.posted[0].body,
                 u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json\nMerged into the library and "
                 u"moved to “%1”."_s.arg(f.dir.filePath(u"data/Merged conflicts"_s)));
    }

    // The first three columns are input: how many candidates arrive, whether they are to be added
    // without the editor, and the button the fake dialog presses (0 batch editor, 1 auto-create
    // all, 2 cancel). The last three are the outcome.
    void incoming_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("quick");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("editors");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("asked");
        // Ten is the largest number that goes to the editor unasked. Rows that expect no question
        // answer with 2, cancel, so a question shown by mistake would also spoil the other
        // results.
        QTest::newRow("ten open the editor") << 10 << false << 2 << 1 << 0 << false;
        QTest::newRow("eleven ask: batch editor") << 11 << false << 0 << 1 << 0 << true;
        QTest::newRow("eleven ask: auto-create all") << 11 << false << 1 << 0 << 11 << true;
        QTest::newRow("eleven ask: cancel") << 11 << false << 2 << 0 << 0 << true;
        QTest::newRow("none open an empty editor") << 0 << false << 2 << 1 << 0 << false;
        QTest::newRow("quick adds at once") << 3 << true << 2 << 0 << 3 << false;
        QTest::newRow("quick with nothing: empty editor") << 0 << true << 2 << 1 << 0 << false;
    }
    void incoming()
    {
        QFETCH(int, count);
        QFETCH(bool, quick);
        QFETCH(int, answer);
        QFETCH(int, editors);
        QFETCH(int, added);
        QFETCH(bool, asked);
        Fixture f;
        AppDelegate &app = f.launch();
        f.dialogs.answer = answer;
        app.incoming().handle(Fixture::websites(count), quick);
        QCOMPARE(f.companions.editors.size(), editors);
        // Guards first(), which must not be called on an empty list. In the rows that open an
        // editor nothing is added, so it has to hold all `count` candidates.
        if (editors)
            QCOMPARE(f.companions.editors.first().size(), added ? 0 : count);
        QCOMPARE(app.store().items().size(), added);
        QCOMPARE(f.companions.notified, added);
        QCOMPARE(f.dialogs.shown,
                 asked ? QStringList{u"Add %1 Vantles?"_s.arg(count)} : QStringList{});
    }

    void quickAddWithADuplicateOpensTheEditor()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        // This is site2, which is also the last of the three candidates below. One duplicate is
        // enough to send all three to the editor, and none of them is added.
        app.store().add(Fixture::websites(1, 2), {}, QString(), std::nullopt, false);
        app.incoming().handle(Fixture::websites(3), true);
        QCOMPARE(f.companions.editors.size(), 1);
        QCOMPARE(f.companions.editors.first().size(), 3);
        QCOMPARE(app.store().items().size(), 1);
    }

    void openedFilesBecomeCandidates()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        const QString file = f.dir.filePath(u"notes.txt"_s);
        // Creates an empty file on disk; the temporary QFile closes it at the end of the
        // statement.
        QFile(file).open(QIODevice::WriteOnly);
        // Three addresses go in and two Vantles come out: the empty QUrl is dropped without
        // stopping the others.
        app.incoming().openURLs({QUrl::fromLocalFile(file), QUrl(u"https://qt.io"_s), QUrl()},
                                true);
        QCOMPARE(app.store().items().size(), 2);
        QCOMPARE(app.store().items()[0].kind, VantleKind::File);
    }

    void pasteFromTheClipboard()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        QGuiApplication::clipboard()->setText(u"   "_s);
        app.incoming().paste();
        // Blank text counts as nothing to paste: a beep, and no editor.
        QCOMPARE(f.dialogs.beeps, 1);
        QVERIFY(f.companions.editors.isEmpty());
        QGuiApplication::clipboard()->setText(u"https://qt.io\nann@example.com"_s);
        app.incoming().paste();
        QCOMPARE(f.dialogs.beeps, 1);
        QCOMPARE(f.companions.editors.size(), 1);
        // One candidate for each line of the text, both in the same editor.
        QCOMPARE(f.companions.editors.first().size(), 2);
    }

    // Where the clipboard is seen only with the keyboard, a paste asked
    // while another program has it waits for the shelf to take it, reads
    // the clipboard then, once; a second ask meanwhile is the same paste.
    void pasteWaitsForTheKeyboard()
    {
        Fixture f;
        f.windows.followsKeyboard = true;
        AppDelegate &app = f.launch();
        QGuiApplication::clipboard()->setText(u"https://qt.io"_s);
        // A precondition: if a window of this program had the keyboard, paste() would read the
        // clipboard at once and the waiting would not be tested.
        QVERIFY(!QGuiApplication::focusWindow());
        app.incoming().paste();
        app.incoming().paste();
        QVERIFY(f.companions.editors.isEmpty());
        QVERIFY(app.shelf()->isShown());
        // One editor for two requests. The wait is for the shelf to become the focus window.
        QTRY_COMPARE(f.companions.editors.size(), 1);
        QCOMPARE(f.companions.editors.first().first().target, u"https://qt.io"_s);
        QCOMPARE(f.dialogs.beeps, 0);
        // Asked with the keyboard here: at once.
        app.incoming().paste();
        QCOMPARE(f.companions.editors.size(), 2);
    }

    // A desktop that lets no program hold keys: the settings say how to bind
    // them there, and the program says so once on this computer.
    void aDesktopThatHoldsNoKeys()
    {
        // Sway sets this variable for the programs it starts; without it the expected text does
        // not depend on the desktop the tests run under.
        qunsetenv("SWAYSOCK");
        Fixture f;
        UnavailableHotKeySystem none;
        // Built by hand because make() always passes the fixture's own hot key system. Declared
        // after the fixture and `none`, it is also destroyed before them.
        AppDelegate app(f.platform(none),
                        AppDelegate::Options{f.dir.filePath(u"data"_s), std::chrono::hours(1)});
        app.finishLaunching();
        ProgramNotices notices(f.notifier);
        {
            // The block ends the first object before `again` is made, as a restart of the program
            // would, so the second cannot know from the first one's own state that the user has
            // been told.
            DesktopShortcuts shortcuts(app, f.dialogs, f.defaults, none, u"/usr/bin/dodazev"_s);
            QVERIFY(app.settings()->shortcuts().routeDescription()->text().startsWith(
                u"This desktop holds no keys for programs."_s));
            shortcuts.tellOnce(notices);
        }
        QCOMPARE(f.notifier.posted.size(), 1);
        QVERIFY(f.notifier.posted.first().body.contains(u"dodazev --action toggle"_s));
        DesktopShortcuts again(app, f.dialogs, f.defaults, none, u"/usr/bin/dodazev"_s);
        again.tellOnce(notices);
        QCOMPARE(f.notifier.posted.size(), 1);
    }

    void browserCapture()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        app.incoming().captureBrowserTab();
        // No capture is set yet, so the companions report a failure, and its reason is put after
        // the colon.
        QCOMPARE(f.dialogs.errors,
                 QStringList{u"Couldn’t capture this browser tab: No browser is in front."_s});
        f.companions.capture = Fixture::websites(1).first();
        app.incoming().captureBrowserTab();
        // One in total: the failed attempt before it opened no editor.
        QCOMPARE(f.companions.editors.size(), 1);
    }

    void launchAtLogin()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        // The caller owns the menu that quickMenu() returns.
        std::unique_ptr<QMenu> menu(app.quickMenu());
        QAction *item = launchAtLoginItem(*menu);
        QVERIFY(item);
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(f.login.isEnabled());
        // Uses a fresh menu, since the check mark has to come from the actual login state and not
        // from the click on the old item.
        menu.reset(app.quickMenu());
        QVERIFY(launchAtLoginItem(*menu)->isChecked());
        f.login.refusal = u"The autostart folder is read-only."_s;
        app.toggleLaunchAtLogin();
        QCOMPARE(f.dialogs.errors.size(), 1);
        // The toggle tried to switch it off and was refused, so it is still on and the user has
        // seen one error.
        QVERIFY(f.login.isEnabled());
    }

    void editAndIconFromTheShelfReachTheirWindows()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        const Vantle added =
            app.store().add(Fixture::websites(1), {}, QString(), std::nullopt, false).first();
        app.shelf()->contextMenu().run(added.id, VantleMenu::Action::Edit);
        app.shelf()->contextMenu().run(added.id, VantleMenu::Action::ChangeIcon);
        QCOMPARE(f.companions.edited, QList<QUuid>{added.id});
        QCOMPARE(f.companions.iconChosen, QList<QUuid>{added.id});
    }

    void dropsOfThreeFiles_data()
    {
        QTest::addColumn<bool>("alt");
        QTest::newRow("the editor in batch mode") << false;
        QTest::newRow("Alt: added at once") << true;
    }

    void dropsOfThreeFiles()
    {
        QFETCH(bool, alt);
        Fixture f;
        // Must come before launch(), which otherwise puts the recording companions in place of the
        // editor.
        f.realEditor = true;
        AppDelegate &app = f.launch();
        QByteArray uris;
        for (const QString &name : {u"a.txt"_s, u"b.txt"_s, u"c.txt"_s}) {
            QFile(f.dir.filePath(name)).open(QIODevice::WriteOnly);
            // In the text/uri-list format each address ends with a carriage return and a line
            // feed.
            uris += QUrl::fromLocalFile(f.dir.filePath(name)).toEncoded() + "\r\n";
        }
        QMimeData mime;
        mime.setData(u"text/uri-list"_s, uris);
        const Qt::KeyboardModifiers modifiers = alt ? Qt::AltModifier : Qt::NoModifier;
        QWidget *root = app.shelf()->root();
        // The events are sent straight to the shelf's root in the order of a real drag, entering
        // first and then dropping, both with the same data and modifiers.
        QDragEnterEvent enter({10, 10}, Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(root, &enter);
        QDropEvent drop({10, 10}, Qt::CopyAction, &mime, Qt::LeftButton, modifiers);
        QApplication::sendEvent(root, &drop);
        // With Alt the files are in the library as soon as the drop has been handled, so nothing
        // is waited for.
        if (alt) {
            QCOMPARE(app.store().items().size(), 3);
            return;
        }
        AddEditorController *editor = nullptr;
        // The editor comes up and gets the focus through the event loop. The condition is tried
        // again until the active window is an editor, and leaves it in `editor`.
        QTRY_VERIFY((editor = QApplication::activeWindow() ? qobject_cast<AddEditorController *>(
                                                                 QApplication::activeWindow())
                                                           : nullptr));
        QCOMPARE(editor->batchList()->text().split(u'\n').size(), 3);
        QCOMPARE(editor->saveButton()->text(), u"Auto-create 3 Vantles"_s);
        // Opening the batch editor stores nothing yet.
        QVERIFY(app.store().items().isEmpty());
        editor->close();
    }

    void quickMenu()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        std::unique_ptr<QMenu> menu(app.quickMenu());
        QStringList titles;
        for (QAction *action : menu->actions())
            titles << (action->isSeparator() ? u"-"_s : action->text());
        // Compared with the ampersands, so the mnemonics are fixed here too. Separators count as
        // positions, which is why Settings is number 4 below.
        QCOMPARE(titles, (QStringList{u"&Show Dodazev"_s, u"&Add Vantle…"_s,
                                      u"&Paste Vantle from Clipboard"_s, u"-"_s, u"Setti&ngs…"_s,
                                      u"Dodazev &Help"_s, u"Start at &Login"_s, u"-"_s,
                                      u"&Quit Dodazev"_s}));
        QCOMPARE(menu->actions()[0]->shortcut(), QKeySequence(u"Ctrl+/"_s));
        QCOMPARE(menu->actions()[2]->shortcut(), QKeySequence(u"Ctrl+Alt+Meta+V"_s));
        // The menu writes the keys as Settings and Help do.
        QCOMPARE(menu->actions()[2]->shortcut().toString(QKeySequence::NativeText),
                 app.preferences().pasteShortcut().linuxLabel());
        // Spelled out as well, so that the label and the menu cannot be wrong in the same way
        // unnoticed. The key Qt calls Meta is shown to the user as Super.
        QCOMPARE(menu->actions()[2]->shortcut().toString(QKeySequence::NativeText),
                 u"Super+Ctrl+Alt+V"_s);
        QVERIFY(menu->actions()[4]->shortcut().isEmpty());
        menu->actions()[0]->trigger();
        QVERIFY(app.shelf()->isShown());
    }

    void trayIconFollowsTheSetting()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        QVERIFY(app.trayIcon());
        QVERIFY(!app.trayIcon()->icon().isNull());
        app.preferences().setShowMenuBarIcon(false);
        QVERIFY(!app.trayIcon());
        // Changed while there is no icon. Hiding made TrayIcon::update() forget both the icon and
        // what it had drawn, so showing it again makes a new one and draws it with the current
        // choice.
        app.preferences().setMenuIcon(MenuIconChoice::Dot);
        app.preferences().setShowMenuBarIcon(true);
        QVERIFY(app.trayIcon());
        QVERIFY(!app.trayIcon()->icon().isNull());
    }

    void taskbarEntryFollowsShowDockIcon()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        QWidget *shelf = app.shelf()->window();
        QCOMPARE(shelf->windowType(), Qt::Window);
        app.preferences().setShowDockIcon(false);
        QCOMPARE(shelf->windowType(), Qt::Tool);
        app.toggleShelf();
        // What the window system was told when the shelf was shown, next to the window type that
        // Qt itself holds.
        QCOMPARE(f.windows.inTaskbar, false);
        app.preferences().setShowDockIcon(true);
        QCOMPARE(shelf->windowType(), Qt::Window);
        // The window type is part of the window flags, so switching it must carry the frameless
        // hint over.
        QVERIFY(shelf->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void helpKey()
    {
        Fixture f;
        AppDelegate &app = f.launch();
        app.toggleShelf();
        // Until the window is active there may be no focus widget to send the key to.
        QVERIFY(QTest::qWaitForWindowActive(app.shelf()->window()));
        QWidget *field = QApplication::focusWidget();
        // Shift is given too, because on many keyboards the question mark is typed with it.
        QTest::keyClick(field, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.companions.helpOver, QList<QWidget *>{app.shelf()->window()});
        ShortcutRecordingState::setActive(true);
        QTest::keyClick(field, Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier);
        // Reset before the comparison: the state is shared by the whole process, and a failing
        // QCOMPARE leaves the function at once, which would keep recording active for whatever
        // runs next.
        ShortcutRecordingState::setActive(false);
        QCOMPARE(f.companions.helpOver.size(), 1);
    }
};

// Widgets need the QApplication that this macro creates. The generated code is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestAppDelegate)
#include "tst_appdelegate.moc"
