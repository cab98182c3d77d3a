/*
 * Checks the store on real files: loading, merging, saving, switching to another data file, and
 * what the user is told when a file cannot be read or written. Each test builds a Fixture, calls
 * start() and then compares the store's items, the JSON on disk, the count of change notifications
 * and the fake dialogs. Saves are done when the call returns, so files are read back at once;
 * error dialogs and the poll timer need the event loop and are waited for. The clock moves only
 * when a test advances it, which allows exact comparisons of times.
 */
#include "core/json/jsoncodec.h"
#include "core/store/dodazevtore.h"
#include "core/store/preferences.h"
#include "fakes/fakeclock.h"
#include "fakes/fakedialogs.h"
#include "fakes/fakeloginitems.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One store with in-memory preferences, a fixed clock, real bookmarks and real
// files in a temporary folder.
struct Fixture {
    QTemporaryDir dir;
    MemoryDefaultsStore defaults;
    FakeLoginItems login;
    // Built from defaults and login, so it has to be declared after them: members are initialized
    // in the order of their declaration.
    Preferences preferences{defaults, login};
    InodeBookmarks bookmarks;
    FakeDialogs dialogs;
    FakeClock clock;
    // Declared after everything its Services name, so that it is destroyed before them. Null until
    // start(), which lets a test write files first.
    std::unique_ptr<DodazeVtore> store;
    int changes = 0;

    QString folder() const { return dir.filePath(u"data/Morvane/Dodazev"_s); }
    QString defaultFile() const { return folder() + u"/Dodazev.json"_s; }

    void start()
    {
        // The first load, and on a first launch the first write, happens inside this constructor.
        // The timer set to 50 ms fires only while an event loop runs, so no poll comes between two
        // plain checks.
        store = std::make_unique<DodazeVtore>(
            DodazeVtore::Services{preferences, bookmarks, dialogs, clock},
            DodazeVtore::Options{folder(), std::chrono::milliseconds(50)});
        // Like the application, connect after the start: the first load's
        // notification reaches nobody.
        store->changed = [this] {
            ++changes;
        };
    }

    // Tells a damaged file from a missing one: version -1 means that the content could not be
    // decoded, a default library that the file could not be opened.
    static VantleLibrary readFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        JsonCodec codec;
        auto library = codec.decodeLibrary(file.readAll());
        return library ? std::move(library).value() : VantleLibrary{.version = -1};
    }
    VantleLibrary fileLibrary() const { return readFile(defaultFile()); }

    // Writes a library the way another computer would.
    static void writeFile(const QString &path, const VantleLibrary &library)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        JsonCodec codec;
        QFile file(path);
        // QVERIFY in a helper returns from the helper only: the test is marked as failed, but the
        // caller runs on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(codec.encodeLibrary(library)->toByteArray());
    }
};

// The name is whatever follows the last slash of the target. A target without a slash, such as the
// mailto one, is its own name, and one that ends in a slash gets an empty name.
VantleCandidate candidate(const QString &target, VantleKind kind = VantleKind::Web)
{
    return VantleCandidate{target, target.section(u'/', -1), kind, std::nullopt};
}

Vantle vantle(const QString &name, const QDateTime &modified)
{
    return Vantle{.name = name,
                  .target = u"https://example.com/"_s + name,
                  .kind = VantleKind::Web,
                  .createdAt = modified,
                  .modifiedAt = modified};
}

QStringList names(const QList<Vantle> &items)
{
    QStringList result;
    for (const Vantle &v : items)
        result << v.name;
    // Plain sorting goes by character code, so capitals come before small letters: Theirs stands
    // before mine.example.
    result.sort();
    return result;
}

} // namespace

