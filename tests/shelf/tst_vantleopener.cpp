/*
 * Checks what opening a Vantle does: which request reaches the workspace, whether the shelf hides,
 * what the store records and what the user is asked when the destination is gone. Each test builds
 * a Fixture, which joins a VantleOpener to a fake workspace and fake dialogs, adds a Vantle, calls
 * open() and then reads the logged requests, the dialogs or the stored copy. Files and folders are
 * really created and removed on disk, because the outcome depends on what exists there.
 */
#include "core/shelf/vantleopener.h"
#include "fakes/fakeworkspace.h"
#include "fakes/storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Members are built in the order they are declared, after the base class. The store, the dialogs
// and the workspace therefore exist before opener takes them, so opener has to stay below
// workspace.
struct Fixture : StoreFixture {
    FakeWorkspace workspace;
    VantleOpener opener{store, workspace, dialogs};
    int hides = 0;

    Fixture()
    {
        // The callback holds this, so a Fixture must stay where it was built: the callback of a
        // copy would still count in the first one.
        opener.hideShelf = [this] {
            ++hides;
        };
    }

    QString makeFolder(const QString &name)
    {
        QDir(dir.path()).mkpath(name);
        return dir.filePath(name);
    }
    // Opening for writing creates an empty file but not its folder, which must exist already. The
    // file is closed when the local QFile goes out of scope.
    QString makeFile(const QString &name)
    {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        return file.fileName();
    }
    // The Vantle as the store holds it now.
    Vantle stored(const QUuid &id) const
    {
        // Looked up by id, because a copy held by a test does not see the opening count or the new
        // location that are written to the store later.
        const auto found = std::find_if(store.items().cbegin(), store.items().cend(),
                                        [&](const Vantle &v) { return v.id == id; });
        Q_ASSERT(found != store.items().cend());
        return *found;
    }
};

} // namespace

