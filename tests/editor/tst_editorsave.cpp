/*
 * Checks what saving an editor form does to the library, and what it asks the user first. A test
 * fills a form, sets the answers the fake dialogs will give, and calls Fixture::save(), which
 * hands the form to EditorSave::run. It then compares the outcome with the items in the store, the
 * alerts shown and the open requests the workspace recorded. Answers have to be set before saving,
 * because the alerts are answered during that call.
 */
#include "core/editor/editorform.h"
#include "core/editor/editorsave.h"
#include "fakes/editorfixture.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : EditorFixture {
    EditorForm form(const QStringList &targets = {}, std::optional<Vantle> editing = {})
    {
        QList<VantleCandidate> candidates;
        // Repeated targets are kept as separate candidates, which the batch test relies on. Each
        // one must parse, as the result is dereferenced unchecked.
        for (const QString &target : targets)
            candidates << *parser.candidate(target);
        return EditorForm(parser, catalog, candidates, std::move(editing));
    }
    EditorSave::Outcome save(EditorForm &form)
    {
        // The save works on the fixture's own store, dialogs and workspace, so a test can inspect
        // those members afterwards.
        return EditorSave::run(form, {store, dialogs, workspace, parser});
    }
    // Gives a copy of the first item with exactly this target, or nullopt when the library holds
    // none.
    std::optional<Vantle> withTarget(const QString &target) const
    {
        for (const Vantle &item : store.items()) {
            if (item.target == target)
                return item;
        }
        return std::nullopt;
    }
};

} // namespace

class TestEditorSave : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tags_data();
    void tags();
    void names_data();
    void names();
    void notADestinationWritesNothing();
    void editingKeepsItsOwnDestinationWithoutAsking();
    void duplicateAlert_data();
    void duplicateAlert();
    void batch_data();
    void batch();
    void folderOptionOnlyForFolders();
    void aFileWithASpaceInItsName();
};

void TestEditorSave::tags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    // Splitting at the commas gives "Work", " Reading" and two empty pieces. The empty ones are
    // dropped, but the space before "Reading" stays at this stage.
    QTest::newRow("two and two more commas")
        << u"Work, Reading,,"_s << QStringList{u"Work"_s, u" Reading"_s};
    QTest::newRow("empty") << QString() << QStringList{};
}

void TestEditorSave::tags()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    QCOMPARE(EditorSave::tags(text), pieces);
}

void TestEditorSave::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("only spaces: the detected name") << u"   \t"_s << u"Qt"_s;
    QTest::newRow("spaces around: trimmed") << u"  My Docs  "_s << u"My Docs"_s;
}

void TestEditorSave::names()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Fixture f;
    EditorForm form = f.form();
    form.destinationEdited(u"https://qt.io"_s);
    // Set after the destination, because destinationEdited() fills in a name of its own.
    form.name = typed;
    form.tags = u"Work, Reading,,"_s;
    QCOMPARE(f.save(form), EditorSave::Outcome::Saved);
    QCOMPARE(f.store.items().size(), 1);
    QCOMPARE(f.store.items().first().name, saved);
    // Trimmed and ordered by the store.
    QCOMPARE(f.store.items().first().tags, (QStringList{u"Reading"_s, u"Work"_s}));
}

void TestEditorSave::notADestinationWritesNothing()
{
    Fixture f;
    EditorForm form = f.form();
    form.destinationEdited(u"no destination here"_s);
    QCOMPARE(f.save(form), EditorSave::Outcome::NotADestination);
    // The refusal has to come before any write, so the library is still empty.
    QVERIFY(f.store.items().isEmpty());
}

void TestEditorSave::editingKeepsItsOwnDestinationWithoutAsking()
{
    Fixture f;
    const Vantle vantle = f.add(u"https://qt.io"_s, VantleKind::Web);
    EditorForm form = f.form({}, vantle);
    form.name = u"Renamed"_s;
    QCOMPARE(f.save(form), EditorSave::Outcome::Saved);
    // The destination is already in the library, but as the edited item's own, so it is not
    // reported as a duplicate.
    QVERIFY(f.dialogs.shown.isEmpty());
    // Still one item: saving an edit updates the stored Vantle in place.
    QCOMPARE(f.store.items().size(), 1);
    QCOMPARE(f.store.items().first().name, u"Renamed"_s);
}

void TestEditorSave::duplicateAlert_data()
{
    // The position of the button pressed in the alert: 0 opens the existing Vantle, 1 updates it,
    // 2 adds a duplicate and 3 cancels.
    QTest::addColumn<int>("answer");
    QTest::addColumn<EditorSave::Outcome>("outcome");
    QTest::addColumn<QString>("edited"); // the edited Vantle's target afterwards
    QTest::addColumn<QString>("other");  // the other Vantle's name afterwards
    QTest::addColumn<QStringList>("opened");

    QTest::newRow("Open Existing: the editor stays")
        << 0 << EditorSave::Outcome::StayOpen << u"https://a.example"_s << u"B"_s
        << QStringList{u"open https://b.example"_s};
    QTest::newRow("Update Existing: the other changes, the edited one stays")
        << 1 << EditorSave::Outcome::Saved << u"https://a.example"_s << u"New name"_s
        << QStringList{};
    QTest::newRow("Add as Duplicate: the edited one takes the destination")
        << 2 << EditorSave::Outcome::Saved << u"https://b.example"_s << u"B"_s << QStringList{};
    QTest::newRow("Cancel: nothing")
        << 3 << EditorSave::Outcome::StayOpen << u"https://a.example"_s << u"B"_s << QStringList{};
}

