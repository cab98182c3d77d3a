/*
 * Runs a LibraryStore on test services and real files in a temporary folder, and checks the
 * library in memory, the data file, the notifications and the errors shown. An operation changes
 * memory at once while its file work may still be under way, so tests flush the store before they
 * look at the file, and let the event loop run before they count errors. Another computer or
 * program is played by writing to the files directly. What the first load should find has to be in
 * place before start().
 */
#include "core/json/jsoncodec.h"
#include "core/store/libraryfile.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "fakes/storefixture.h"
#include "store/libraryfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// One store over the test services, started when a test has prepared its files.
struct Fixture : StoreServicesFixture {
    // Empty until start(), so fileLibrary(), which flushes it, must not be called earlier. As a
    // member of the derived struct it is destroyed before the services in the base that it works
    // with.
    std::unique_ptr<LibraryStore> store;
    // Counts notifications since the first start(). A test that starts a second store keeps the
    // old count.
    int changes = 0;

    QString folder() const { return dir.filePath(u"data/Morvane/Dodazev"_s); }
    QString defaultFile() const { return folder() + u"/Dodazev.json"_s; }

    void start()
    {
        // 50 ms is the poll interval, short enough for QTRY_COMPARE to see a poll within its
        // default wait of five seconds.
        store = std::make_unique<LibraryStore>(
            services(), LibraryStore::Options{folder(), std::chrono::milliseconds(50)});
        // Like the application, connect after the start: the first load's
        // notification reaches nobody.
        QObject::connect(store.get(), &LibraryStore::changed, [this] { ++changes; });
    }

    // A file that cannot be read comes back with version -1, which the tests of damaged files rely
    // on.
    static VantleLibrary readFile(const QString &path) { return LibraryFiles::read(path); }
    // The data file once the store's file work so far has reached it.
    VantleLibrary fileLibrary() const
    {
        store->flush();
        return readFile(defaultFile());
    }

    // Writes a library the way another computer would.
    static void writeFile(const QString &path, const VantleLibrary &library)
    {
        // Missing folders are made on the way: several tests write to a sync folder that nothing
        // has made before.
        LibraryFiles::write(path, library);
    }

    // Puts `bytes` in the data file, as a damaged copy or another program would.
    bool writeDataBytes(const QByteArray &bytes) const
    {
        // mkpath() also succeeds when the folder exists, so this works before start() as well as
        // beside a running store.
        QDir().mkpath(folder());
        QFile file(defaultFile());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    }

    // A file takes the place of the data folder: the folder cannot be made.
    bool blockFolder() const
    {
        QFile blocker(folder());
        // The folder has to go first, since a file cannot be made under a name that is taken. The
        // data file goes with it. Tests lift the block by removing the file at folder().
        return QDir(folder()).removeRecursively() && blocker.open(QIODevice::WriteOnly);
    }

    // The copies of an unreadable data file kept beside it.
    QStringList unreadableCopies() const
    {
        return QDir(folder()).entryList({u"Dodazev.unreadable-*.json"_s});
    }
};

// A library cut off in the middle.
const QByteArray damagedLibrary = "{\"version\": 1, \"items\": [ {\"name\": \"half a libr";

VantleCandidate candidate(const QString &target, VantleKind kind = VantleKind::Web)
{
    return VantleCandidate{target, target.section(u'/', -1), kind, std::nullopt};
}

// No id is given, so Vantle's default applies. Those ids differ: addNumbersAndNormalizes() puts
// three of these in one file and finds all three again after a merge by id.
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
    // Sorting makes the comparison independent of the store's order. Capitals come before small
    // letters, so "Theirs" stands before "mine.example" in expected lists.
    result.sort();
    return result;
}

} // namespace

// Each test makes its own Fixture or temporary folder, so no file, clock or dialog carries over to
// another test or to the next row of the same one.
class TestLibraryStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchWritesAnEmptyLibrary();
    void startMergesWithoutApplyingSettings();
    void pollMergesChangesMadeElsewhere();
    void changeToAFutureDatedVantleWinsOverItsOldCopy_data();
    void changeToAFutureDatedVantleWinsOverItsOldCopy();
    void deletedFileIsWrittenAgainAtTheNextSave();
    void unreadableFileIsKeptBeforeItIsReplaced();
    void unreadableFileIsLeftAloneUntilAUserChange_data();
    void unreadableFileIsLeftAloneUntilAUserChange();
    void byteOrderMarkIsSkipped();
    void symlinkedDataFileIsReplacedAtItsTarget_data();
    void symlinkedDataFileIsReplacedAtItsTarget();
    void fileNotOursIsNotReplaced_data();
    void fileNotOursIsNotReplaced();
    void replacedFileKeepsItsPermissions();
    void staleTemporaryFilesAreRemovedAtStart();
    void notARegularFileNeitherBlocksNorIsReplaced_data();
    void notARegularFileNeitherBlocksNorIsReplaced();
    void countersSaturate();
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
    void useDefaultWhenAlreadyOnItLosesNothingOfTheFile_data();
    void useDefaultWhenAlreadyOnItLosesNothingOfTheFile();
    void useDefaultCancelKeepsTheChosenFile();
    void removedBookmarkedFileFallsBackToDefault();
    void saveWhileApplyingSettingsDoesNothing();
    void writeFailureIsShownAndKeepsTheChange();
    void changeThatCouldNotBeSavedIsTriedAgainAtTheEnd();
    void valueThatCannotBeWrittenKeepsTheFile();
    void changesMadeWhileTheFileIsWorkedOnAreKept_data();
    void changesMadeWhileTheFileIsWorkedOnAreKept();
    void savesAskedForDuringASaveAreCoalesced();
    void closingFinishesThePendingSave();
    void onlyTheFileAWritePutThereIsTakenForOurs_data();
    void onlyTheFileAWritePutThereIsTakenForOurs();
};

void TestLibraryStore::firstLaunchWritesAnEmptyLibrary()
{
    Fixture f;
    f.start();
    QVERIFY(QFile::exists(f.defaultFile()));
    QCOMPARE(f.changes, 0);
    const VantleLibrary file = f.fileLibrary();
    QCOMPARE(file.version, 1);
    QVERIFY(file.items.isEmpty());
    QVERIFY(file.settings.has_value());
    // The test clock stands still until a test advances it, so times taken from it can be compared
    // for equality.
    QCOMPARE(file.savedAt, f.clock.now());
    // No temporary files are left beside it.
    QCOMPARE(LibraryFiles::folderFiles(f.folder()), QStringList{u"Dodazev.json"_s});

    // A load that finds no file writes one and notifies once.
    QVERIFY(QDir(f.folder()).removeRecursively());
    f.store->load();
    f.store->flush();
    QVERIFY(QFile::exists(f.defaultFile()));
    QCOMPARE(f.changes, 1);
}

