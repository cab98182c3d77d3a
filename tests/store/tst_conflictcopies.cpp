/*
 * Checks that the store finds the files sync tools leave beside the data file after a clash,
 * merges them into the library and moves them into a "Merged conflicts" folder. The name table
 * tests ConflictCopies::match() alone; the other tests lay out real files, start the store through
 * Fixture and compare its items, the disk and the alerts. Files written before start() are met by
 * the first load, later ones by poll(), and results are read after flush(). Alerts and the merge
 * signal arrive as posted events, so these are delivered before they are counted.
 */
#include "core/store/conflictcopies.h"
#include "core/store/librarystore.h"
#include "fakes/storefixture.h"
#include "store/libraryfiles.h"

#include <QDir>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

const QDateTime t0 = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);

// The minutes set only the modification time: vantle(u"D"_s, 12) was created at 09:00 and modified
// at 09:12 UTC.
Vantle vantle(const QString &name, int minutes)
{
    return Vantle{.name = name,
                  .target = u"https://"_s + name.toLower() + u".example"_s,
                  .kind = VantleKind::Web,
                  .createdAt = t0,
                  .modifiedAt = t0.addSecs(minutes * 60)};
}

// A data folder with a library in it, and the store that opens it.
struct Fixture : StoreServicesFixture {
    // Null until start(), so that a test can lay out its files first.
    std::unique_ptr<LibraryStore> store;
    // A, B and C as both computers last agreed on them.
    const Vantle a = vantle(u"A"_s, 0);
    // Both sides of a test use these same objects or copies of them, so the ids match and a merge
    // can tell an edit or a deletion from an unrelated entry.
    const Vantle b = vantle(u"B"_s, 0);
    const Vantle c = vantle(u"C"_s, 0);

    QString folder() const { return dir.filePath(u"Sync"_s); }
    QString dataFile() const { return folder() + u"/Dodazev.json"_s; }
    QString inFolder(const QString &name) const { return folder() + u'/' + name; }
    QString merged(const QString &name) const { return folder() + u"/Merged conflicts/"_s + name; }
    VantleLibrary library(const QList<Vantle> &items, int savedMinutes) const
    {
        return VantleLibrary{.items = items, .savedAt = t0.addSecs(savedMinutes * 60)};
    }
    // Opens the store on the files laid out so far and flushes, so that the first load and any
    // merge in it are finished before the caller looks. With an interval of an hour, the polls
    // that count are the ones the tests make themselves.
    void start()
    {
        store = std::make_unique<LibraryStore>(
            services(), LibraryStore::Options{folder(), std::chrono::hours(1)});
        store->flush();
    }
    QStringList names() const
    {
        // Sorted, because the checks are about which items are there and not about the order a
        // merge leaves them in.
        QStringList names;
        for (const Vantle &v : store->items())
            names << v.name;
        names.sort();
        return names;
    }
    // The alerts the store has shown by now.
    QStringList alerts()
    {
        // Without this, a check for an empty or unchanged list could pass just because an alert
        // had not been delivered yet.
        QCoreApplication::sendPostedEvents();
        return dialogs.errors;
    }
};

} // namespace

class TestConflictCopies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void mergedAtStart_data();
    void mergedAtStart();
    void arrivingWhileRunning();
    void unreadableCopiesStay();
    void unreadableCopyOfAChosenFileIsTold();
    void onlyFilesAreCopies();
    void nameTakenInMergedFolder();
    void copyWithNothingNewIsNotWritten();
    void copyThatCannotBeMovedAsideIsToldOnce();
    void copiesOfALinkedDataFileAreMergedBesideTheRealFile();
    void computerNamedFileIsACopyOnlyWhenItSharesVantles_data();
    void computerNamedFileIsACopyOnlyWhenItSharesVantles();
};