// Edits `a` so that its destination collides with `b`, then follows both items through each of the
// four answers.
void TestEditorSave::duplicateAlert()
{
    QFETCH(int, answer);
    QFETCH(EditorSave::Outcome, outcome);
    QFETCH(QString, edited);
    QFETCH(QString, other);
    QFETCH(QStringList, opened);
    Fixture f;
    Vantle a = f.add(u"https://a.example"_s, VantleKind::Web);
    Vantle b = f.add(u"https://b.example"_s, VantleKind::Web);
    b.name = u"B"_s;
    // Stored under the name "B" so that the alert text and the `other` column can tell it from the
    // name typed into the form.
    f.store.update(b);
    EditorForm form = f.form({}, a);
    form.destinationEdited(u"https://b.example"_s);
    form.name = u"New name"_s;
    f.dialogs.answer = answer;
    QCOMPARE(f.save(form), outcome);
    QCOMPARE(f.dialogs.shown, QStringList{u"This vantle already exists"_s});
    QCOMPARE(f.dialogs.informed, QStringList{u"B\nhttps://b.example"_s});
    // True for every answer: even "Add as Duplicate" moves the edited item to the new destination
    // instead of creating a third.
    QCOMPARE(f.store.items().size(), 2);
    const auto find = [&](const QUuid &id) {
        for (const Vantle &item : f.store.items()) {
            if (item.id == id)
                return item;
        }
        return Vantle{.kind = VantleKind::Unknown};
    };
    QCOMPARE(find(a.id).target, edited);
    QCOMPARE(find(b.id).name, other);
    QCOMPARE(f.workspace.requests, opened);
    // Opening from the alert counts as a use of the existing item; the other three answers leave
    // its count at 0.
    QCOMPARE(find(b.id).openCount, opened.isEmpty() ? 0 : 1);
}

void TestEditorSave::batch_data()
{
    // One answer per collision, in order. The two collisions offer different choices: 2 means
    // "update" for the target already in the library, but "cancel" for the repeat within the
    // batch.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<EditorSave::Outcome>("outcome");
    QTest::addColumn<QStringList>("targets"); // in the library afterwards
    QTest::addColumn<QString>("existingNotes");

    // The batch: a.example (in the library), c.example, c.example again.
    QTest::newRow("update the existing, skip the repeat")
        << QList<int>{2, 0} << EditorSave::Outcome::Saved
        << QStringList{u"https://a.example"_s, u"https://c.example"_s} << u"shared"_s;
    // Skipping leaves the existing item without the shared notes, while the first c.example, which
    // collides with nothing, is still added.
    QTest::newRow("every collision skipped still saves")
        << QList<int>{0, 0} << EditorSave::Outcome::Saved
        << QStringList{u"https://a.example"_s, u"https://c.example"_s} << QString();
    // The first 2 chooses the update and the second cancels. The notes stay empty and c.example is
    // absent, so writing must wait until every collision has been answered.
    QTest::newRow("cancel writes nothing, not even the update decided before")
        << QList<int>{2, 2} << EditorSave::Outcome::StayOpen << QStringList{u"https://a.example"_s}
        << QString();
}

void TestEditorSave::batch()
{
    QFETCH(QList<int>, answers);
    QFETCH(EditorSave::Outcome, outcome);
    QFETCH(QStringList, targets);
    QFETCH(QString, existingNotes);
    Fixture f;
    f.add(u"https://a.example"_s, VantleKind::Web);
    EditorForm form =
        f.form({u"https://a.example"_s, u"https://c.example"_s, u"https://c.example"_s});
    // The notes serve as a marker: they appear on the existing item only if its update was really
    // written.
    form.notes = u"shared"_s;
    f.dialogs.answers = answers;
    QCOMPARE(f.save(form), outcome);
    // Exactly two alerts in every row: one for a.example and one for the second c.example.
    QCOMPARE(f.dialogs.shown,
             (QStringList{u"This target already exists"_s, u"This target already exists"_s}));
    QStringList actual;
    for (const Vantle &item : f.store.items())
        actual << item.target;
    // The order counts too: the item that was there first comes before the new one.
    QCOMPARE(actual, targets);
    // Every row expects a.example in the library, so the lookup finds an item to dereference.
    QCOMPARE(f.withTarget(u"https://a.example"_s)->notes, existingNotes);
}

void TestEditorSave::folderOptionOnlyForFolders()
{
    Fixture f;
    QDir(f.dir.path()).mkpath(u"Projects"_s);
    EditorForm form = f.form();
    form.destinationEdited(f.dir.filePath(u"Projects"_s));
    // Has to follow the destination edit: the form ignores the switch while no folder is entered.
    form.setTerminalOn(true);
    QCOMPARE(f.save(form), EditorSave::Outcome::Saved);
    QVERIFY(f.store.items().first().openFolderInTerminal);
}

void TestEditorSave::aFileWithASpaceInItsName()
{
    // Opened on the program: the editor shows the path, and saving reads it back.
    Fixture f;
    const QString file = f.dir.filePath(u"Report 2026.txt"_s);
    // Creates an empty file, so the path names something that exists.
    QFile(file).open(QIODevice::WriteOnly);
    // Built directly because form() takes text, while this candidate comes from a file URL.
    EditorForm form(f.parser, f.catalog, {*f.parser.candidate(QUrl::fromLocalFile(file))}, {});
    // The field shows the plain path with its space, not a URL with "%20". Saving has to read that
    // text back as one destination and store the same path.
    QCOMPARE(form.destination, file);
    QCOMPARE(f.save(form), EditorSave::Outcome::Saved);
    QCOMPARE(f.store.items().size(), 1);
    QCOMPARE(f.store.items().first().target, file);
}

QTEST_GUILESS_MAIN(TestEditorSave)
#include "tst_editorsave.moc"