class TestVantleOpener : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which program gets the destination, by kind and options.
    void handler_data()
    {
        // handler() replaces FOLDER, FILE and APP in the expected text with real paths, which are
        // known only once the fixture has its temporary folder.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("app"); // "existing", "missing" or empty
        QTest::addColumn<QString>("expected");

        QTest::newRow("website: default handler")
            << u"web"_s << false << QString() << u"open https://example.com"_s;
        QTest::newRow("website with an existing application")
            << u"web"_s << false << u"existing"_s << u"open https://example.com with APP"_s;
        QTest::newRow("application gone: default handler, silently")
            << u"web"_s << false << u"missing"_s << u"open https://example.com"_s;
        QTest::newRow("folder in the terminal")
            << u"folder"_s << true << QString() << u"terminal file://FOLDER"_s;
        QTest::newRow("terminal wins over a chosen application")
            << u"folder"_s << true << u"existing"_s << u"terminal file://FOLDER"_s;
        QTest::newRow("folder without terminal: default handler")
            << u"folder"_s << false << QString() << u"open file://FOLDER"_s;
        QTest::newRow("a file is never opened in the terminal")
            << u"file"_s << true << QString() << u"open file://FILE"_s;
    }
    void handler()
    {
        QFETCH(QString, kind);
        QFETCH(bool, terminal);
        QFETCH(QString, app);
        QFETCH(QString, expected);

        Fixture f;
        // The folder, the file and the application are made for every row, so the destination
        // exists whatever the kind is and the search for a missing item does not start.
        const QString folder = f.makeFolder(u"Projects"_s);
        const QString file = f.makeFile(u"notes.txt"_s);
        const QString existingApp = f.makeFile(u"editor.desktop"_s);
        // The result is dereferenced directly, so the kind column must hold a raw value that
        // VantleKind knows.
        const VantleKind vantleKind = *VantleKind::fromRawValue(kind);
        const QString target = kind == u"web"_s      ? u"https://example.com"_s
                               : kind == u"folder"_s ? folder
                                                     : file;
        Vantle vantle = f.add(target, vantleKind);
        // The options are set on the local copy after it was added. The expected requests
        // therefore depend on open() reading them from its argument and not from the store.
        vantle.openFolderInTerminal = terminal;
        // "existing" points to a file made above, "missing" to a path where nothing was created,
        // in which case the default handler is expected.
        if (app == u"existing"_s)
            vantle.openWithAppPath = existingApp;
        else if (app == u"missing"_s)
            vantle.openWithAppPath = f.dir.filePath(u"gone.desktop"_s);

        f.opener.open(vantle, false);

        expected.replace(u"FOLDER"_s, folder)
            .replace(u"FILE"_s, file)
            .replace(u"APP"_s, existingApp);
        QCOMPARE(f.workspace.requests, QStringList{expected});
        QCOMPARE(f.hides, 1);
    }

    // An application's desktop file is started, not opened as a text file.
    void applicationEntryIsLaunched_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("launches");
        QTest::newRow("started") << u"firefox-esr.desktop"_s << true;
        QTest::newRow("an upper-case extension") << u"LOUD.DESKTOP"_s << true;
        QTest::newRow("refused: told, nothing recorded") << u"firefox-esr.desktop"_s << false;
    }
    void applicationEntryIsLaunched()
    {
        QFETCH(QString, file);
        QFETCH(bool, launches);
        Fixture f;
        const QString entry = f.makeFile(file);
        const Vantle vantle = f.add(entry, VantleKind::App);
        // The fake's answer to a launch. The request is logged either way, but hiding and counting
        // follow only on success, while a refusal shows one error and leaves the shelf up.
        f.workspace.launchAnswer = launches;
        f.opener.open(vantle, false);
        QCOMPARE(f.workspace.requests, QStringList{u"launch "_s + entry});
        QCOMPARE(f.hides, launches ? 1 : 0);
        QCOMPARE(f.stored(vantle.id).openCount, launches ? 1 : 0);
        QCOMPARE(f.dialogs.errors.size(), launches ? 0 : 1);
    }

    void recordsTheOpeningAndKeepsVisibleOnRequest()
    {
        Fixture f;
        const Vantle vantle = f.add(u"https://example.com"_s, VantleKind::Web);
        // The second argument asks for the shelf to stay visible: the opening is counted and
        // dated, but hides stays at 0.
        f.opener.open(vantle, true);
        QCOMPARE(f.hides, 0);
        const Vantle after = f.stored(vantle.id);
        QCOMPARE(after.openCount, 1);
        QVERIFY(after.lastOpenedAt.has_value());
        f.opener.open(after, false);
        QCOMPARE(f.stored(vantle.id).openCount, 2);
        QCOMPARE(f.hides, 1);
    }

    void missingDestinationCancelled_data()
    {
        QTest::addColumn<int>("alertAnswer");
        QTest::addColumn<bool>("choosesLocation");
        // Answer 1 ends at the alert. Answer 0 goes on to the open panel, where the fake was given
        // no location, so the panel counts as cancelled. That is why two dialogs are expected for
        // 0 and one for 1.
        QTest::newRow("alert cancelled") << 1 << false;
        QTest::newRow("open panel cancelled") << 0 << false;
    }
    void missingDestinationCancelled()
    {
        QFETCH(int, alertAnswer);
        Fixture f;
        const QString folder = f.makeFolder(u"Gone"_s);
        const Vantle vantle = f.add(folder, VantleKind::Folder);
        QDir(folder).removeRecursively();
        f.dialogs.answer = alertAnswer;

        f.opener.open(vantle, false);

        QCOMPARE(f.dialogs.shown.first(),
                 u"“" + vantle.name + u"” can’t be found on this computer");
        QCOMPARE(f.dialogs.shown.size(), alertAnswer == 0 ? 2 : 1);
        QVERIFY(f.workspace.requests.isEmpty());
        QCOMPARE(f.hides, 0);
        QCOMPARE(f.stored(vantle.id).openCount, 0);
        // Giving up must leave the stored Vantle as it was, with no opening counted and no
        // replacement path kept.
        QVERIFY(f.stored(vantle.id).perMacTargets.isEmpty());
    }

    void locatedFolderOpensAtOnceAndIsRemembered()
    {
        Fixture f;
        const QString folder = f.makeFolder(u"Old place"_s);
        const Vantle vantle = f.add(folder, VantleKind::Folder);
        QDir(folder).removeRecursively();
        const QString moved = f.makeFolder(u"New place"_s);
        f.dialogs.answer = 0;
        f.dialogs.location = moved;

        f.opener.open(vantle, true);

        // The first entry is compared with itself, so this line tests only that there are two
        // dialogs and that the second asks for a folder. The alert's wording is checked in the
        // cancelled case above.
        QCOMPARE(f.dialogs.shown, (QStringList{f.dialogs.shown.first(), u"choose folder"_s}));
        // The space in "New place" is percent-encoded in the request, so the expected URL has to
        // be built in its fully encoded form.
        QCOMPARE(f.workspace.requests,
                 QStringList{u"open " + QUrl::fromLocalFile(moved).toString(QUrl::FullyEncoded)});
        // The located Vantle opens as a plain click would: the shelf hides.
        QCOMPARE(f.hides, 1);
        QCOMPARE(f.stored(vantle.id).openCount, 1);
        // Opening again finds the replacement without asking.
        f.workspace.requests.clear();
        // Read from the store again, since the local vantle was copied before the replacement was
        // recorded. The dialog count staying at 2 shows that nothing more was asked.
        f.opener.open(f.stored(vantle.id), false);
        QCOMPARE(f.workspace.requests.size(), 1);
        QCOMPARE(f.dialogs.shown.size(), 2);
    }

    // The open panel starts where the item was, or as near as still exists.
    void locateStartsWhereTheItemWas_data()
    {
        QTest::addColumn<QString>("item");    // under the fixture's folder
        QTest::addColumn<QString>("removed"); // removed with the item
        QTest::addColumn<QString>("start");
        QTest::newRow("its folder is still there")
            << u"Papers/report.pdf"_s << QString() << u"Papers"_s;
        // With 2025 gone as well, the panel has to start one level higher, at Papers, the nearest
        // folder that still exists.
        QTest::newRow("its folder went too")
            << u"Papers/2025/report.pdf"_s << u"Papers/2025"_s << u"Papers"_s;
        QTest::newRow("a missing folder: its parent")
            << u"Projects/Old"_s << QString() << u"Projects"_s;
    }
    void locateStartsWhereTheItemWas()
    {
        QFETCH(QString, item);
        QFETCH(QString, removed);
        QFETCH(QString, start);
        Fixture f;
        // Rows tell files from folders by a dot in the path, so a folder with a dot in its name
        // would be set up as a file.
        const bool folder = !item.contains(u'.');
        const QString path = f.dir.filePath(item);
        // For Papers/2025/report.pdf this creates Papers/2025, which makeFile() needs before it
        // can create the file. A folder item is created whole.
        QDir(f.dir.path()).mkpath(folder ? item : QFileInfo(item).path());
        if (!folder)
            f.makeFile(item);
        const Vantle vantle = f.add(path, folder ? VantleKind::Folder : VantleKind::File);
        if (folder)
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
        if (!removed.isEmpty())
            QDir(f.dir.filePath(removed)).removeRecursively();
        // No location is set, so nothing gets opened. The folder the panel was asked to start in
        // is recorded all the same, and that is what the test reads.
        f.dialogs.answer = 0;
        f.opener.open(vantle, false);
        QCOMPARE(f.dialogs.locationStart, f.dir.filePath(start));
    }

    void missingFileAsksForAFile()
    {
        Fixture f;
        const QString file = f.makeFile(u"report.pdf"_s);
        const Vantle vantle = f.add(file, VantleKind::File);
        QFile::remove(file);
        f.dialogs.answer = 0;
        f.opener.open(vantle, false);
        // The kind of the lost Vantle picks the panel: a file asks for a file, where the lost
        // folder above led to "choose folder".
        QCOMPARE(f.dialogs.shown.last(), u"choose file"_s);
    }
};

// This main starts a QCoreApplication without a display, which is enough because the dialogs and
// the workspace are fakes.
QTEST_GUILESS_MAIN(TestVantleOpener)
#include "tst_vantleopener.moc"