class TestDodazeVtore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchWritesAnEmptyLibrary();
    void startMergesWithoutApplyingSettings();
    void pollMergesChangesMadeElsewhere();
    void deletedFileIsWrittenAgainAtTheNextSave();
    void unreadableFileIsKeptBeforeItIsReplaced();
    void unreadableFileIsLeftAloneUntilASave();
    void addNumbersAndNormalizes_data();
    void addNumbersAndNormalizes();
    void operationsSaveOnceAndNotifyOnce();
    void operationsOnMissingIdsDoNothing();
    void duplicateFindsTheExactTarget();
    void resolvedURL();
    void useExistingAppliesSettings();
    void useExistingFailureChangesNothing();
    void chooseAndSaveAsThroughPanels();
    void useDefaultWhenAlreadyOnIt();
    void useDefaultCancelKeepsTheChosenFile();
    void removedBookmarkedFileFallsBackToDefault();
    void saveWhileApplyingSettingsDoesNothing();
    void writeFailureIsShownAndKeepsTheChange();
    void unreadableFileThatCannotBeCopiedIsNotReplaced();
};

// The data folder does not exist yet either, so the store has to make it along with the file. The
// library written has settings although it has no items.
void TestDodazeVtore::firstLaunchWritesAnEmptyLibrary()
{
    Fixture f;
    f.start();
    QVERIFY(QFile::exists(f.defaultFile()));
    QCOMPARE(f.changes, 0);
    const VantleLibrary file = f.fileLibrary();
    QCOMPARE(file.version, 1);
    QVERIFY(file.items.isEmpty());
    QVERIFY(file.settings.has_value());
    QCOMPARE(file.savedAt, f.clock.now());
    // No temporary files are left beside it.
    QCOMPARE(QDir(f.folder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"Dodazev.json"_s});

    // A load that finds no file writes one and notifies once.
    QVERIFY(QDir(f.folder()).removeRecursively());
    // The counter is connected by now, so the notification that was missed during start() can be
    // counted here.
    f.store->load();
    QVERIFY(QFile::exists(f.defaultFile()));
    QCOMPARE(f.changes, 1);
}

// Items of a file found at start are taken over, its settings are not: the file says Dark, the
// preferences stay at System and nothing is put into the defaults. In
// useExistingAppliesSettings(), where the file is chosen, the settings are applied.
void TestDodazeVtore::startMergesWithoutApplyingSettings()
{
    Fixture f;
    VantleLibrary existing{.items = {vantle(u"Shared"_s, f.clock.now())}, .savedAt = f.clock.now()};
    existing.settings = f.preferences.syncedSettings();
    existing.settings->appearance = u"Dark"_s;
    Fixture::writeFile(f.defaultFile(), existing);
    f.start();
    QCOMPARE(names(f.store->items()), QStringList{u"Shared"_s});
    QCOMPARE(f.changes, 0);
    QCOMPARE(f.preferences.appearance(), AppearanceChoice::System);
    QVERIFY(f.defaults.values().isEmpty());
}

void TestDodazeVtore::pollMergesChangesMadeElsewhere()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://mine.example"_s)}, {}, {}, std::nullopt, false);
    const int afterAdd = f.changes;
    // After our own save, a poll reads nothing.
    f.store->poll();
    // The store has to know the state of the file it wrote itself, or each save of its own would
    // look like a change made elsewhere.
    QCOMPARE(f.changes, afterAdd);

    // Another computer adds an item and writes the whole file.
    VantleLibrary theirs = f.fileLibrary();
    f.clock.advance(60);
    theirs.items.append(vantle(u"Theirs"_s, f.clock.now()));
    Fixture::writeFile(f.defaultFile(), theirs);
    QTRY_COMPARE(f.changes, afterAdd + 1); // the 50 ms poll timer
    QCOMPARE(names(f.store->items()), (QStringList{u"Theirs"_s, u"mine.example"_s}));

    // Touching the file without changing it merges again.
    QFile file(f.defaultFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Five seconds ahead, so that the time differs from that of the last write even where time
    // stamps are coarse. The content is the same, so it is the new time that makes the poll read
    // the file again.
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5),
                             QFileDevice::FileModificationTime));
    file.close();
    QTRY_COMPARE(f.changes, afterAdd + 2);
}