// Copy stands for names that a sync tool's pattern settles by itself. CopyIfLibrary stands for
// names too ordinary for that, where the content has to decide.
void TestConflictCopies::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("dataFile");
    QTest::addColumn<int>("match");

    const int none = int(ConflictCopies::Match::None);
    const int copy = int(ConflictCopies::Match::Copy);
    const int ifLibrary = int(ConflictCopies::Match::CopyIfLibrary);
    const QString data = u"Dodazev.json"_s;
    QTest::newRow("Syncthing") << u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s << data
                               << copy;
    QTest::newRow("Nextcloud, date and time")
        << u"Dodazev (conflicted copy 2026-12-17 101530).json"_s << data << copy;
    QTest::newRow("ownCloud, name and date")
        << u"Dodazev (conflicted copy Ann 2026-12-17).json"_s << data << copy;
    QTest::newRow("Dropbox, computer's")
        << u"Dodazev (Ann's conflicted copy 2026-12-17).json"_s << data << copy;
    QTest::newRow("Dropbox, numbered")
        << u"Dodazev (Ann's conflicted copy 2026-12-17) (1).json"_s << data << copy;
    QTest::newRow("Dropbox, plain")
        << u"Dodazev (conflicted copy 2026-12-17).json"_s << data << copy;
    QTest::newRow("Resilio and OneDrive") << u"Dodazev.Conflict.json"_s << data << copy;
    QTest::newRow("computer name, if a library") << u"Dodazev-laptop.json"_s << data << ifLibrary;
    // The pattern is built on the data file's own base name: this copy belongs to Library.json,
    // while Other.sync-conflict beside Dodazev.json, further down, is no copy.
    QTest::newRow("another data file's name")
        << u"Library.sync-conflict-20261217-101530-ABCDEF7.json"_s << u"Library.json"_s << copy;
    QTest::newRow("the data file itself") << data << data << none;
    QTest::newRow("a temporary file") << u"Dodazev.json.tmp"_s << data << none;
    QTest::newRow("another file's Syncthing copy")
        << u"Other.sync-conflict-20261217-101530-ABCDEF7.json"_s << data << none;
    // A damaged file set aside has the base name and the extension of the data file, so only the
    // middle part keeps it from counting as a copy.
    QTest::newRow("an unreadable file kept aside")
        << u"Dodazev.unreadable-20261217T101530Z.json"_s << data << none;
    QTest::newRow("Syncthing copy with another extension")
        << u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.txt"_s << data << none;
    // Seven date digits instead of the eight in 20261217: the marker alone is not enough.
    QTest::newRow("Syncthing copy with a short date")
        << u"Dodazev.sync-conflict-2026127-101530-ABCDEF7.json"_s << data << none;
    QTest::newRow("a writer's hidden temporary file") << u".Dodazev.json.Ab12Cd"_s << data << none;
    QTest::newRow("the lock file") << u".Dodazev.json.lock"_s << data << none;
    QTest::newRow("a longer base name") << u"Dodazev2.json"_s << data << none;
}

void TestConflictCopies::names()
{
    QFETCH(QString, name);
    QFETCH(QString, dataFile);
    QFETCH(int, match);
    QCOMPARE(int(ConflictCopies::match(name, dataFile)), match);
}

// The copy is saved at minute 40 or 25, against 30 for the data file. Only the settings should
// depend on that; the items must come out the same in each row.
void TestConflictCopies::mergedAtStart_data()
{
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<bool>("copyNewer"); // saved after the data file

    QTest::newRow("Syncthing, copy saved later")
        << u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s << true;
    QTest::newRow("Nextcloud, copy saved earlier")
        << u"Dodazev (conflicted copy 2026-12-17 101530).json"_s << false;
    QTest::newRow("Dropbox") << u"Dodazev (Ann's conflicted copy 2026-12-17).json"_s << true;
    QTest::newRow("OneDrive") << u"Dodazev.Conflict.json"_s << true;
    QTest::newRow("computer name, a library") << u"Dodazev-laptop.json"_s << false;
}

// For each entry the later change wins, whichever file was saved last: A's edit at minute 10 beats
// the untouched A at 0, B's deletion at 15 beats B at 0, C's edit here at 20 beats the one there
// at 5, and D comes from the copy alone.
void TestConflictCopies::mergedAtStart()
{
    QFETCH(QString, copyName);
    QFETCH(bool, copyNewer);

    Fixture f;
    // This computer's side: C edited.
    VantleLibrary here = f.library({f.a, f.b, f.c}, 30);
    here.items[2].notes = u"edited here"_s;
    here.items[2].modifiedAt = t0.addSecs(20 * 60);
    here.settings = SyncedSettings{.presentation = u"Shelves"_s};
    LibraryFiles::write(f.dataFile(), here);

    // The other side: A edited, B deleted, D added, C's old edit.
    Vantle editedA = f.a;
    editedA.name = u"A edited"_s;
    editedA.modifiedAt = t0.addSecs(10 * 60);
    Vantle olderC = f.c;
    olderC.notes = u"edited there, earlier"_s;
    olderC.modifiedAt = t0.addSecs(5 * 60);
    VantleLibrary there = f.library({editedA, olderC, vantle(u"D"_s, 12)}, copyNewer ? 40 : 25);
    // B is missing from the copy's items, but absence alone could also mean that the other
    // computer had not seen B yet. The recorded time is what makes it a deletion.
    there.deleted.insert(f.b.id, t0.addSecs(15 * 60));
    there.settings = SyncedSettings{.presentation = u"List"_s};
    LibraryFiles::write(f.inFolder(copyName), there);

    f.start();
    QCOMPARE(f.names(), (QStringList{u"A edited"_s, u"C"_s, u"D"_s}));
    QCOMPARE(f.store->vantle(f.c.id)->notes, u"edited here"_s);
    QVERIFY(f.store->library().deleted.contains(f.b.id));
    // Settings are taken as a whole from the side saved later. With the copy at 40, its List
    // reaches both the preferences and the file; with the copy at 25, the file keeps Shelves and
    // the preferences are expected to read Grid.
    QCOMPARE(f.preferences.presentation(),
             copyNewer ? PresentationMode::List : PresentationMode::Grid);

    // Saved, and the copy is kept out of the way.
    const VantleLibrary file = LibraryFiles::read(f.dataFile());
    QCOMPARE(file.items.size(), 3);
    QVERIFY(file.deleted.contains(f.b.id));
    QCOMPARE(file.settings->presentation, copyNewer ? u"List"_s : u"Shelves"_s);
    QVERIFY(!QFileInfo::exists(f.inFolder(copyName)));
    QCOMPARE(LibraryFiles::read(f.merged(copyName)).items.size(), 3);
    QVERIFY(f.alerts().isEmpty());
}

