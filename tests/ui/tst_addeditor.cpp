/*
 * Drives the window for adding and editing Vantles with real key presses and clicks, then checks
 * what reached the store. A test builds one Fixture, opens one editor from it and reads the result
 * back from the same fixture's store and dialogs. The arguments of open() choose the mode: no
 * target gives an empty form, several give a batch, and a Vantle to edit gives the edit form. A
 * saved editor destroys itself, which a test sees as its QPointer turning null; an editor left
 * unsaved is closed by the test.
 */
#include "fakes/editorfixture.h"
#include "ui/editor/addeditorcontroller.h"
#include "ui/editor/editordropbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : EditorFixture {
    // The QPointer doesn't own the editor, it only turns null once the editor is destroyed, so it
    // can be tested safely after a save.
    QPointer<AddEditorController> open(const QStringList &targets = {},
                                       const std::optional<Vantle> &editing = std::nullopt)
    {
        QList<VantleCandidate> candidates;
        // The candidate is dereferenced unchecked, so targets passed here must be readable by the
        // parser; the unreadable case is typed into the field instead.
        for (const QString &target : targets)
            candidates << *parser.candidate(target);
        auto *editor = new AddEditorController({store, dialogs, workspace, parser, catalog},
                                               candidates, editing);
        editor->showOver(nullptr);
        return editor;
    }
};

} // namespace

class TestAddEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void severalDestinationsMakeABatch();
    void typingAndSavingAdds();
    void anUnreadableDestinationBeepsAndStays();
    void folderOptionAndChosenApplication();
    void aDropReplacesTheDestinations();
    void editingShowsTheVantle();
};

void TestAddEditor::severalDestinationsMakeABatch()
{
    Fixture f;
    QPointer<AddEditorController> editor =
        f.open({u"https://a.example"_s, u"https://b.example"_s, u"https://c.example"_s});
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QCOMPARE(editor->windowTitle(), u"Add Vantle"_s);
    QCOMPARE(editor->destinationField()->text(), u"3 destinations — see summary above"_s);
    QVERIFY(!editor->destinationField()->isEnabled());
    QCOMPARE(editor->nameField()->text(), u"Names detected automatically"_s);
    QVERIFY(!editor->nameField()->isEnabled());
    QCOMPARE(editor->saveButton()->text(), u"Auto-create 3 Vantles"_s);
    QVERIFY(editor->dropBox()->isHidden());
    QVERIFY(!editor->batchList()->isHidden());
    QCOMPARE(editor->summaryLabel()->text(),
             u"3 items will be created with the shared tags and note below."_s);
    // The destination and name fields are disabled in a batch, so the tags field takes the focus.
    // It is waited for because focus may arrive after the window is active.
    QTRY_COMPARE(QApplication::focusWidget(), editor->tagsField());
    QTest::keyClicks(editor->tagsField(), u"Work"_s);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QCOMPARE(f.store.items().size(), 3);
    QCOMPARE(f.store.items().first().tags, QStringList{u"Work"_s});
    // QTRY keeps running the event loop until the editor is gone, so a deletion that is put off
    // until after the click still counts.
    QTRY_VERIFY(!editor);
}

void TestAddEditor::typingAndSavingAdds()
{
    Fixture f;
    QPointer<AddEditorController> editor = f.open();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QSignalSpy saved(editor.data(), &AddEditorController::saved);
    QTRY_COMPARE(QApplication::focusWidget(), editor->destinationField());
    QTest::keyClicks(editor->destinationField(), u"qt.io"_s);
    QCOMPARE(editor->nameField()->text(), u"Qt"_s);
    QTest::keyClicks(editor->notesField(), u"docs"_s);
    // Return saves.
    QTest::keyClick(editor->notesField(), Qt::Key_Return);
    // Checked without waiting: the save has to be done by the time the key press returns.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(f.store.items().size(), 1);
    QCOMPARE(f.store.items().first().target, u"https://qt.io"_s);
    QCOMPARE(f.store.items().first().notes, u"docs"_s);
    QTRY_VERIFY(!editor);
}