void TestDodazeVtore::deletedFileIsWrittenAgainAtTheNextSave()
{
    Fixture f;
    f.start();
    QVERIFY(QFile::remove(f.defaultFile()));
    // A missing file is not taken for an emptied library or for a change: the poll notifies
    // nobody, and the file comes back with the next save.
    f.store->poll();
    QCOMPARE(f.changes, 0);
    f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false);
    QCOMPARE(f.fileLibrary().items.size(), 1);
}

// The damaged file stays in place until a save has to write over it. That save first copies it
// aside, because its bytes may be all that is left of the user's data, and then tells the user the
// name of the copy.
void TestDodazeVtore::unreadableFileIsKeptBeforeItIsReplaced()
{
    Fixture f;
    const QByteArray damaged = "{\"version\": 1, \"items\": [ {\"name\": \"half a libr";
    QDir().mkpath(f.folder());
    QFile file(f.defaultFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();

    f.start();
    QCOMPARE(f.changes, 0);
    QCOMPARE(Fixture::readFile(f.defaultFile()).version, -1); // untouched at start

    f.store->add({candidate(u"https://new.example"_s)}, {}, {}, std::nullopt, false);
    const QStringList copies = QDir(f.folder()).entryList({u"Dodazev.unreadable-*.json"_s});
    QCOMPARE(copies.size(), 1);
    QFile copy(QDir(f.folder()).filePath(copies.first()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    // Compared byte for byte, as this text cannot be decoded and written out again.
    QCOMPARE(copy.readAll(), damaged);
    QCOMPARE(f.fileLibrary().items.size(), 1);
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().contains(copies.first()));

    // The file is readable again: later saves keep no further copies.
    f.store->add({candidate(u"https://second.example"_s)}, {}, {}, std::nullopt, false);
    QCOMPARE(QDir(f.folder()).entryList({u"Dodazev.unreadable-*.json"_s}).size(), 1);
    // Gives a second alert the chance to appear, so that the count below means something.
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.errors.size(), 1);
}

// Loading and polling only read: they leave neither a copy nor an alert behind, however often they
// meet the damaged file.
void TestDodazeVtore::unreadableFileIsLeftAloneUntilASave()
{
    Fixture f;
    QDir().mkpath(f.folder());
    QFile file(f.defaultFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    f.start();
    f.store->poll();
    f.store->poll();
    QCOMPARE(QDir(f.folder()).entryList(QDir::Files), QStringList{u"Dodazev.json"_s});
    QCoreApplication::processEvents();
    QVERIFY(f.dialogs.errors.isEmpty());
}

void TestDodazeVtore::addNumbersAndNormalizes_data()
{
    QTest::addColumn<QList<qint64>>("existingOrders");
    QTest::addColumn<QList<qint64>>("expected");
    // Numbers continue from the largest order, not from the last item or the number of items:
    // among 3, 7 and 1 the largest is 7, so three additions get 8, 9 and 10.
    QTest::newRow("after the largest") << QList<qint64>{3, 7, 1} << QList<qint64>{8, 9, 10};
    QTest::newRow("empty library") << QList<qint64>{} << QList<qint64>{0, 1, 2};
}

void TestDodazeVtore::addNumbersAndNormalizes()
{
    QFETCH(QList<qint64>, existingOrders);
    QFETCH(QList<qint64>, expected);
    Fixture f;
    VantleLibrary existing{.savedAt = f.clock.now()};
    for (qint64 order : existingOrders) {
        Vantle v = vantle(u"old %1"_s.arg(order), f.clock.now());
        v.manualOrder = order;
        existing.items.append(v);
    }
    Fixture::writeFile(f.defaultFile(), existing);
    f.start();
    // One call adds a web page, a folder and a mail address with the same tags, notes, application
    // and terminal flag, so the loop can show what applies to all of them and what depends on the
    // kind.
    const QList<Vantle> added = f.store->add(
        {candidate(u"https://a.example"_s), candidate(u"/home/ann/Projects"_s, VantleKind::Folder),
         candidate(u"mailto:b@example.com"_s, VantleKind::Email)},
        {u" Work/ "_s, u"/Work"_s, u"beta"_s, u"a10"_s, u"a9"_s, u""_s}, u" notes kept as typed "_s,
        u"/usr/share/applications/firefox.desktop"_s, true);
    QList<qint64> orders;
    for (const Vantle &v : added) {
        orders << v.manualOrder;
        // Six tags go in and four come out. " Work/ " and "/Work" lose their spaces and slashes
        // and become one, the empty tag is dropped, and sorting ignores case and reads digits as
        // numbers, which puts a9 before a10 and beta before Work.
        QCOMPARE(v.tags, (QStringList{u"a9"_s, u"a10"_s, u"beta"_s, u"Work"_s}));
        QCOMPARE(v.notes, u" notes kept as typed "_s);
        QCOMPARE(v.createdAt, f.clock.now());
        QCOMPARE(v.openWithAppPath,
                 std::optional<QString>(u"/usr/share/applications/firefox.desktop"_s));
        // The flag was passed as true for all three, but only the folder keeps it.
        QCOMPARE(v.openFolderInTerminal, v.kind == VantleKind::Folder);
        QCOMPARE(v.favorite, std::nullopt);
    }
    // Also fails when add() returns nothing, a case in which the loop above would have checked
    // nothing.
    QCOMPARE(orders, expected);
    QCOMPARE(f.fileLibrary().items.size(), existingOrders.size() + 3);
}

// Each operation notifies once, so the count goes 1 for the add, 2 for the update, 4 after two
// opens, 5 for the replacement and 6 for the deletion. Reading the results from the file shows
// that each operation has saved by the time it returns.
void TestDodazeVtore::operationsSaveOnceAndNotifyOnce()
{
    Fixture f;
    f.start();
    const Vantle added =
        f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false).first();
    QCOMPARE(f.changes, 1);

    f.clock.advance(10);
    Vantle edited = added;
    edited.name = u"Renamed"_s;
    edited.tags = {u"x"_s, u" x "_s};
    // The edited value still has its old modification time. The store sets the new one itself and
    // cleans up the tags, so "x" and " x " end up as one.
    f.store->update(edited);
    QCOMPARE(f.changes, 2);
    QCOMPARE(f.fileLibrary().items.first().name, u"Renamed"_s);
    QCOMPARE(f.store->items().first().tags, QStringList{u"x"_s});
    QCOMPARE(f.store->items().first().modifiedAt, f.clock.now());

    f.clock.advance(10);
    f.store->recordOpen(added.id);
    f.clock.advance(10);
    f.store->recordOpen(added.id);
    QCOMPARE(f.changes, 4);
    const Vantle opened = f.fileLibrary().items.first();
    QCOMPARE(opened.openCount, 2);
    QCOMPARE(opened.lastOpenedAt, std::optional<QDateTime>(f.clock.now()));
    // Opening an item counts as modifying it, so this time moves along with lastOpenedAt.
    QCOMPARE(opened.modifiedAt, f.clock.now());

    // The replacement is kept under this computer's device ID and the shared target stays as it
    // was, since the local path means nothing on another computer.
    f.store->setLocalReplacement(QUrl::fromLocalFile(u"/srv/here"_s), added.id);
    QCOMPARE(f.changes, 5);
    QCOMPARE(f.fileLibrary().items.first().perMacTargets,
             (QMap<QString, QString>{{f.preferences.deviceID(), u"/srv/here"_s}}));
    QCOMPARE(f.fileLibrary().items.first().target, added.target);

    f.clock.advance(10);
    f.store->deleteVantle(added.id);
    QCOMPARE(f.changes, 6);
    const VantleLibrary file = f.fileLibrary();
    QVERIFY(file.items.isEmpty());
    // The item is gone, but its id stays with the time of the deletion, so that a file that still
    // has the item does not have to bring it back.
    QCOMPARE(file.deleted.value(added.id), f.clock.now());
}

// An unknown id must leave no trace: no notification, no write, which would change the file's
// time, and no deletion record for an item that was not there.
void TestDodazeVtore::operationsOnMissingIdsDoNothing()
{
    Fixture f;
    f.start();
    const QDateTime written = QFileInfo(f.defaultFile()).lastModified();
    const Vantle stranger = vantle(u"Stranger"_s, f.clock.now());
    f.store->update(stranger);
    f.store->deleteVantle(stranger.id);
    f.store->recordOpen(stranger.id);
    f.store->setLocalReplacement(QUrl::fromLocalFile(u"/x"_s), stranger.id);
    QCOMPARE(f.changes, 0);
    QCOMPARE(QFileInfo(f.defaultFile()).lastModified(), written);
    QVERIFY(f.fileLibrary().deleted.isEmpty());
}

// Targets are compared as plain text, so a missing slash at the end or a capital letter in the
// host makes a different target.
void TestDodazeVtore::duplicateFindsTheExactTarget()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://a.example/"_s)}, {}, {}, std::nullopt, false);
    QVERIFY(f.store->duplicate(candidate(u"https://a.example/"_s)).has_value());
    QVERIFY(!f.store->duplicate(candidate(u"https://a.example"_s)).has_value());
    QVERIFY(!f.store->duplicate(candidate(u"https://A.example/"_s)).has_value());
}