void TestLibraryStore::startMergesWithoutApplyingSettings()
{
    Fixture f;
    VantleLibrary existing{.items = {vantle(u"Shared"_s, f.clock.now())}, .savedAt = f.clock.now()};
    existing.settings = f.preferences.syncedSettings();
    existing.settings->appearance = u"Dark"_s;
    Fixture::writeFile(f.defaultFile(), existing);
    f.start();
    QCOMPARE(names(f.store->items()), QStringList{u"Shared"_s});
    QCOMPARE(f.changes, 0);
    // The file says Dark, yet the preference stays at System and no default is written: the load
    // at start takes over the items alone. useExistingAppliesSettings() shows the case where a
    // file's settings are applied.
    QCOMPARE(f.preferences.appearance(), AppearanceChoice::System);
    QVERIFY(f.defaults.values().isEmpty());
}

void TestLibraryStore::pollMergesChangesMadeElsewhere()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://mine.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // Taken after the flush, so that whatever the save itself notifies is already in the count.
    const int afterAdd = f.changes;
    // After our own save, a poll reads nothing.
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.changes, afterAdd);

    // Another computer adds an item and writes the whole file.
    VantleLibrary theirs = f.fileLibrary();
    f.clock.advance(60);
    theirs.items.append(vantle(u"Theirs"_s, f.clock.now()));
    // theirs.savedAt still has its old value, so the change has to be noticed from the file on
    // disk and not from the time stored in it.
    Fixture::writeFile(f.defaultFile(), theirs);
    QTRY_COMPARE(f.changes, afterAdd + 1); // the 50 ms poll timer
    QCOMPARE(names(f.store->items()), (QStringList{u"Theirs"_s, u"mine.example"_s}));
    // Merged once: later polls of the unchanged file read nothing.
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.changes, afterAdd + 1);

    // Touching the file without changing it merges again.
    QFile file(f.defaultFile());
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Five seconds ahead differs from the time of the write above even where the file system keeps
    // coarse times. The system clock is used because file times come from the system, not from the
    // test clock.
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5),
                             QFileDevice::FileModificationTime));
    file.close();
    QTRY_COMPARE(f.changes, afterAdd + 2);
}

void TestLibraryStore::changeToAFutureDatedVantleWinsOverItsOldCopy_data()
{
    // Each word picks a branch in the test below. "locate" has no condition of its own and lands
    // in the final else, so a new row needs its own branch before that.
    QTest::addColumn<QString>("change");
    QTest::newRow("deleted here") << u"delete"_s;
    QTest::newRow("renamed here") << u"rename"_s;
    QTest::newRow("opened here") << u"open"_s;
    QTest::newRow("located on this computer") << u"locate"_s;
    QTest::newRow("a setting changed here") << u"setting"_s;
}

void TestLibraryStore::changeToAFutureDatedVantleWinsOverItsOldCopy()
{
    QFETCH(QString, change);
    Fixture f;
    f.start();
    // Another computer, its clock in 2099, wrote a Vantle.
    VantleLibrary theirs = f.fileLibrary();
    // Under the rule that the later time wins, a change stamped with the plain time of this
    // computer would lose to the 2099 copy. The fraction matters as well: a time cut to whole
    // seconds, 00:00:00, would be older than 00:00:00.250 and lose again.
    const QDateTime future =
        QDateTime::fromString(u"2099-01-01T00:00:00.250Z"_s, Qt::ISODateWithMs);
    theirs.items.append(vantle(u"Theirs"_s, future));
    if (change == u"setting"_s) {
        // Settings follow the savedAt of the whole library, so this row needs the file itself
        // dated to 2099 and not just the item.
        theirs.savedAt = future;
        theirs.settings = f.preferences.syncedSettings();
        theirs.settings->presentation = u"List"_s;
    }
    Fixture::writeFile(f.defaultFile(), theirs);
    // Nothing asks for a load here: the poll timer has to bring the item in, and the branches
    // below need it.
    QTRY_COMPARE(f.store->items().size(), 1);
    const QUuid id = f.store->items().first().id;

    if (change == u"delete"_s) {
        f.store->deleteVantles({id});
    } else if (change == u"rename"_s) {
        Vantle renamed = f.store->items().first();
        renamed.name = u"Mine"_s;
        f.store->update(renamed);
    } else if (change == u"open"_s) {
        f.store->recordOpen(id);
    } else if (change == u"setting"_s) {
        // Grid here against List in the other file makes it visible whose settings were kept at
        // the end.
        f.preferences.setPresentation(PresentationMode::Grid);
        f.store->save();
    } else {
        f.store->setLocalReplacement(QUrl::fromLocalFile(u"/srv/mine"_s), id);
    }
    // The state right after the change, already in the file, against which the result is compared
    // once the old copy has come back.
    const VantleLibrary changed = f.fileLibrary();

    // The same computer writes its old state again (its settings come back
    // in a conflict copy): the change made here stays, in the library and in
    // the file it writes next.
    Fixture::writeFile(change == u"setting"_s
                           ? f.folder() + u"/Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s
                           : f.defaultFile(),
                       theirs);
    f.store->poll();
    f.store->flush();
    // Writes the library as it is after the merge, so that an old copy that had won in memory
    // would show up in the file too.
    f.store->save();
    const VantleLibrary merged = f.fileLibrary();
    QCOMPARE(merged.items, changed.items);
    // Checks both directions: the deletion has to leave a record, and the other changes must not.
    QCOMPARE(merged.deleted.contains(id), change == u"delete"_s);
    QCOMPARE(f.store->items().size(), changed.items.size());
    if (!changed.items.isEmpty())
        QCOMPARE(f.store->items().first().name, changed.items.first().name);
    QCOMPARE(merged.settings->presentation, changed.settings->presentation);
    if (change == u"setting"_s)
        QCOMPARE(f.preferences.presentation(), PresentationMode::Grid);
}

void TestLibraryStore::deletedFileIsWrittenAgainAtTheNextSave()
{
    Fixture f;
    f.start();
    QVERIFY(QFile::remove(f.defaultFile()));
    f.store->poll();
    f.store->flush();
    // A file that has gone is no change to the library, so the poll notifies nobody and leaves the
    // writing to the next save.
    QCOMPARE(f.changes, 0);
    f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QCOMPARE(f.fileLibrary().items.size(), 1);
}