void TestConflictCopies::arrivingWhileRunning()
{
    Fixture f;
    LibraryFiles::write(f.dataFile(), f.library({f.a}, 0));
    f.start();
    // Created after start(), so the one notification expected below is that of the merge and not
    // of the first load.
    QSignalSpy changed(f.store.get(), &LibraryStore::changed);
    const QString name = u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s;
    LibraryFiles::write(f.inFolder(name), f.library({f.a, f.b}, 5));

    // The data file did not change; the poll finds the copy all the same.
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.names(), (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(changed.size(), 1);
    QVERIFY(QFileInfo::exists(f.merged(name)));
    QCOMPARE(LibraryFiles::read(f.dataFile()).items.size(), 2);
}

// Both files hold the same cut-off JSON and differ only in their names. The sync-conflict name
// marks a copy for certain, so the user is told about it; the other name would count only if the
// file were a library, so it is passed over silently.
void TestConflictCopies::unreadableCopiesStay()
{
    Fixture f;
    LibraryFiles::write(f.dataFile(), f.library({f.a}, 0));
    const QString broken = u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s;
    const QString notALibrary = u"Dodazev-notes.json"_s;
    for (const QString &name : {broken, notALibrary}) {
        // Destroyed at the end of each round, which closes the file and gets its bytes to disk
        // before start().
        QFile file(f.inFolder(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"half\": ");
    }
    f.start();
    QCOMPARE(f.names(), QStringList{u"A"_s});
    QCOMPARE(f.alerts().size(), 1);
    QVERIFY(f.alerts().first().contains(broken));
    QVERIFY(QFileInfo::exists(f.inFolder(broken)));
    QVERIFY(QFileInfo::exists(f.inFolder(notALibrary)));
    QVERIFY(!QFileInfo::exists(f.folder() + u"/Merged conflicts"_s));

    // Told once: polls that find the same copies again say nothing.
    f.store->poll();
    f.store->flush();
    // A save between the polls must not make the store forget what it has already told.
    f.store->save();
    f.store->flush();
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.alerts().size(), 1);

    // Once repaired, it is merged.
    LibraryFiles::write(f.inFolder(broken), f.library({f.a, f.b}, 5));
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.names(), (QStringList{u"A"_s, u"B"_s}));
    QVERIFY(QFileInfo::exists(f.merged(broken)));
    QVERIFY(QFileInfo::exists(f.inFolder(notALibrary)));
}

void TestConflictCopies::unreadableCopyOfAChosenFileIsTold()
{
    // A data file of another name, chosen with "Use Existing…": its copies
    // are named after it, and a damaged one is told as for the default file.
    Fixture f;
    // The store starts on the default file and is then switched, so the copies it looks for must
    // change with the data file, both in name and in folder.
    f.start();
    const QString chosen = f.dir.filePath(u"Cloud/Library.json"_s);
    LibraryFiles::write(chosen, f.library({f.a}, 0));
    QCOMPARE(f.store->useExistingDataFile(chosen), std::nullopt);
    f.store->flush();
    QCOMPARE(f.alerts().size(), 0);

    const QString broken = u"Library.sync-conflict-20261217-101530-ABCDEF7.json"_s;
    QFile file(f.dir.filePath(u"Cloud/"_s + broken));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\"half\": ");
    // This object lives until the end of the test, so without closing it the poll could find the
    // bytes still in the buffer.
    file.close();
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.alerts().size(), 1);
    QVERIFY2(f.alerts().first().contains(broken), qPrintable(f.alerts().first()));
    // Once.
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.alerts().size(), 1);
    QVERIFY(file.exists());
}