// The replacement for this computer comes first, then the bookmark, then the target path, and the
// result is nullopt when none of them leads to something that exists. The items are passed in
// directly and not added to the store.
void TestDodazeVtore::resolvedURL()
{
    Fixture f;
    f.start();
    const QString target = f.dir.filePath(u"target"_s);
    const QString replacement = f.dir.filePath(u"replacement"_s);
    const QString moved = f.dir.filePath(u"moved"_s);
    QVERIFY(QDir().mkpath(target));
    QVERIFY(QDir().mkpath(replacement));

    Vantle folder{.name = u"F"_s, .target = target, .kind = VantleKind::Folder};
    folder.perMacTargets.insert(f.preferences.deviceID(), replacement);
    QCOMPARE(f.store->resolvedURL(folder), std::optional<QUrl>(QUrl::fromLocalFile(replacement)));

    // Replacement gone: the bookmark, which follows the moved folder.
    QVERIFY(QDir().rmdir(replacement));
    folder.bookmarkData = f.bookmarks.create(target);
    QVERIFY(QDir().rename(target, moved));
    QVERIFY(QDir().mkpath(moved + u"/inner"_s));
    // With the folder renamed, neither the bookmark nor the target path leads anywhere.
    QCOMPARE(f.store->resolvedURL(folder),
             std::nullopt); // our bookmarks find items at their path only
    QVERIFY(QDir().rename(moved, target));
    QCOMPARE(f.store->resolvedURL(folder), std::optional<QUrl>(QUrl::fromLocalFile(target)));
    // With no bookmark at all, the path by itself is enough as long as something is there.
    folder.bookmarkData = std::nullopt;
    QCOMPARE(f.store->resolvedURL(folder), std::optional<QUrl>(QUrl::fromLocalFile(target)));

    const Vantle web{
        .name = u"W"_s, .target = u"https://example.com/a b"_s, .kind = VantleKind::Web};
    // A web target is only turned into a URL, with its space encoded as %20; there is no check
    // that it exists, unlike for the file below.
    QCOMPARE(f.store->resolvedURL(web)->toString(QUrl::FullyEncoded),
             u"https://example.com/a%20b"_s);
    const Vantle missing{
        .name = u"M"_s, .target = f.dir.filePath(u"nothing"_s), .kind = VantleKind::File};
    QCOMPARE(f.store->resolvedURL(missing), std::nullopt);
}

