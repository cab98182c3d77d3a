/*
 * Checks the shortcut, data and icon cache controls of the settings window by clicking and typing
 * into them. Each test builds a fresh SettingsFixture and compares three sides: what the controls
 * show, what the preferences or the store now hold, and which sheets, beeps or calls the fixture
 * noted. Rows for Vantles are built again when the store changes, so the tests wait for the new
 * rows and fetch them anew. Recording a shortcut switches on a state that is asked through a
 * static call, so each recording started here is brought to an end, by an accepted combination or
 * by Escape.
 */
#include "core/shortcuts/shortcutrecordingstate.h"
#include "settings/settingsfixture.h"
#include "ui/settings/datatab.h"
#include "ui/settings/deletelinksalert.h"
#include "ui/settings/shortcutrecorderbutton.h"
#include "ui/settings/shortcutstab.h"
#include "ui/settings/shortcuttagrow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The two refusals are told apart by their source: this one is for a combination the program
// itself already uses, the next for one that the availability check turns down.
const QString assigned = u"That shortcut is already assigned in Dodazev. Remove the existing "
                         u"assignment or choose another combination."_s;
const QString unavailable = u"That shortcut is unavailable. It may be reserved by the desktop or "
                            u"another app. Choose another combination."_s;
const QString recordingTitle = u"Press shortcut… (Esc cancels)"_s;

// The Linux form of a key combination: Ctrl is Command, Alt is Option.
struct Keys {
    // The key and its modifiers travel as one test column and are passed on to QTest::keyClick().
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

} // namespace

class TestSettingsTabs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recording_data();
    void recording();
    void removeAndRestoreDefaults();
    void desktopRoute();
    void vantleShortcuts();
    void vantleShortcutMarks();
    void selectAll();
    void deleteChecked_data();
    void deleteChecked();
    void refreshIcons();
};

void TestSettingsTabs::recording_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("refusal"); // empty: taken
    QTest::addColumn<QString>("title");   // the recorder's title afterwards
    QTest::addColumn<QString>("stored");  // the label stored for "Show Dodazev"

    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Ctrl+Alt+/ is the default of the add shortcut. It is refused although the availability check
    // says yes, so the program's own assignments are checked apart from the system's.
    QTest::newRow("the add shortcut's combination")
        << Keys{Qt::Key_Slash, ctrlAlt} << true << assigned << recordingTitle << QString();
    // Help has no row in the tab to change it, yet its combination counts as assigned.
    QTest::newRow("the fixed help combination")
        << Keys{Qt::Key_Question, Qt::ControlModifier | Qt::ShiftModifier} << true << assigned
        << recordingTitle << QString();
    // Nothing in the program uses Ctrl+K here; the refusal comes from the false in the second
    // column alone.
    QTest::newRow("refused by the system") << Keys{Qt::Key_K, Qt::ControlModifier} << false
                                           << unavailable << recordingTitle << QString();
    // The combination is not taken here although the refusal is empty: no sheet opens, and the
    // recorder gives the reason in its own title, beeps and goes on recording.
    QTest::newRow("no modifier that commands")
        << Keys{Qt::Key_A, Qt::NoModifier} << true << QString()
        << u"Use Ctrl, Alt, Super, or an F-key"_s << QString();
    // Ctrl is stored as ⌘ and Meta as ⌃, so Ctrl+Meta+K becomes "⌃⌘K". The title is back to "+"
    // once the combination is taken.
    QTest::newRow("a free combination") << Keys{Qt::Key_K, Qt::ControlModifier | Qt::MetaModifier}
                                        << true << QString() << u"+"_s << u"⌃⌘K"_s;
    // A function key needs no modifier, unlike the letter A above.
    QTest::newRow("a function key alone")
        << Keys{Qt::Key_F6, Qt::NoModifier} << true << QString() << u"+"_s << u"F6"_s;
}