void TestConflictCopies::onlyFilesAreCopies()
{
    // A folder and a link named like copies are neither read nor moved.
    Fixture f;
    LibraryFiles::write(f.dataFile(), f.library({f.a}, 0));
    const QString folder = u"Dodazev.sync-conflict-20261217-101530-AAAAAAA.json"_s;
    const QString link = u"Dodazev.sync-conflict-20261217-101530-BBBBBBB.json"_s;
    QVERIFY(QDir().mkpath(f.inFolder(folder)));
    const QString elsewhere = f.dir.filePath(u"elsewhere.json"_s);
    LibraryFiles::write(elsewhere, f.library({f.a, f.b}, 5));
    // The link leads to a readable library that has B in it, so following it would show up as a B
    // among the names.
    QVERIFY(QFile::link(elsewhere, f.inFolder(link)));
    f.start();
    QCOMPARE(f.names(), QStringList{u"A"_s});
    QCOMPARE(f.alerts(), QStringList());
    QVERIFY(QFileInfo(f.inFolder(folder)).isDir());
    QVERIFY(QFileInfo(f.inFolder(link)).isSymLink());
    QVERIFY(!QFileInfo::exists(f.folder() + u"/Merged conflicts"_s));
}

void TestConflictCopies::nameTakenInMergedFolder()
{
    Fixture f;
    LibraryFiles::write(f.dataFile(), f.library({f.a}, 0));
    const QString name = u"Dodazev.Conflict.json"_s;
    // The name is taken by an empty library, so overwriting it would turn the 0 items checked
    // below into 2. The new copy gets a number before its extension instead.
    LibraryFiles::write(f.merged(name), f.library({}, 0));
    LibraryFiles::write(f.inFolder(name), f.library({f.a, f.c}, 5));
    f.start();
    QCOMPARE(f.names(), (QStringList{u"A"_s, u"C"_s}));
    // The earlier copy there stays as it was.
    QCOMPARE(LibraryFiles::read(f.merged(name)).items.size(), 0);
    QCOMPARE(LibraryFiles::read(f.merged(u"Dodazev.Conflict 2.json"_s)).items.size(), 2);
}