// A file the user chooses brings its settings along, unlike one found at start, so the visual
// style becomes Obsidian. The new path, items and settings are announced together by a single
// notification.
void TestDodazeVtore::useExistingAppliesSettings()
{
    Fixture f;
    f.start();
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    VantleLibrary shared{.items = {vantle(u"Shared"_s, f.clock.now())}, .savedAt = f.clock.now()};
    shared.settings = f.preferences.syncedSettings();
    shared.settings->visualStyle = u"Obsidian"_s;
    Fixture::writeFile(chosen, shared);

    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    QCOMPARE(f.store->dataPath(), chosen);
    QCOMPARE(names(f.store->items()), QStringList{u"Shared"_s});
    QCOMPARE(f.preferences.visualStyle(), VisualStyle::Obsidian);
    QCOMPARE(f.changes, 1);
    // Further saves go to the chosen file.
    f.store->add({candidate(u"https://x.example"_s)}, {}, {}, std::nullopt, false);
    QCOMPARE(Fixture::readFile(chosen).items.size(), 2);
}

// The text is valid JSON but no complete library. It has to be decoded before anything is
// switched, so that a failure leaves the bookmark, the path and the items as they were. The
// returned text is the error; nullopt means success.
void TestDodazeVtore::useExistingFailureChangesNothing()
{
    Fixture f;
    f.start();
    const QString broken = f.dir.filePath(u"broken.json"_s);
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"version\": 1}");
    file.close();
    const auto error = f.store->useExistingDataFile(broken);
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(u"is missing"_s), qPrintable(*error));
    QCOMPARE(f.preferences.dataFileBookmark(), std::nullopt);
    QCOMPARE(f.store->dataPath(), f.defaultFile());
    QCOMPARE(f.changes, 0);
}