void TestLibraryStore::unreadableFileIsKeptBeforeItIsReplaced()
{
    Fixture f;
    QVERIFY(f.writeDataBytes(damagedLibrary));

    f.start();
    QCOMPARE(f.changes, 0);
    QCOMPARE(Fixture::readFile(f.defaultFile()).version, -1); // untouched at start

    f.store->add({candidate(u"https://new.example"_s)}, {}, {}, std::nullopt, false);

    // The save begun by add() does two things in order: it keeps the damaged bytes under a new
    // name, then writes the library in their place. The other order would lose them.
    f.store->flush();
    const QStringList copies = f.unreadableCopies();
    QCOMPARE(copies.size(), 1);
    QCOMPARE(LibraryFiles::bytes(QDir(f.folder()).filePath(copies.first())), damagedLibrary);
    QCOMPARE(f.fileLibrary().items.size(), 1);
    // The error may arrive through the event loop after flush() has returned, hence the comparison
    // that waits.
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().contains(copies.first()));

    // The file is readable again: later saves keep no further copies.
    f.store->add({candidate(u"https://second.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QCOMPARE(f.unreadableCopies().size(), 1);
    // Lets an error that is still queued arrive. Without this the count would read 1 even if a
    // second one were on its way.
    QCoreApplication::processEvents();
    QCOMPARE(f.dialogs.errors.size(), 1);

    // Damaged again within the same second: the second copy gets a name of its own.
    QVERIFY(f.writeDataBytes(damagedLibrary));
    f.store->add({candidate(u"https://third.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // chopped(5) takes off ".json", so a first copy "Dodazev.unreadable-X.json" leads to
    // "Dodazev.unreadable-X-2.json" for the second.
    const QString second = copies.first().chopped(5) + u"-2.json"_s;
    const QStringList both = f.unreadableCopies();
    QCOMPARE(both.size(), 2);
    QVERIFY2(both.contains(copies.first()) && both.contains(second), qPrintable(both.join(u' ')));
}

void TestLibraryStore::unreadableFileIsLeftAloneUntilAUserChange_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("not JSON") << "not json"_ba;
    QTest::newRow("truncated copy") << "{\"version\": 1, \"items\": [ {\"name\": \"half"_ba;
    // No bytes at all has to count as unreadable, not as an empty library or a missing file.
    // Otherwise one of the saves below would write over a file that a sync tool is still filling.
    QTest::newRow("emptied by a sync tool mid-write") << QByteArray();
}

void TestLibraryStore::unreadableFileIsLeftAloneUntilAUserChange()
{
    QFETCH(QByteArray, content);
    Fixture f;
    QVERIFY(f.writeDataBytes(content));
    QFile file(f.defaultFile());
    f.start();
    // The launch's save, a settings change's save and the poll leave it alone.
    f.store->save();
    f.store->flush();
    // Toggled instead of set to a fixed value, so that it is a real change whatever the default
    // is.
    f.preferences.setShowTags(!f.preferences.showTags());
    f.store->save();
    f.store->flush();
    f.store->poll();
    f.store->flush();
    f.store->poll();
    f.store->flush();
    // The listing includes hidden files, so this also shows that the saves left neither a copy nor
    // a temporary file behind.
    QCOMPARE(LibraryFiles::folderFiles(f.folder()), QStringList{u"Dodazev.json"_s});
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
    file.close();
    QCoreApplication::processEvents();
    QVERIFY(f.dialogs.errors.isEmpty());

    // Once the sync tool has finished writing it, the poll picks it up.
    f.clock.advance(60);
    Fixture::writeFile(f.defaultFile(), VantleLibrary{.items = {vantle(u"Synced"_s, f.clock.now())},
                                                      .savedAt = f.clock.now()});
    f.store->poll();
    f.store->flush();
    QCOMPARE(names(f.store->items()), QStringList{u"Synced"_s});
    // The one notification is for the merge just now: the saves and polls on the unreadable file
    // sent none.
    QCOMPARE(f.changes, 1);
}

void TestLibraryStore::byteOrderMarkIsSkipped()
{
    Fixture f;
    Fixture::writeFile(f.defaultFile(), VantleLibrary{.items = {vantle(u"Marked"_s, f.clock.now())},
                                                      .savedAt = f.clock.now()});
    QFile file(f.defaultFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray json = file.readAll();
    file.close();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // EF BB BF is the UTF-8 byte order mark, which some editors put at the start of a text file.
    file.write("\xEF\xBB\xBF" + json);
    file.close();
    f.start();
    QCOMPARE(names(f.store->items()), QStringList{u"Marked"_s});
    f.store->add({candidate(u"https://second.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // Had the mark made the file unreadable, the add above would have kept a copy of it before
    // writing.
    QCOMPARE(QDir(f.folder()).entryList({u"*unreadable*"_s}, QDir::Files), QStringList());
    QCOMPARE(f.fileLibrary().items.size(), 2);
}

void TestLibraryStore::symlinkedDataFileIsReplacedAtItsTarget_data()
{
    QTest::addColumn<bool>("linkedFolder");
    QTest::addColumn<bool>("chain"); // a link to a link to the file

    QTest::newRow("link in the data folder") << false << false;
    // The data folder is itself a link: "../.." in the file's link is read
    // from the folder's real place, as the system reads it.
    QTest::newRow("relative link in a linked folder") << true << false;
    QTest::newRow("a chain of links") << false << true;
}

void TestLibraryStore::symlinkedDataFileIsReplacedAtItsTarget()
{
    QFETCH(bool, linkedFolder);
    QFETCH(bool, chain);
    Fixture f;
    // The data file is a link into a synchronised folder.
    const QString base = linkedFolder ? f.dir.filePath(u"elsewhere/x"_s) : f.dir.path();
    // The real file lies outside the data folder in all three rows. Its path is what a save has to
    // reach through the links.
    const QString real = base + u"/sync/real.json"_s;
    Fixture::writeFile(real, VantleLibrary{.items = {vantle(u"Shared"_s, f.clock.now())},
                                           .savedAt = f.clock.now()});
    if (linkedFolder) {
        QVERIFY(QDir().mkpath(base + u"/a/b"_s));
        QVERIFY(QDir().mkpath(QFileInfo(f.folder()).absolutePath()));
        QVERIFY(QFile::link(base + u"/a/b"_s, f.folder()));
        // The data folder is now a link to a/b under base, and from there "../.." leads to base
        // and on to sync/real.json. Counted from the link's own place, data/Morvane/Dodazev, it
        // would lead to data/sync/real.json, where there is no file.
        QVERIFY(QFile::link(u"../../sync/real.json"_s, f.defaultFile()));
    } else if (chain) {
        QVERIFY(QDir().mkpath(f.folder()));
        // The two links are of different kinds: hop.json points to its target relative to its own
        // folder, and the data file points to hop.json by full path. Both have to be followed, and
        // both have to be there afterwards.
        QVERIFY(QFile::link(u"sync/real.json"_s, f.dir.filePath(u"hop.json"_s)));
        QVERIFY(QFile::link(f.dir.filePath(u"hop.json"_s), f.defaultFile()));
    } else {
        QVERIFY(QDir().mkpath(f.folder()));
        // data/Morvane/Dodazev is three levels below the temporary folder, so three steps up reach
        // the sync folder.
        QVERIFY(QFile::link(u"../../../sync/real.json"_s, f.defaultFile()));
    }
    f.start();
    QCOMPARE(names(f.store->items()), QStringList{u"Shared"_s});
    f.store->add({candidate(u"https://new.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // A new file renamed onto the link's own path would take the place of the link, and
    // sync/real.json would stay at one item. The save has to find the final target first and
    // replace that.
    QVERIFY(QFileInfo(f.defaultFile()).isSymLink());
    if (chain)
        QVERIFY(QFileInfo(f.dir.filePath(u"hop.json"_s)).isSymLink());
    QCOMPARE(Fixture::readFile(real).items.size(), 2);
    // No temporary file is left in either folder.
    QCOMPARE(QDir(f.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{u"Dodazev.json"_s});
    QCOMPARE(LibraryFiles::folderFiles(base + u"/sync"_s), QStringList{u"real.json"_s});
}

void TestLibraryStore::fileNotOursIsNotReplaced_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("otherOwner");

    QTest::newRow("read-only") << 0444 << false;
    QTest::newRow("another user's") << 0644 << true;
}

// Renaming a new file over an old one needs write access to the folder, not to the file. Neither a
// read-only mode nor another owner would therefore stop a save by itself, so the store has to look
// at the file and refuse.
void TestLibraryStore::fileNotOursIsNotReplaced()
{
    QFETCH(int, mode);
    QFETCH(bool, otherOwner);
    Fixture f;
    Fixture::writeFile(f.defaultFile(), VantleLibrary{.items = {vantle(u"Theirs"_s, f.clock.now())},
                                                      .savedAt = f.clock.now()});
    const QByteArray path = QFile::encodeName(f.defaultFile());
    // chown() is tried in the row for another user alone. Where the system refuses it, the row is
    // skipped and not failed.
    if (otherOwner && ::chown(path.constData(), 65534, 65534) != 0)
        QSKIP("giving a file to another user needs the superuser");
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    QFile file(f.defaultFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Both modes let everyone read the file, so its bytes can be compared before and after whoever
    // owns it.
    const QByteArray before = file.readAll();
    file.close();

    f.start();
    QCOMPARE(names(f.store->items()), QStringList{u"Theirs"_s}); // still read
    f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    f.store->add({candidate(u"https://b.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // One read from the file and two added here. Neither failed save took anything out of the
    // library.
    QCOMPARE(f.store->items().size(), 3); // kept in memory
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    // Told once, with the path.
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(f.defaultFile()),
             qPrintable(f.dialogs.errors.first()));
    QCoreApplication::processEvents();
    // Two saves were refused, but the same trouble is reported once and not again with each
    // change.
    QCOMPARE(f.dialogs.errors.size(), 1);
}

void TestLibraryStore::replacedFileKeepsItsPermissions()
{
    Fixture f;
    f.start();
    // Changed after the store's own first write, so the next save has to take the mode from the
    // file on disk and not from what it used before.
    QCOMPARE(::chmod(QFile::encodeName(f.defaultFile()).constData(), 0600), 0);
    f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QCOMPARE(f.fileLibrary().items.size(), 1);
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(f.defaultFile()).constData(), &info), 0);
    // st_mode also holds the file type. The mask leaves the permission bits together with the
    // set-id and sticky bits.
    QCOMPARE(int(info.st_mode & 07777), 0600);
}

void TestLibraryStore::staleTemporaryFilesAreRemovedAtStart()
{
    Fixture f;
    QVERIFY(QDir().mkpath(f.folder()));
    const auto make = [&](const QString &name, qint64 ageSeconds) {
        QFile file(QDir(f.folder()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"half\":");
        // The bytes have to be on disk before the time is set. Written later, when the file is
        // closed, they would give it the current time again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
    };
    make(u".Dodazev.json.Ab3xY9"_s, 3600);   // a save killed an hour ago
    make(u".Dodazev.json.Qw7rT2"_s, 10);     // a save under way elsewhere
    make(u".Dodazev.json.backup-1"_s, 3600); // not of our naming
    make(u".Other.json.Ab3xY9"_s, 3600);     // another file's
    f.start();
    // Of the three files that are an hour old, one goes: a dot, the data file's name and a suffix
    // such as Ab3xY9. Another kind of suffix or another file's name keeps a file, and so does an
    // age of ten seconds, since that save may still be running elsewhere.
    QCOMPARE(LibraryFiles::folderFiles(f.folder()),
             (QStringList{u".Dodazev.json.Qw7rT2"_s, u".Dodazev.json.backup-1"_s,
                          u".Other.json.Ab3xY9"_s, u"Dodazev.json"_s}));
}

void TestLibraryStore::notARegularFileNeitherBlocksNorIsReplaced_data()
{
    QTest::addColumn<bool>("fifo");

    QTest::newRow("FIFO") << true;
    QTest::newRow("folder") << false;
}

void TestLibraryStore::notARegularFileNeitherBlocksNorIsReplaced()
{
    QFETCH(bool, fifo);
    Fixture f;
    QVERIFY(QDir().mkpath(f.folder()));
    const QByteArray path = QFile::encodeName(f.defaultFile());
    // The folder gets something inside it because an empty one could be removed with a plain rmdir
    // and then replaced.
    if (fifo)
        QCOMPARE(::mkfifo(path.constData(), 0644), 0);
    else
        QVERIFY(QDir().mkpath(f.defaultFile() + u"/inside"_s));
    // Nobody writes to the FIFO: opening it for reading must not wait for that.
    f.start();
    f.store->poll();
    f.store->flush();
    QVERIFY(f.store->items().isEmpty());
    f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    f.store->add({candidate(u"https://b.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // Both adds lead to a save that is refused, and the reason is shown once.
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().contains(u"is not a regular file"_s),
             qPrintable(f.dialogs.errors.first()));
    struct stat info {};
    // lstat() looks at the entry itself and would not follow a link, so anything else put in its
    // place would show here.
    QCOMPARE(::lstat(path.constData(), &info), 0);
    QVERIFY(fifo ? S_ISFIFO(info.st_mode) : S_ISDIR(info.st_mode));
    // The FIFO or folder itself does not appear in this listing, so an empty list means that no
    // temporary file was left beside it.
    QCOMPARE(LibraryFiles::folderFiles(f.folder()), QStringList());
}

void TestLibraryStore::countersSaturate()
{
    Fixture f;
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    Vantle full = vantle(u"Full"_s, f.clock.now());
    // At the largest value one more step would overflow a signed integer, which C++ leaves
    // undefined. Both counters have to stop here.
    full.openCount = largest;
    full.manualOrder = largest;
    Fixture::writeFile(f.defaultFile(), VantleLibrary{.items = {full}, .savedAt = f.clock.now()});
    f.start();
    f.store->recordOpen(full.id);
    QCOMPARE(f.store->items().constFirst().openCount, largest);
    const QList<Vantle> added =
        f.store->add({candidate(u"https://a.example"_s), candidate(u"https://b.example"_s)}, {}, {},
                     std::nullopt, false);
    // The numbers would go on at largest + 1 and largest + 2. Both stay at the limit, so these
    // items share one order with each other and with the old one.
    QCOMPARE(added.at(0).manualOrder, largest);
    QCOMPARE(added.at(1).manualOrder, largest);
}

void TestLibraryStore::addNumbersAndNormalizes_data()
{
    QTest::addColumn<QList<qint64>>("existingOrders");
    QTest::addColumn<QList<qint64>>("expected");
    // The largest order in the file is 7, so the new ones get 8, 9 and 10. Neither the number of
    // items, 3, nor the last item's order, 1, is what counts.
    QTest::newRow("after the largest") << QList<qint64>{3, 7, 1} << QList<qint64>{8, 9, 10};
    QTest::newRow("empty library") << QList<qint64>{} << QList<qint64>{0, 1, 2};
}

void TestLibraryStore::addNumbersAndNormalizes()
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
    // After the candidates come the tags, the notes, the application to open with and whether a
    // folder opens in a terminal. They apply to all the candidates of one call.
    const QList<Vantle> added = f.store->add(
        {candidate(u"https://a.example"_s), candidate(u"/home/ann/Projects"_s, VantleKind::Folder),
         candidate(u"mailto:b@example.com"_s, VantleKind::Email)},
        {u" Work/ "_s, u"/Work"_s, u"beta"_s, u"a10"_s, u"a9"_s, u""_s}, u" notes kept as typed "_s,
        u"/usr/share/applications/firefox.desktop"_s, true);
    QList<qint64> orders;
    for (const Vantle &v : added) {
        orders << v.manualOrder;
        QCOMPARE(v.tags, (QStringList{u"a9"_s, u"a10"_s, u"beta"_s, u"Work"_s}));
        QCOMPARE(v.notes, u" notes kept as typed "_s);
        QCOMPARE(v.createdAt, f.clock.now());
        QCOMPARE(v.openWithAppPath,
                 std::optional<QString>(u"/usr/share/applications/firefox.desktop"_s));
        // The flag was passed as true for all three, but it is kept for the folder alone.
        QCOMPARE(v.openFolderInTerminal, v.kind == VantleKind::Folder);
        // Left unset, which is not the same as false.
        QCOMPARE(v.favorite, std::nullopt);
    }
    QCOMPARE(orders, expected);
    QCOMPARE(f.fileLibrary().items.size(), existingOrders.size() + 3);
}

void TestLibraryStore::operationsSaveOnceAndNotifyOnce()
{
    Fixture f;
    f.start();
    const Vantle added =
        f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false).first();
    f.store->flush();
    QCOMPARE(f.changes, 1);

    f.clock.advance(10);
    Vantle edited = added;
    edited.name = u"Renamed"_s;
    // Both spellings trim to "x", so update() has to clean up tags the way add() does.
    edited.tags = {u"x"_s, u" x "_s};
    f.store->update(edited);
    QCOMPARE(f.changes, 2);
    QCOMPARE(f.fileLibrary().items.first().name, u"Renamed"_s);
    QCOMPARE(f.store->items().first().tags, QStringList{u"x"_s});
    // `edited` still carried the time from add(): the store sets the time of the change itself.
    QCOMPARE(f.store->items().first().modifiedAt, f.clock.now());

    f.clock.advance(10);
    f.store->recordOpen(added.id);
    f.clock.advance(10);
    f.store->recordOpen(added.id);
    // One for the add, one for the update and one for each open.
    QCOMPARE(f.changes, 4);
    const Vantle opened = f.fileLibrary().items.first();
    QCOMPARE(opened.openCount, 2);
    QCOMPARE(opened.lastOpenedAt, std::optional<QDateTime>(f.clock.now()));
    QCOMPARE(opened.modifiedAt, f.clock.now());

    // The replacement is stored under this device's id and the target stays as it was, so other
    // computers that share the file go on using the target.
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
    // The record with its time stays after the item has gone. A merge needs it to keep an older
    // copy of the item from coming back.
    QCOMPARE(file.deleted.value(added.id), f.clock.now());
}

void TestLibraryStore::operationsOnMissingIdsDoNothing()
{
    Fixture f;
    f.start();
    // start() has written the file by now, so a save caused by one of the calls below would show
    // as a new time.
    const QDateTime written = QFileInfo(f.defaultFile()).lastModified();
    const Vantle stranger = vantle(u"Stranger"_s, f.clock.now());
    f.store->update(stranger);
    f.store->deleteVantle(stranger.id);
    f.store->recordOpen(stranger.id);
    f.store->setLocalReplacement(QUrl::fromLocalFile(u"/x"_s), stranger.id);
    QCOMPARE(f.changes, 0);
    QCOMPARE(QFileInfo(f.defaultFile()).lastModified(), written);
    // Deleting an id the library does not hold must not leave a deletion record either, since that
    // would spread to other computers with the file.
    QVERIFY(f.fileLibrary().deleted.isEmpty());
}

void TestLibraryStore::duplicateFindsTheExactTarget()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://a.example/"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QVERIFY(f.store->duplicate(candidate(u"https://a.example/"_s)).has_value());
    // Targets are compared as plain text. A missing slash at the end or a capital in the host
    // makes a different target, even where a browser would open the same page.
    QVERIFY(!f.store->duplicate(candidate(u"https://a.example"_s)).has_value());
    QVERIFY(!f.store->duplicate(candidate(u"https://A.example/"_s)).has_value());
}

void TestLibraryStore::resolvedURL()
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
    // Both folders exist at this point, so the replacement set for this device has to come before
    // the target.
    QCOMPARE(f.store->resolvedURL(folder), std::optional<QUrl>(QUrl::fromLocalFile(replacement)));

    // Replacement gone: the bookmark, which follows the moved folder.
    QVERIFY(QDir().rmdir(replacement));
    // The bookmark is made while the target still exists. After the move below it leads nowhere,
    // and the target path is empty too, so there is no result.
    folder.bookmarkData = f.bookmarks.create(target);
    QVERIFY(QDir().rename(target, moved));
    QVERIFY(QDir().mkpath(moved + u"/inner"_s));
    QCOMPARE(f.store->resolvedURL(folder),
             std::nullopt); // our bookmarks find items at their path only
    QVERIFY(QDir().rename(moved, target));
    QCOMPARE(f.store->resolvedURL(folder), std::optional<QUrl>(QUrl::fromLocalFile(target)));
    // Without a bookmark the stored path is used directly, and the folder is back in its place by
    // now.
    folder.bookmarkData = std::nullopt;
    QCOMPARE(f.store->resolvedURL(folder), std::optional<QUrl>(QUrl::fromLocalFile(target)));

    const Vantle web{
        .name = u"W"_s, .target = u"https://example.com/a b"_s, .kind = VantleKind::Web};
    // The fully encoded form is asked for because the default text of a QUrl shows an encoded
    // space as a plain one.
    QCOMPARE(f.store->resolvedURL(web)->toString(QUrl::FullyEncoded),
             u"https://example.com/a%20b"_s);
    const Vantle missing{
        .name = u"M"_s, .target = f.dir.filePath(u"nothing"_s), .kind = VantleKind::File};
    // A path where nothing exists gives no URL, not one that leads nowhere.
    QCOMPARE(f.store->resolvedURL(missing), std::nullopt);
}

void TestLibraryStore::useExistingAppliesSettings()
{
    Fixture f;
    f.start();
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    VantleLibrary shared{.items = {vantle(u"Shared"_s, f.clock.now())}, .savedAt = f.clock.now()};
    // Starts from the current settings so that the visual style is the one value that differs.
    shared.settings = f.preferences.syncedSettings();
    shared.settings->visualStyle = u"Obsidian"_s;
    Fixture::writeFile(chosen, shared);

    // No value means success. A failure comes back as the text to show.
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    QCOMPARE(f.store->dataPath(), chosen);
    QCOMPARE(names(f.store->items()), QStringList{u"Shared"_s});
    QCOMPARE(f.preferences.visualStyle(), VisualStyle::Obsidian);
    QCOMPARE(f.changes, 1);
    // Further saves go to the chosen file.
    f.store->add({candidate(u"https://x.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QCOMPARE(Fixture::readFile(chosen).items.size(), 2);
}

void TestLibraryStore::useExistingFailureChangesNothing()
{
    Fixture f;
    f.start();
    const QString broken = f.dir.filePath(u"broken.json"_s);
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // This is valid JSON, so it parses and is refused for its content: the message has to name
    // what is missing.
    file.write("{\"version\": 1}");
    file.close();
    const auto error = f.store->useExistingDataFile(broken);
    QVERIFY(error.has_value());
    QVERIFY2(error->contains(u"is missing"_s), qPrintable(*error));
    // The chosen file is remembered through this bookmark. Had it been set before the file was
    // read, the store would go on pointing to a file it had refused.
    QCOMPARE(f.preferences.dataFileBookmark(), std::nullopt);
    QCOMPARE(f.store->dataPath(), f.defaultFile());
    QCOMPARE(f.changes, 0);
}

void TestLibraryStore::chooseAndSaveAsThroughPanels()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://mine.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    int completions = 0;

    // The fake dialogs give this path as the user's answer to the save panel. existingFile below
    // does the same for the open panel, with no value standing for a cancel.
    f.dialogs.saveFile = f.dir.filePath(u"elsewhere/Copy.json"_s);
    QDir().mkpath(f.dir.filePath(u"elsewhere"_s));
    f.store->saveDataFileAs([&] { ++completions; });
    QCOMPARE(completions, 1);
    QCOMPARE(f.store->dataPath(), *f.dialogs.saveFile);
    // The chosen path now holds the current library, with the item added above, and dataPath() has
    // moved there.
    QCOMPARE(Fixture::readFile(*f.dialogs.saveFile).items.size(), 1);

    f.dialogs.existingFile = f.dir.filePath(u"none.json"_s);
    f.store->chooseDataFile([&] { ++completions; });
    // The callback runs after success alone: neither this missing file nor the cancel further down
    // calls it.
    QCOMPARE(completions, 1);
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY(f.dialogs.errors.first().startsWith(u"Could not use that data file: "_s));
    QCOMPARE(f.dialogs.shown,
             (QStringList{u"Save Current Dodazev Data As"_s, u"Use Existing Dodazev Data File"_s}));

    f.dialogs.existingFile = std::nullopt; // cancelled
    f.store->chooseDataFile([&] { ++completions; });
    QCOMPARE(completions, 1);
}

void TestLibraryStore::useDefaultWhenAlreadyOnIt()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://mine.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // No save is asked for after this. The style can reach the file only if useDefaultDataFile()
    // writes the library, and it would be lost if the file's own settings were applied instead.
    f.preferences.setVisualStyle(VisualStyle::Cleaner);
    int completions = 0;
    f.store->useDefaultDataFile([&] { ++completions; });
    QCOMPARE(completions, 1);
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.fileLibrary().items.size(), 1);
    QCOMPARE(f.fileLibrary().settings->visualStyle, u"Cleaner"_s);
    QCOMPARE(f.preferences.visualStyle(), VisualStyle::Cleaner);
}

void TestLibraryStore::useDefaultWhenAlreadyOnItLosesNothingOfTheFile_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::newRow("another computer's change not merged yet") << u"change"_s;
    QTest::newRow("file damaged by another program") << u"damage"_s;
    QTest::newRow("file made read-only") << u"read-only"_s;
}

void TestLibraryStore::useDefaultWhenAlreadyOnItLosesNothingOfTheFile()
{
    QFETCH(QString, meanwhile);
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://mine.example"_s)}, {}, {}, std::nullopt, false);
    // Done after the store's last look at the file.
    QFile file(f.defaultFile());
    if (meanwhile == u"change") {
        // fileLibrary() flushes first, so the copy already holds mine.example and adds just one
        // item to it.
        VantleLibrary theirs = f.fileLibrary();
        theirs.items.append(vantle(u"Theirs"_s, f.clock.now()));
        Fixture::writeFile(f.defaultFile(), theirs);
    } else if (meanwhile == u"damage") {
        // The add has to be on disk before the damage is done. A save still under way could
        // otherwise meet the damaged file itself, before the call under test.
        f.store->flush();
        QVERIFY(f.writeDataBytes(damagedLibrary));
    } else {
        f.store->flush();
        QVERIFY(file.setPermissions(QFile::ReadOwner));
        // The save for this item is refused, so from here on it exists in memory alone. Loading
        // the file again in place of the library would lose it.
        f.store->add({candidate(u"https://unsaved.example"_s)}, {}, {}, std::nullopt, false);
        f.store->flush();
    }
    const QByteArray before = LibraryFiles::bytes(f.defaultFile());

    f.store->useDefaultDataFile();

    const QStringList copies = f.unreadableCopies();
    if (meanwhile == u"change") {
        QVERIFY(copies.isEmpty());
        const QStringList both{u"Theirs"_s, u"mine.example"_s};
        QCOMPARE(names(f.fileLibrary().items), both);
        QCOMPARE(names(f.store->items()), both);
    } else if (meanwhile == u"damage") {
        QCOMPARE(copies.size(), 1);
        // The same care as with an ordinary save: the damaged bytes are kept beside the file
        // before the library is written over them.
        QCOMPARE(LibraryFiles::bytes(QDir(f.folder()).filePath(copies.first())), damagedLibrary);
        QCOMPARE(names(f.fileLibrary().items), QStringList{u"mine.example"_s});
        QCOMPARE(names(f.store->items()), QStringList{u"mine.example"_s});
        QTRY_COMPARE(f.dialogs.errors.size(), 1);
        QVERIFY(f.dialogs.errors.first().contains(copies.first()));
    } else {
        // Not written, and the change not written yet stays in the library.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(LibraryFiles::bytes(f.defaultFile()), before);
        QCOMPARE(names(f.store->items()), (QStringList{u"mine.example"_s, u"unsaved.example"_s}));
        QTRY_COMPARE(f.dialogs.errors.size(), 1);
    }
}

void TestLibraryStore::useDefaultCancelKeepsTheChosenFile()
{
    Fixture f;
    f.start();
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    Fixture::writeFile(chosen, VantleLibrary{.items = {vantle(u"Shared"_s, f.clock.now())}});
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);

    int completions = 0;
    // `answer` picks a button of the dialog: 2 cancels and 1 takes the existing local file.
    f.dialogs.answer = 2;
    f.store->useDefaultDataFile([&] { ++completions; });
    QCOMPARE(f.dialogs.shown, QStringList{u"A local Dodazev file already exists"_s});
    // A cancel here still runs the callback, unlike a cancel in chooseDataFile().
    QCOMPARE(completions, 1);
    QCOMPARE(f.store->dataPath(), chosen);

    f.dialogs.answer = 1; // use the existing local file
    f.store->useDefaultDataFile([&] { ++completions; });
    QCOMPARE(f.store->dataPath(), f.defaultFile());
    // The local file was written empty at the start and is taken as it is. If it were merged with
    // the current library, Shared would appear here.
    QVERIFY(f.store->items().isEmpty());
    QCOMPARE(completions, 2);

    // With no local file at all, returning to it asks nothing: the current
    // library is written there.
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    // Removed while the store works on the chosen file, so there is nothing left at the default
    // place to ask about.
    QVERIFY(QFile::remove(f.defaultFile()));
    f.dialogs.shown.clear();
    f.store->useDefaultDataFile([&] { ++completions; });
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(completions, 3);
    QCOMPARE(f.store->dataPath(), f.defaultFile());
    QCOMPARE(names(f.fileLibrary().items), QStringList{u"Shared"_s});
}

void TestLibraryStore::removedBookmarkedFileFallsBackToDefault()
{
    Fixture f;
    f.start();
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    Fixture::writeFile(chosen, VantleLibrary{});
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    QVERIFY(QFile::remove(chosen));
    // No load or poll comes between the removal and this call, so dataPath() has to look at the
    // disk each time it is asked.
    QCOMPARE(f.store->dataPath(), f.defaultFile());
    QVERIFY(f.preferences.dataFileBookmark().has_value()); // kept and tried again later
}

void TestLibraryStore::saveWhileApplyingSettingsDoesNothing()
{
    Fixture f;
    f.start();
    int savesDuringApply = 0;
    // The application re-applies preferences on every change and that ends in
    // a save; while the store applies a file's settings that save must not write.
    QObject::connect(&f.preferences, &Preferences::changed, [&] {
        const QDateTime before = QFileInfo(f.store->dataPath()).lastModified();
        // Moving the clock makes a save visible even if it stops short of the file: it would stamp
        // the library with this new time, which the condition below compares.
        f.clock.advance(1);
        f.store->save();
        f.store->flush();
        // Either sign counts as a save: a new time on the file, or the library stamped with the
        // time just set.
        if (QFileInfo(f.store->dataPath()).lastModified() != before ||
            f.store->library().savedAt == f.clock.now())
            ++savesDuringApply;
    });
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    VantleLibrary shared{.savedAt = f.clock.now()};
    shared.settings = f.preferences.syncedSettings();
    Fixture::writeFile(chosen, shared);
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    QCOMPARE(savesDuringApply, 0);
}

void TestLibraryStore::writeFailureIsShownAndKeepsTheChange()
{
    Fixture f;
    f.start();
    // The data file is removed along with the folder, so nothing is left on disk that the failed
    // save could fall back on.
    QVERIFY(f.blockFolder());
    f.store->add({candidate(u"https://kept.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QTRY_COMPARE(f.dialogs.errors.size(), 1);
    QVERIFY2(f.dialogs.errors.first().startsWith(u"Could not save Dodazev: The folder"_s),
             qPrintable(f.dialogs.errors.first()));
    QCOMPARE(f.store->items().size(), 1);

    // Once the folder can be made, the next save writes the kept change.
    QVERIFY(QFile::remove(f.folder()));
    // Each save writes the whole library, so the item from the failed one goes to disk together
    // with this one.
    f.store->add({candidate(u"https://second.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QCOMPARE(f.fileLibrary().items.size(), 2);
}

void TestLibraryStore::changeThatCouldNotBeSavedIsTriedAgainAtTheEnd()
{
    Fixture f;
    f.start();
    QVERIFY(f.blockFolder());
    f.store->add({candidate(u"https://kept.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QVERIFY(!QFile::exists(f.defaultFile()));

    // Writable again, and no further change comes: closing the store saves it.
    QVERIFY(QFile::remove(f.folder()));
    // Destroying the store makes one last attempt if the latest save failed. The file is read
    // directly afterwards, since there is no store left to flush.
    f.store.reset();
    QCOMPARE(names(Fixture::readFile(f.defaultFile()).items), QStringList{u"kept.example"_s});

    // A failed save that a later one made good: closing writes nothing more.
    f.start();
    QVERIFY(f.blockFolder());
    f.store->add({candidate(u"https://second.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    QVERIFY(QFile::remove(f.folder()));
    f.store->add({candidate(u"https://third.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    // The stamp tells one written file from the next. If it is the same after closing, nothing was
    // written in between.
    const auto before = LibraryFile::stamp(f.defaultFile());
    QVERIFY(before);
    f.store.reset();
    QCOMPARE(LibraryFile::stamp(f.defaultFile()), before);

    // A failed save, then another file taken as it is: closing leaves that file alone.
    f.start();
    QVERIFY(f.blockFolder());
    f.store->add({candidate(u"https://fourth.example"_s)}, {}, {}, std::nullopt, false);
    f.store->flush();
    const QString chosen = f.dir.filePath(u"sync/Dodazev.json"_s);
    Fixture::writeFile(chosen, VantleLibrary{.items = {vantle(u"Shared"_s, f.clock.now())}});
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    const auto adopted = LibraryFile::stamp(chosen);
    QVERIFY(adopted);
    // fourth.example belonged to the library that was given up for this file. Trying its failed
    // save again now would write to a file that the user had just chosen to take as it is.
    f.store.reset();
    QCOMPARE(LibraryFile::stamp(chosen), adopted);
}

void TestLibraryStore::valueThatCannotBeWrittenKeepsTheFile()
{
    // The file is written while it is encoded: the pieces before an item that
    // cannot be written are in the new file already, and the file on disk
    // stays as it was all the same.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Dodazev.json"_s);
    VantleLibrary library{.savedAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC)};
    // 3000 notes of 1000 characters come to more than three million bytes, so a good part of the
    // new file has been written by the time item 2500 is reached.
    for (int i = 0; i < 3000; ++i) {
        Vantle v = vantle(u"Item %1"_s.arg(i), library.savedAt);
        v.notes = QString(1000, u'n');
        library.items << v;
    }
    InodeBookmarks bookmarks;
    LibraryFile file(bookmarks);
    QCOMPARE(file.write(path, library), std::nullopt);
    const QByteArray before = LibraryFiles::bytes(path);
    QVERIFY(before.size() > 3'000'000);

    // An invalid date has no text form, so encoding fails at this item and not before the writing
    // begins.
    library.items[2500].modifiedAt = QDateTime();
    const auto error = file.write(path, library);
    QVERIFY(error);
    QVERIFY2(error->contains(u"date"_s), qPrintable(*error));
    QCOMPARE(LibraryFiles::bytes(path), before);
    // The half-written temporary file has to be removed as well, not just kept from replacing the
    // real one.
    QCOMPARE(LibraryFiles::folderFiles(dir.path()), QStringList{u"Dodazev.json"_s});
}

void TestLibraryStore::changesMadeWhileTheFileIsWorkedOnAreKept_data()
{
    QTest::addColumn<bool>("pollFirst");
    // The two rows differ in what is under way when second.example is added: a save that has to
    // merge first, or a poll that just reads.
    QTest::newRow("a save under way merges another computer's change") << false;
    QTest::newRow("a poll under way finds another computer's change") << true;
}

void TestLibraryStore::changesMadeWhileTheFileIsWorkedOnAreKept()
{
    QFETCH(bool, pollFirst);
    Fixture f;
    f.start();
    VantleLibrary theirs = f.fileLibrary();
    f.clock.advance(60);
    theirs.items.append(vantle(u"Theirs"_s, f.clock.now()));
    Fixture::writeFile(f.defaultFile(), theirs);

    QStringList expected{u"Theirs"_s, u"second.example"_s};
    if (pollFirst) {
        // Starts reading the other computer's file. Control does not return to the event loop
        // before the next add, so the result meets a library that has changed since.
        f.store->poll();
    } else {
        f.store->add({candidate(u"https://first.example"_s)}, {}, {}, std::nullopt, false);
        expected << u"first.example"_s;
    }
    // Before what the worker read is applied here.
    f.store->add({candidate(u"https://second.example"_s)}, {}, {}, std::nullopt, false);
    // What was read has to be merged into the library as it is now. Put in place of it, it would
    // drop second.example, and without another save the file would lack that item.
    f.store->flush();
    expected.sort();
    QCOMPARE(names(f.store->items()), expected);
    QCOMPARE(names(f.fileLibrary().items), expected);
}

void TestLibraryStore::savesAskedForDuringASaveAreCoalesced()
{
    Fixture f;
    f.start();
    const Vantle added =
        f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false).first();
    f.store->flush();
    int writes = 0;
    // Counts finished writes, as opposed to the notifications counted in f.changes.
    QObject::connect(f.store.get(), &LibraryStore::saved, [&] { ++writes; });
    const int before = f.changes;
    // The loop gives the event loop no chance to run, so all twenty opens are asked for before the
    // first save can be reported as finished.
    for (int n = 0; n < 20; ++n) {
        f.clock.advance(1);
        f.store->recordOpen(added.id);
    }
    // Memory and notifications do not wait for the file: each open counts at once, although the
    // saves are joined.
    QCOMPARE(f.changes, before + 20);
    QCOMPARE(f.store->items().first().openCount, 20);
    f.store->flush();
    // The first open's save, then one for the nineteen asked for meanwhile.
    QCOMPARE(writes, 2);
    const Vantle written = f.fileLibrary().items.first();
    QCOMPARE(written.openCount, 20);
    // The second write took the library as it was when that write began, so it carries the time of
    // the last open and not of the second.
    QCOMPARE(written.lastOpenedAt, std::optional<QDateTime>(f.clock.now()));
}

void TestLibraryStore::closingFinishesThePendingSave()
{
    Fixture f;
    f.start();
    f.store->add({candidate(u"https://a.example"_s)}, {}, {}, std::nullopt, false);
    f.store->add({candidate(u"https://b.example"_s)}, {}, {}, std::nullopt, false);
    const int changes = f.changes;
    // Two saves may be outstanding here, the first under way and the second waiting. Closing has
    // to finish both before the store is gone.
    f.store.reset();
    QCOMPARE(names(Fixture::readFile(f.defaultFile()).items),
             (QStringList{u"a.example"_s, u"b.example"_s}));
    // A notification during closing would reach listeners while the store is being taken apart.
    QCOMPARE(f.changes, changes);
}

void TestLibraryStore::onlyTheFileAWritePutThereIsTakenForOurs_data()
{
    QTest::addColumn<QString>("afterwards");
    QTest::newRow("nothing happened") << u"none"_s;
    QTest::newRow("another program replaced it") << u"replaced"_s;
    QTest::newRow("another program removed it") << u"removed"_s;
    QTest::newRow("written through a link") << u"link"_s;
}

void TestLibraryStore::onlyTheFileAWritePutThereIsTakenForOurs()
{
    // A store that took another program's file for its own would never read
    // it, and its next save would drop what that program wrote.
    QFETCH(QString, afterwards);
    QTemporaryDir dir;
    QString path = dir.filePath(u"Dodazev.json"_s);
    if (afterwards == u"link") {
        // The target does not exist yet: the write has to create it through the link.
        QVERIFY(QFile::link(dir.filePath(u"target.json"_s), path));
    }
    // Filled in by the write with what identifies the file it put there, to be compared with what
    // is found at the path later.
    AtomicFile::Written ours;
    QVERIFY(!AtomicFile::write(path, "{}", &ours));
    // "[]" is as long as "{}", so the size alone cannot tell the other program's file from ours.
    if (afterwards == u"replaced")
        QVERIFY(!AtomicFile::write(path, "[]"));
    if (afterwards == u"removed")
        QVERIFY(QFile::remove(path));

    const auto stamp = LibraryFile::stampIfWritten(path, ours);
    if (afterwards == u"none" || afterwards == u"link") {
        QVERIFY(stamp);
        // Our own file gets the same stamp that a fresh look at the path gives, so a later poll
        // can see that nothing has changed.
        QCOMPARE(stamp, LibraryFile::stamp(path));
    } else {
        QCOMPARE(stamp, std::nullopt);
    }
}

// Runs on a QCoreApplication without a GUI, which is enough for the poll timer and queued calls.
QTEST_GUILESS_MAIN(TestLibraryStore)
#include "tst_librarystore.moc"