void TestSettingsTabs::recording()
{
    QFETCH(Keys, keys);
    QFETCH(bool, available);
    QFETCH(QString, refusal);
    QFETCH(QString, title);
    QFETCH(QString, stored);

    SettingsFixture f;
    // Gives the row's answer for any combination, so the outcome does not depend on which keys the
    // machine running the test has free.
    f.controller.setShortcutAvailable([available](const KeyboardShortcut &) { return available; });
    f.show();
    ShortcutTagRow *show = f.controller.shortcuts().shortcutRows().first();
    // The recorder is shown while the row has no shortcut, so the default has to be removed first.
    show->removeButton()->click();
    QVERIFY(!f.preferences.showShortcut().isEnabled());
    ShortcutRecorderButton *recorder = show->recorder();
    QVERIFY(recorder->isVisibleTo(show));

    recorder->click();
    QVERIFY(recorder->isRecording());
    QVERIFY(ShortcutRecordingState::isActive());
    QCOMPARE(recorder->text(), recordingTitle);
    QTest::keyClick(recorder, keys.key, keys.modifiers);

    // An empty string here means that no sheet was opened.
    QCOMPARE(f.takeSheet(), refusal);
    // From here an empty stored label stands for "refused": one beep, still recording, recorder
    // still shown. A taken combination gives the opposite of each.
    QCOMPARE(f.dialogs.beeps, stored.isEmpty() ? 1 : 0);
    QCOMPARE(recorder->text(), title);
    QCOMPARE(f.preferences.showShortcut().label, stored);
    QCOMPARE(recorder->isRecording(), stored.isEmpty());
    QCOMPARE(ShortcutRecordingState::isActive(), stored.isEmpty());
    QCOMPARE(recorder->isVisibleTo(show), stored.isEmpty());
    if (!stored.isEmpty()) {
        // The preferences keep the label with symbols, while the row shows the form that
        // linuxLabel() makes of it.
        QCOMPARE(show->label()->text(), KeyboardShortcut::linuxLabel(stored));
        return;
    }
    // Escape ends recording and gives the hot keys back.
    QTest::keyClick(recorder, Qt::Key_Escape);
    QVERIFY(!recorder->isRecording());
    QCOMPARE(recorder->text(), u"+"_s);
    QVERIFY(!ShortcutRecordingState::isActive());
}

void TestSettingsTabs::removeAndRestoreDefaults()
{
    SettingsFixture f;
    // These pointers are used up to the end of the test, so the application rows must outlive both
    // the removal and the restore; unlike the Vantle rows, they are updated in place.
    const QList<ShortcutTagRow *> rows = f.controller.shortcuts().shortcutRows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.first()->label()->text(), u"Ctrl+/"_s);
    for (ShortcutTagRow *row : rows)
        row->removeButton()->click();
    // Removed is stored as a record of its own: no way back to the default.
    QCOMPARE(f.defaults.bytes(u"showShortcutData"_s).has_value(), true);
    QVERIFY(!f.preferences.showShortcut().isEnabled());
    // The window is not shown in this test, so isVisible() would be false throughout.
    // isVisibleTo() asks whether the tag would show if its row did.
    QVERIFY(!rows.first()->shortcutTag()->isVisibleTo(rows.first()));

    // The button is found by its title, so a change of that text has to be made here as well;
    // otherwise nothing is clicked and the comparisons below fail.
    for (QPushButton *button : f.controller.findChildren<QPushButton *>()) {
        if (button->text() == u"Restore Defaults")
            button->click();
    }
    QCOMPARE(f.preferences.showShortcut(), KeyboardShortcut::showDefault());
    QCOMPARE(f.preferences.addShortcut(), KeyboardShortcut::addDefault());
    QCOMPARE(f.preferences.pasteShortcut(), KeyboardShortcut::pasteDefault());
    QCOMPARE(f.preferences.favoriteShortcut(), KeyboardShortcut::favoriteDefault());
    for (ShortcutTagRow *row : rows)
        QVERIFY(row->shortcutTag()->isVisibleTo(row));
}