// The fake panels answer with saveFile and existingFile, where nullopt means cancelled. The
// completion runs only after a switch that worked: the count is 1 after saving and stays there
// after the failed and the cancelled choice.
void TestDodazeVtore::chooseAndSaveAsThroughPanels()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://mine.example"_s)}, {}, {}, std::nullopt, false);
    int completions = 0;

    f.dialogs.saveFile = f.dir.filePath(u"elsewhere/Copy.json"_s);
    QDir().mkpath(f.dir.filePath(u"elsewhere"_s));
    f.store->saveDataFileAs([&] { ++completions; });
    QCOMPARE(completions, 1);
    QCOMPARE(f.store->dataPath(), *f.dialogs.saveFile);
    QCOMPARE(Fixture::readFile(*f.dialogs.saveFile).items.size(), 1);

    f.dialogs.existingFile = f.dir.filePath(u"none.json"_s);
    f.store->chooseDataFile([&] { ++completions; });
    QCOMPARE(completions, 1);
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().startsWith(u"Could not use that data file: "_s));
    QCOMPARE(f.dialogs.shown,
             (QStringList{u"Save Current Dodazev Data As"_s, u"Use Existing Dodazev Data File"_s}));

    f.dialogs.existingFile = std::nullopt; // cancelled
    f.store->chooseDataFile([&] { ++completions; });
    QCOMPARE(completions, 1);
}

void TestDodazeVtore::useDefaultWhenAlreadyOnIt()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://mine.example"_s)}, {}, {}, std::nullopt, false);
    // This changes the preferences but not yet the file. Asking for the default file while already
    // on it must write the present state and not read the older settings back, so Cleaner ends up
    // in both places.
    f.preferences.setVisualStyle(VisualStyle::Cleaner);
    int completions = 0;
    f.store->useDefaultDataFile([&] { ++completions; });
    QCOMPARE(completions, 1);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.fileLibrary().items.size(), 1);
    QCOMPARE(f.fileLibrary().settings->visualStyle, u"Cleaner"_s);
    QCOMPARE(f.preferences.visualStyle(), VisualStyle::Cleaner);
}