void TestAddEditor::anUnreadableDestinationBeepsAndStays()
{
    Fixture f;
    QPointer<AddEditorController> editor = f.open();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QTest::keyClicks(editor->destinationField(), u"no destination here"_s);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QCOMPARE(f.dialogs.beeps, 1);
    QVERIFY(f.store.items().isEmpty());
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    // The click was on the save button, so this shows that the failed save leads the user back to
    // the field to correct.
    QCOMPARE(QApplication::focusWidget(), editor->destinationField());
    editor->close();
}

void TestAddEditor::folderOptionAndChosenApplication()
{
    Fixture f;
    QDir(f.dir.path()).mkpath(u"Projects"_s);
    f.catalog.applications = {{u"/apps/files.desktop"_s, u"Files"_s}};
    QPointer<AddEditorController> editor = f.open({f.dir.filePath(u"Projects"_s)});
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QVERIFY(editor->terminalCheck()->isEnabled());
    // The catalog holds one application, so the second entry is the box's own.
    QCOMPARE(editor->openWithBox()->count(), 2);
    editor->terminalCheck()->click();
    QVERIFY(editor->terminalCheck()->isChecked());
    // Terminal and chosen application exclude each other: ticking the check disables the box, and
    // choosing an application below unticks the check and enables the box again.
    QVERIFY(!editor->openWithBox()->isEnabled());
    f.dialogs.application = u"/opt/tools/term-files.desktop"_s;
    QPushButton *chooseApp = nullptr;
    // The button is found by its label, so rewording it leaves chooseApp null and the test stops
    // at the check after the loop.
    for (QPushButton *button : editor->findChildren<QPushButton *>()) {
        if (button->text() == u"Choose App…"_s)
            chooseApp = button;
    }
    QVERIFY(chooseApp);
    QTest::mouseClick(chooseApp, Qt::LeftButton);
    // This application isn't in the catalog; its name comes from the file name without the
    // ".desktop" ending.
    QCOMPARE(editor->openWithBox()->currentText(), u"term-files"_s);
    QVERIFY(!editor->terminalCheck()->isChecked());
    QVERIFY(editor->openWithBox()->isEnabled());
    editor->close();
}

void TestAddEditor::aDropReplacesTheDestinations()
{
    // What the drop box hands on (its drag handling is the shelf's, tested there).
    Fixture f;
    QPointer<AddEditorController> editor = f.open({u"https://a.example"_s});
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // One destination was open and two are dropped: the button must say 2, not 3, because a drop
    // replaces and doesn't append.
    Q_EMIT editor->dropBox()->dropped(
        {*f.parser.candidate(u"https://b.example"_s), *f.parser.candidate(u"https://c.example"_s)},
        true);
    QCOMPARE(editor->saveButton()->text(), u"Auto-create 2 Vantles"_s);
    QVERIFY(editor->dropBox()->isHidden());
    QCOMPARE(editor->batchList()->text(), u"B — https://b.example\nC — https://c.example"_s);
    editor->close();
}

void TestAddEditor::editingShowsTheVantle()
{
    Fixture f;
    Vantle vantle = f.add(u"https://qt.io"_s, VantleKind::Web);
    vantle.tags = {u"Work"_s, u"Reading"_s};
    f.store.update(vantle);
    // Read back so that the editor starts from what the store holds after the update; the expected
    // tag text is built from this copy too.
    vantle = f.store.items().first();
    QPointer<AddEditorController> editor = f.open({}, vantle);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QCOMPARE(editor->windowTitle(), u"Edit Vantle"_s);
    QCOMPARE(editor->destinationField()->text(), u"https://qt.io"_s);
    QCOMPARE(editor->tagsField()->text(), vantle.tags.join(u", "_s));
    // Without clearing, the typed text would be added to the name already there.
    editor->nameField()->clear();
    QTest::keyClicks(editor->nameField(), u"Qt Home"_s);
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QVERIFY(f.dialogs.shown.isEmpty()); // its own destination is no duplicate
    QCOMPARE(f.store.items().size(), 1);
    QCOMPARE(f.store.items().first().name, u"Qt Home"_s);
    QTRY_VERIFY(!editor);
}

// The test class is declared in a .cpp, so its moc output has to be included after it, or the
// Q_OBJECT parts would not link.
QTEST_MAIN(TestAddEditor)
#include "tst_addeditor.moc"