// Where the desktop binds the keys: held by the program, only words; bound
// by the desktop's configuration, its lines follow every change of a
// shortcut, and the write button hands them on.
void TestSettingsTabs::desktopRoute()
{
    SettingsFixture f;
    ShortcutsTab &tab = f.controller.shortcuts();
    // Without a route the tab shows neither the words nor the lines.
    QVERIFY(!tab.desktopLines()->isVisibleTo(&tab));
    QVERIFY(!tab.routeDescription()->isVisibleTo(&tab));

    tab.setDesktopRoute({.description = u"Held <b>here</b>."_s});
    QVERIFY(tab.routeDescription()->isVisibleTo(&tab));
    // Plain text shows the "<b>" as typed instead of making the word bold.
    QCOMPARE(tab.routeDescription()->textFormat(), Qt::PlainText);
    QVERIFY(!tab.desktopLines()->isVisibleTo(&tab));
    QVERIFY(!tab.writeLinesButton()->isVisibleTo(&tab));

    int writes = 0;
    // The lines come from a function and not from a fixed text, so the tab can ask again whenever
    // a shortcut changes. It reads the fixture's preferences by reference.
    tab.setDesktopRoute({.description = u"Sway binds keys itself."_s,
                         .lines = [&f] { return f.preferences.showShortcut().linuxLabel(); },
                         .write = [&writes] { ++writes; },
                         .writeTitle = u"Write and Reload Sway"_s});
    QVERIFY(tab.desktopLines()->isVisibleTo(&tab));
    QCOMPARE(tab.desktopLines()->toPlainText(), u"Ctrl+/"_s);
    // Borrowing the add shortcut's default is enough to change the lines from "Ctrl+/" to
    // "Ctrl+Alt+/", with no second call of setDesktopRoute().
    f.preferences.setShowShortcut(KeyboardShortcut::addDefault());
    QCOMPARE(tab.desktopLines()->toPlainText(), u"Ctrl+Alt+/"_s);
    QCOMPARE(tab.writeLinesButton()->text(), u"Write and Reload Sway"_s);
    tab.writeLinesButton()->click();
    QCOMPARE(writes, 1);
}

void TestSettingsTabs::vantleShortcuts()
{
    SettingsFixture f;
    f.show();
    ShortcutsTab &tab = f.controller.shortcuts();
    // Collects the texts a user could read in the list; hidden and empty labels are left out so
    // that the hint can be compared alone.
    const auto labels = [&] {
        QStringList texts;
        for (QLabel *label : tab.vantleList()->findChildren<QLabel *>()) {
            if (label->isVisibleTo(tab.vantleList()) && !label->text().isEmpty())
                texts << label->text();
        }
        return texts;
    };
    QCOMPARE(labels(), QStringList{u"Add a Vantle to assign its shortcut here."_s});

    const Vantle b = f.addVantle(u"b"_s);
    const Vantle a = f.addVantle(u"a"_s);
    // The rows follow the store through the event loop, so the test waits for them. The row of a
    // comes first although b was added before it.
    QTRY_COMPARE(tab.vantleRows().size(), 2);
    ShortcutTagRow *first = tab.vantleRows().first();
    QVERIFY(labels().contains(u"a"_s));

    // a gets ⌃⌥K; then b may not have it.
    first->recorder()->click();
    QTest::keyClick(first->recorder(), Qt::Key_K, Qt::MetaModifier | Qt::AltModifier);
    QCOMPARE(f.store.vantle(a.id)->shortcut->label, u"⌃⌥K"_s);
    // Storing the shortcut builds the rows again. Waiting for a different first row makes sure
    // that the old ones are gone from the list, and the size is tested first so that first() is
    // not called on an empty list. The old pointer is not used after this.
    QTRY_VERIFY(tab.vantleRows().size() == 2 && tab.vantleRows().first() != first);
    ShortcutTagRow *second = tab.vantleRows().at(1);
    second->recorder()->click();
    QTest::keyClick(second->recorder(), Qt::Key_K, Qt::MetaModifier | Qt::AltModifier);
    QCOMPARE(f.takeSheet(), assigned);
    QVERIFY(!f.store.vantle(b.id)->shortcut);
    // A refused combination leaves the recorder running, so Escape is needed before another
    // recorder is used.
    QVERIFY(second->recorder()->isRecording());
    QTest::keyClick(second->recorder(), Qt::Key_Escape);

    // Nor may an application shortcut take it.
    ShortcutTagRow *show = tab.shortcutRows().first();
    // Frees the application row so that its recorder appears, as in recording().
    show->removeButton()->click();
    show->recorder()->click();
    QTest::keyClick(show->recorder(), Qt::Key_K, Qt::MetaModifier | Qt::AltModifier);
    QCOMPARE(f.takeSheet(), assigned);
    QTest::keyClick(show->recorder(), Qt::Key_Escape);

    // × removes the Vantle's shortcut.
    tab.vantleRows().first()->removeButton()->click();
    QVERIFY(!f.store.vantle(a.id)->shortcut);
}