// start() has already written a default file, so going back to it raises a question. Unlike in
// chooseDataFile(), the completion also runs after a cancel: 1 after the first answer, 2 after the
// second.
void TestDodazeVtore::useDefaultCancelKeepsTheChosenFile()
{
    Fixture f;
    f.start();
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    Fixture::writeFile(chosen, VantleLibrary{.items = {vantle(u"Shared"_s, f.clock.now())}});
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);

    int completions = 0;
    f.dialogs.answer = 2;
    f.store->useDefaultDataFile([&] { ++completions; });
    QCOMPARE(f.dialogs.shown, QStringList{u"A local Dodazev file already exists"_s});
    QCOMPARE(completions, 1);
    QCOMPARE(f.store->dataPath(), chosen);

    f.dialogs.answer = 1; // use the existing local file
    f.store->useDefaultDataFile([&] { ++completions; });
    QCOMPARE(f.store->dataPath(), f.defaultFile());
    // The local file takes the place of the loaded library and is not merged with it, so Shared is
    // gone from the items.
    QVERIFY(f.store->items().isEmpty());
    QCOMPARE(completions, 2);
}

void TestDodazeVtore::removedBookmarkedFileFallsBackToDefault()
{
    Fixture f;
    f.start();
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    Fixture::writeFile(chosen, VantleLibrary{});
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    QVERIFY(QFile::remove(chosen));
    // The fallback shows at once, without a load or a poll in between, so dataPath() has to look
    // whether the chosen file is still there.
    QCOMPARE(f.store->dataPath(), f.defaultFile());
    QVERIFY(f.preferences.dataFileBookmark().has_value()); // kept and tried again later
}

void TestDodazeVtore::saveWhileApplyingSettingsDoesNothing()
{
    Fixture f;
    f.start();
    int savesDuringApply = 0;
    // The application re-applies preferences on every change and that ends in
    // a save; while the store applies a file's settings that save must not write.
    f.preferences.changed = [&] {
        const QDateTime before = QFileInfo(f.store->dataPath()).lastModified();
        // The chosen file's savedAt is the clock's present time. Without this step, a library that
        // was merely loaded would look as if it had just been saved.
        f.clock.advance(1);
        f.store->save();
        // Two signs of a save are checked, since a file's time stamp may stay the same when two
        // writes fall close together.
        if (QFileInfo(f.store->dataPath()).lastModified() != before ||
            f.store->library().savedAt == f.clock.now())
            ++savesDuringApply;
    };
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    VantleLibrary shared{.savedAt = f.clock.now()};
    shared.settings = f.preferences.syncedSettings();
    Fixture::writeFile(chosen, shared);
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    QCOMPARE(savesDuringApply, 0);
}

void TestDodazeVtore::writeFailureIsShownAndKeepsTheChange()
{
    Fixture f;
    f.start();
    // The data folder's place is taken by a file: the folder cannot be made.
    QVERIFY(QDir(f.folder()).removeRecursively());
    QFile blocker(f.folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.store->add({candidate(u"https://kept.example"_s)}, {}, {}, std::nullopt, false);
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().startsWith(u"Could not save Dodazev: The folder"_s),
             qPrintable(f.dialogs.errors.first()));
    // The item stays in memory although nothing reached the disk. A save writes the whole library,
    // so the next one that works brings both items into the file.
    QCOMPARE(f.store->items().size(), 1);

    // Once the folder can be made, the next save writes the kept change.
    QVERIFY(QFile::remove(f.folder()));
    f.store->add({candidate(u"https://second.example"_s)}, {}, {}, std::nullopt, false);
    QCOMPARE(f.fileLibrary().items.size(), 2);
}

// Unreadable data is replaced only after it has been copied aside. Here the copy fails too, so the
// save gives up and says so, and the inner folder shows that nothing was cleared away to make
// room.
void TestDodazeVtore::unreadableFileThatCannotBeCopiedIsNotReplaced()
{
    Fixture f;
    f.start();
    // A folder where the data file should be cannot be read, nor copied aside.
    QVERIFY(QFile::remove(f.defaultFile()));
    QVERIFY(QDir().mkpath(f.defaultFile() + u"/inside"_s));
    f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false);
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(u"was not replaced"_s),
             qPrintable(f.dialogs.errors.first()));
    QVERIFY(QFileInfo(f.defaultFile() + u"/inside"_s).isDir());
}

// Runs with a QCoreApplication and no GUI, which is enough for the poll timer and the posted
// alerts. The moc file has to be included below because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestDodazeVtore)
#include "tst_dodazevtore.moc"