void TestConflictCopies::copyWithNothingNewIsNotWritten()
{
    Fixture f;
    LibraryFiles::write(f.dataFile(), f.library({f.a, f.b}, 10));
    f.start();
    // Read in a lambda so that the file is closed again before the poll. QVERIFY cannot be used
    // here because it returns without a value; a failed open gives empty bytes, which the
    // comparison below would not match.
    const QByteArray before = [&] {
        QFile file(f.dataFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Another computer's older version of the same library.
    const QString name = u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s;
    // This copy has A only and no record of a deletion, so the missing B must not be taken for a
    // deleted one.
    LibraryFiles::write(f.inFolder(name), f.library({f.a}, 5));
    f.store->poll();
    f.store->flush();
    QVERIFY(QFileInfo::exists(f.merged(name)));
    QFile file(f.dataFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Not written again: a sync tool would have a new version to clash over.
    QCOMPARE(file.readAll(), before);
    QCOMPARE(f.names(), (QStringList{u"A"_s, u"B"_s}));
}

// Merging and moving aside are separate steps. When the move fails, the merged items are still
// saved and the copy stays where later polls meet it again; they must neither repeat the alert nor
// add B twice.
void TestConflictCopies::copyThatCannotBeMovedAsideIsToldOnce()
{
    Fixture f;
    LibraryFiles::write(f.dataFile(), f.library({f.a}, 0));
    // A file takes the place of the folder the merged copies go to.
    QFile blocker(f.folder() + u"/Merged conflicts"_s);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString name = u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s;
    LibraryFiles::write(f.inFolder(name), f.library({f.a, f.b}, 5));
    f.start();
    QCOMPARE(f.names(), (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(LibraryFiles::read(f.dataFile()).items.size(), 2);
    QCOMPARE(f.alerts().size(), 1);
    QVERIFY2(f.alerts().first().startsWith(u"Could not move a merged conflict copy"_s),
             qPrintable(f.alerts().first()));
    QVERIFY(QFileInfo::exists(f.inFolder(name)));

    // Polls that find the same copy again say nothing more.
    f.store->poll();
    f.store->flush();
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.alerts().size(), 1);
    QCOMPARE(f.names(), (QStringList{u"A"_s, u"B"_s}));

    // Once the folder can be made, the next poll moves the copy aside.
    QVERIFY(QFile::remove(f.folder() + u"/Merged conflicts"_s));
    // Having shown the alert must not keep the store from trying the move again.
    f.store->poll();
    f.store->flush();
    QVERIFY(QFileInfo::exists(f.merged(name)));
    QVERIFY(!QFileInfo::exists(f.inFolder(name)));
    QCOMPARE(f.alerts().size(), 1);
}

// Sync/Dodazev.json leads to link.json, and that to Cloud/Dodazev.json. A sync tool at work in
// Cloud leaves its copies there, so the store has to look beside the file at the end of the chain,
// not beside the first link.
void TestConflictCopies::copiesOfALinkedDataFileAreMergedBesideTheRealFile()
{
    Fixture f;
    // The data file is a link (through another link) into a synchronized folder.
    const QString cloud = f.dir.filePath(u"Cloud"_s);
    QVERIFY(QDir().mkpath(cloud));
    LibraryFiles::write(cloud + u"/Dodazev.json"_s, f.library({f.a}, 0));
    QVERIFY(QDir().mkpath(f.folder()));
    QVERIFY(QFile::link(cloud + u"/Dodazev.json"_s, f.dir.filePath(u"link.json"_s)));
    QVERIFY(QFile::link(f.dir.filePath(u"link.json"_s), f.dataFile()));
    f.start();
    QSignalSpy told(f.store.get(), &LibraryStore::conflictCopiesMerged);

    const QString name = u"Dodazev.sync-conflict-20261217-101530-ABCDEF7.json"_s;
    LibraryFiles::write(cloud + u'/' + name, f.library({f.a, f.b}, 5));
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.names(), (QStringList{u"A"_s, u"B"_s}));
    QVERIFY(QFileInfo::exists(cloud + u"/Merged conflicts/"_s + name));
    QVERIFY(!QFileInfo::exists(cloud + u'/' + name));
    // A save that put a new file in the link's place would cut the tie to the synchronized folder.
    QVERIFY(QFileInfo(f.dataFile()).isSymLink());
    QCOMPARE(LibraryFiles::read(cloud + u"/Dodazev.json"_s).items.size(), 2);
    // The user is told which copy went where, once.
    QTRY_COMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toStringList(), QStringList{cloud + u'/' + name});
    QCOMPARE(told[0][1].toString(), cloud + u"/Merged conflicts"_s);
    f.store->poll();
    f.store->flush();
    // Delivers whatever the second poll posted; otherwise a repeated signal would escape the
    // count.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(told.size(), 1);
}

// A computer-named file is merged when it shares an entry with the library and was not saved from
// here. The last row shares A and is still left alone, so the record of saved files outweighs the
// shared entry.
void TestConflictCopies::computerNamedFileIsACopyOnlyWhenItSharesVantles_data()
{
    QTest::addColumn<bool>("sharesVantles");
    QTest::addColumn<bool>("savedAsHere");
    QTest::addColumn<bool>("merged");

    QTest::newRow("a computer's copy: shares a Vantle") << true << false << true;
    QTest::newRow("another library of the user's") << false << false << false;
    QTest::newRow("written here with Save Current As") << true << true << false;
}

void TestConflictCopies::computerNamedFileIsACopyOnlyWhenItSharesVantles()
{
    QFETCH(bool, sharesVantles);
    QFETCH(bool, savedAsHere);
    QFETCH(bool, merged);

    Fixture f;
    LibraryFiles::write(f.dataFile(), f.library({f.a}, 0));
    const QString work = f.inFolder(u"Dodazev-work.json"_s);
    // Without this record the last row would look just like the first one.
    if (savedAsHere)
        f.preferences.addSavedAsFile(work, t0);
    f.start();
    QSignalSpy told(f.store.get(), &LibraryStore::conflictCopiesMerged);

    const Vantle other = vantle(u"Other"_s, 3);
    // f.a has the id of the entry in the data file, which is what makes the two libraries related.
    LibraryFiles::write(work, sharesVantles ? f.library({f.a, other}, 5) : f.library({other}, 5));
    f.store->poll();
    f.store->flush();
    QCOMPARE(f.names(), merged ? (QStringList{u"A"_s, u"Other"_s}) : QStringList{u"A"_s});
    QCOMPARE(QFileInfo::exists(work), !merged);
    QVERIFY(f.alerts().isEmpty()); // delivers what the poll posted
    QCOMPARE(told.size(), merged ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestConflictCopies)
#include "tst_conflictcopies.moc"