void TestSettingsTabs::vantleShortcutMarks()
{
    SettingsFixture f;
    f.show();
    const Vantle held = f.addVantle(u"held"_s, {}, KeyboardShortcut{40, 0x1100, u"⌃⌘K"_s});
    f.addVantle(u"free"_s);
    // Counts the warning signs that also explain themselves; a sign without a tool tip would not
    // be counted.
    const auto marks = [&] {
        int count = 0;
        for (QLabel *label : f.controller.shortcuts().vantleList()->findChildren<QLabel *>())
            count += label->text() == u"⚠︎" && !label->toolTip().isEmpty() ? 1 : 0;
        return count;
    };
    QCOMPARE(marks(), 0);
    f.controller.setUnavailableShortcuts({held.id});
    // The marks appear once the rows have been brought up to date, hence the wait.
    QTRY_COMPARE(marks(), 1);
    f.controller.setUnavailableShortcuts({});
    QTRY_COMPARE(marks(), 0);
    // Where the desktop binds the keys, nothing here could hold them: no mark.
    f.controller.setUnavailableShortcuts({held.id});
    QTRY_COMPARE(marks(), 1);
    // The id is still in the unavailable set; heldHere = false alone takes the mark away. The mark
    // is put back just before, so that its going is due to the route.
    f.controller.shortcuts().setDesktopRoute(
        {.description = u"Sway binds keys itself."_s, .heldHere = false});
    QTRY_COMPARE(marks(), 0);
}

void TestSettingsTabs::selectAll()
{
    SettingsFixture f;
    f.show();
    const Vantle a = f.addVantle(u"a"_s);
    f.addVantle(u"b"_s);
    f.addVantle(u"c"_s);
    DataTab &tab = f.controller.data();
    QCOMPARE(tab.linksTable()->rowCount(), 3);
    QCOMPARE(tab.selectAll()->checkState(), Qt::Unchecked);
    QVERIFY(!tab.deleteChecked()->isEnabled());

    // Column 0 holds a widget around the check box, not the box itself, so the box is looked up
    // inside it. Row 0 is a.
    tab.linksTable()->cellWidget(0, 0)->findChild<QCheckBox *>()->click();
    QCOMPARE(tab.checkedLinks(), QSet<QUuid>{a.id});
    QCOMPARE(tab.selectAll()->checkState(), Qt::PartiallyChecked);
    QVERIFY(tab.deleteChecked()->isEnabled());
    // A click on the partly checked box checks everything; the next click clears everything.
    tab.selectAll()->click();
    QCOMPARE(tab.checkedLinks().size(), 3);
    QCOMPARE(tab.selectAll()->checkState(), Qt::Checked);
    QVERIFY(tab.linksTable()->cellWidget(2, 0)->findChild<QCheckBox *>()->isChecked());
    tab.selectAll()->click();
    QVERIFY(tab.checkedLinks().isEmpty());
    QCOMPARE(tab.selectAll()->checkState(), Qt::Unchecked);

    // A Vantle deleted elsewhere leaves the checked set.
    tab.selectAll()->click();
    f.store.deleteVantle(a.id);
    // Of the three checked ids two are left, and as both remaining rows are checked the box stays
    // fully checked.
    QCOMPARE(tab.checkedLinks().size(), 2);
    QCOMPARE(tab.selectAll()->checkState(), Qt::Checked);
}

void TestSettingsTabs::deleteChecked_data()
{
    QTest::addColumn<int>("checked");
    QTest::addColumn<QStringList>("typed"); // one after the other; the last counts
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("deletes");

    // "Delete" leaves the button off and "delete" then turns it on, which shows that the button
    // follows each change of the text. The title uses the singular for one link.
    QTest::newRow("one, confirmed")
        << 1 << QStringList{u"Delete"_s, u"delete"_s} << u"Delete 1 checked link?"_s << true;
    QTest::newRow("two, confirmed")
        << 2 << QStringList{u"delete"_s} << u"Delete 2 checked links?"_s << true;
    QTest::newRow("capital letter")
        << 2 << QStringList{u"Delete"_s} << u"Delete 2 checked links?"_s << false;
    // The word is compared as typed, without trimming.
    QTest::newRow("leading space")
        << 2 << QStringList{u" delete"_s} << u"Delete 2 checked links?"_s << false;
}

void TestSettingsTabs::deleteChecked()
{
    QFETCH(int, checked);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(bool, deletes);

    SettingsFixture f;
    const Vantle a = f.addVantle(u"a"_s);
    const Vantle b = f.addVantle(u"b"_s);
    f.addVantle(u"c"_s);
    f.show();
    DataTab &tab = f.controller.data();
    // Checks the rows from the top: a for one, a and b for two. c is left unchecked in each case.
    for (int row = 0; row < checked; ++row)
        tab.linksTable()->cellWidget(row, 0)->findChild<QCheckBox *>()->click();
    tab.deleteChecked()->click();
    // The alert is a child of the controller, so it can be found by its type, and the same search
    // finds nothing once it is gone.
    auto *alert = f.controller.findChild<DeleteLinksAlert *>();
    QVERIFY(alert);
    QTRY_VERIFY(alert->isVisible());
    QCOMPARE(alert->windowTitle(), message);
    QVERIFY(!alert->deleteButton()->isEnabled());
    for (const QString &text : typed) {
        alert->field()->setText(text);
        QCOMPARE(alert->deleteButton()->isEnabled(), text == u"delete");
    }
    // Return confirms nothing.
    QTest::keyClick(alert->field(), Qt::Key_Return);
    QVERIFY(alert->isVisible());
    // The rows that end on a wrong word cannot use the button, so they leave the alert with
    // Escape.
    if (alert->deleteButton()->isEnabled())
        alert->deleteButton()->click();
    else
        QTest::keyClick(alert, Qt::Key_Escape);
    // Waits for the alert to be destroyed and not just hidden.
    QTRY_VERIFY(!f.controller.findChild<DeleteLinksAlert *>());

    // With two links checked, 3 - 2 leaves one; after a cancel all three remain.
    QCOMPARE(f.store.items().size(), deletes ? 3 - checked : 3);
    QCOMPARE(f.store.vantle(a.id).has_value(), !deletes);
    if (deletes) {
        // A deleted Vantle leaves its id in the library's deleted set.
        QVERIFY(f.store.library().deleted.contains(a.id));
        QVERIFY(tab.checkedLinks().isEmpty());
        QVERIFY(!tab.deleteChecked()->isEnabled());
        // b is the second row, so it survives when one link is checked and goes when two are.
        QCOMPARE(f.store.vantle(b.id).has_value(), checked < 2);
    } else {
        // Cancelling keeps the check marks, so the user can try again without choosing the links
        // anew.
        QCOMPARE(tab.checkedLinks().size(), checked);
    }
}

void TestSettingsTabs::refreshIcons()
{
    SettingsFixture f;
    // A spy records signals from the moment it is made, so it has to exist before the click.
    QSignalSpy requested(&f.controller, &PreferencesController::refreshIconsRequested);
    for (QPushButton *button : f.controller.findChildren<QPushButton *>()) {
        if (button->text() == u"Refresh Icon Cache")
            button->click();
    }
    // One click does both things once: it refreshes the cache and sends the signal on.
    QCOMPARE(f.icons.refreshes, 1);
    QCOMPARE(requested.size(), 1);
}

// Supplies main() with a QApplication, which the widgets need before a fixture can be built.
QTEST_MAIN(TestSettingsTabs)
#include "tst_settingstabs.moc"
