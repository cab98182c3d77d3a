/*
 * Runs the whole program on platform fakes, but with real global shortcuts, changes settings
 * through the controls of the settings window and checks the effect elsewhere: on the shelf, in
 * the preferences, in the data file or on the X server. Each test builds its own Program, which
 * launches the application over a temporary folder with one web link. Key presses travel through
 * the X server and come back as events, so their effects are awaited with the QTRY macros.
 * Recording state and dark appearance are shared by the process, so the tests that change them
 * also put them back.
 */
#include "app/appdelegate.h"
#include "core/ports/hotkeysystem.h"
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
#include "platform/linux/hotkeysystems.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/memorydefaultsstore.h"
#include "ui/icons/kindsymboliconsource.h"
#include "ui/settings/colorstab.h"
#include "ui/settings/colorwell.h"
#include "ui/settings/datatab.h"
#include "ui/settings/groupcolorrow.h"
#include "ui/settings/preferencescontroller.h"
#include "ui/settings/searchenginetextfield.h"
#include "ui/settings/searchtab.h"
#include "ui/settings/settingstabscontroller.h"
#include "ui/settings/shortcutrecorderbutton.h"
#include "ui/settings/shortcutstab.h"
#include "ui/settings/shortcuttagrow.h"
#include "ui/settings/valueslider.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The program as it runs, with its real global shortcuts on this X server:
// the settings window changes it, and the test looks at it from outside.
struct Program : PlatformFakes {
    // The order of these members matters: the folder and the hot key system are used to build the
    // application, and so must exist before it and outlive it.
    QTemporaryDir dir;
    std::unique_ptr<HotKeySystem> hotKeys = createHotKeySystem();
    AppDelegate app{platform(*hotKeys), {dir.filePath(u"data"_s), std::chrono::hours(1)}};

    Program()
    {
        app.finishLaunching();
        // One web link is enough for what the tests look up by position: a row on the shortcuts
        // tab and a single group on the shelf.
        app.store().add({VantleCandidate{.target = u"https://one.example"_s,
                                         .name = u"One"_s,
                                         .kind = VantleKind::Web}},
                        {}, QString(), std::nullopt, false);
    }

    // Opens the window before touching it, as settings() is dereferenced at once. The tests use
    // tabs 0 general, 1 appearance, 2 layout, 3 colors, 4 search, 5 data and 6 shortcuts.
    PreferencesController &openSettings(int tab)
    {
        app.showSettings();
        PreferencesController &settings = *app.settings();
        settings.tabs().setCurrentIndex(tab);
        return settings;
    }

    // Needs openSettings() first. Gives null when no control has both this name and this type.
    template <typename T> T *find(const QString &name) const
    {
        return app.settings()->findChild<T *>(name);
    }

    // Matches the whole label, including the single character "…", and returns the first hit or
    // null.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *button : app.settings()->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // A key pressed on the keyboard, to whichever window has the focus.
    static void press(const QString &keys)
    {
        // xdotool first lifts modifiers that are held down, so that they do not change the
        // combination. The key goes through the server, where grabs apply, and not straight to a
        // widget.
        QProcess::execute(u"xdotool"_s, {u"key"_s, u"--clearmodifiers"_s, keys});
    }
};

} // namespace

class TestSettingsEffects : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recordingSuspendsTheGlobalShortcuts();
    void recordedShortcutIsGrabbed();
    void generalHidesTheSidebar();
    void appearanceMakesTheProgramDark();
    void layoutSizesTheShelfIcons();
    void colorTintsTheShelfGroup();
    void searchEngineServesTheFilterField();
    void dataFileSwitched();
};

void TestSettingsEffects::recordingSuspendsTheGlobalShortcuts()
{
    Program p;
    PreferencesController &settings = p.openSettings(6);
    // The recorder can only receive keys while its window is active.
    QVERIFY(QTest::qWaitForWindowActive(&settings));
    ShortcutTagRow *row = settings.shortcuts().vantleRows().first();
    ShortcutRecorderButton *recorder = row->recorder();
    recorder->click();
    QVERIFY(recorder->isRecording());

    // Ctrl+/ shows the shelf, except while recording: then the recorder gets
    // it and refuses it, as the show shortcut holds it.
    Program::press(u"ctrl+slash"_s);
    QMessageBox *alert = nullptr;
    // The assignment sits inside the condition because QTRY_VERIFY evaluates it again and again,
    // and the alert does not exist until the press has arrived.
    QTRY_VERIFY((alert = settings.findChild<QMessageBox *>()) && alert->isVisible());
    QVERIFY(alert->informativeText().contains(u"already assigned"_s));
    QCOMPARE(p.dialogs.beeps, 1);
    // A hidden shelf shows that the global grab was really released, and not merely that the
    // recorder saw the key as well.
    QVERIFY(!p.app.shelf()->isShown());
    alert->close();
    // A refusal does not end the recording; the user may try another combination.
    QVERIFY(recorder->isRecording());

    // Closing the alert hands activation back with a delay. Escape sent earlier could miss the
    // recorder.
    QTRY_VERIFY(QApplication::activeWindow() == &settings);
    recorder->setFocus();
    Program::press(u"Escape"_s);
    QTRY_VERIFY(!recorder->isRecording());
    QVERIFY(!ShortcutRecordingState::isActive());
    // The same press as before now shows the shelf, so the grab has come back.
    Program::press(u"ctrl+slash"_s);
    QTRY_VERIFY(p.app.shelf()->isShown());
}

void TestSettingsEffects::recordedShortcutIsGrabbed()
{
    Program p;
    PreferencesController &settings = p.openSettings(6);
    QVERIFY(QTest::qWaitForWindowActive(&settings));
    ShortcutTagRow *show = settings.shortcuts().shortcutRows().first();
    show->removeButton()->click();
    show->recorder()->click();
    Program::press(u"ctrl+k"_s);
    // The stored label keeps the Mac notation ⌘K, while the row shows the same combination as
    // Ctrl+K.
    QTRY_COMPARE(p.app.preferences().showShortcut().label, u"⌘K"_s);
    QCOMPARE(show->label()->text(), u"Ctrl+K"_s);
    QVERIFY(!ShortcutRecordingState::isActive());

    // The new combination is held on the X server; the old one is free.
    settings.hide();
    Program::press(u"ctrl+k"_s);
    QTRY_VERIFY(p.app.shelf()->isShown());
    QVERIFY(p.app.hotKeys().isAvailable(KeyboardShortcut::showDefault()));
}

void TestSettingsEffects::generalHidesTheSidebar()
{
    Program p;
    p.app.toggleShelf();
    QTRY_VERIFY(p.app.shelf()->isShown());
    // click() toggles the checkbox, so the test below holds only if the sidebar starts out
    // visible.
    QVERIFY(p.app.shelf()->sidebarContainer()->isVisible());
    p.openSettings(0);
    p.find<QCheckBox>(u"sidebarCheckbox"_s)->click();
    QTRY_VERIFY(!p.app.shelf()->sidebarContainer()->isVisible());
}

void TestSettingsEffects::appearanceMakesTheProgramDark()
{
    Program p;
    p.openSettings(1);
    QVERIFY(!Appearance::isDark());
    QComboBox *appearance = nullptr;
    // The box is recognized by its content: the one that offers "Dark".
    for (QComboBox *box : p.app.settings()->findChildren<QComboBox *>()) {
        if (box->findText(u"Dark"_s) >= 0)
            appearance = box;
    }
    QVERIFY(appearance);
    appearance->setCurrentText(u"Dark"_s);
    // Checked without waiting: the change has to take effect before setCurrentText() returns.
    QVERIFY(Appearance::isDark());
    appearance->setCurrentText(u"Light"_s);
    QVERIFY(!Appearance::isDark());
}

void TestSettingsEffects::layoutSizesTheShelfIcons()
{
    Program p;
    p.app.toggleShelf();
    QTRY_VERIFY(p.app.shelf()->isShown());
    QCOMPARE(p.app.shelf()->effectiveMatrixIconSize(), 30.0);
    p.openSettings(2);
    auto *slider = p.find<ValueSlider>(u"matrixSizeSlider"_s);
    // The cast selects QSlider's integer setValue(). 476 is a raw slider position and not a size;
    // the shelf's icons go from 30 to 48 with it.
    static_cast<QSlider *>(slider)->setValue(476);
    QTRY_COMPARE(p.app.shelf()->effectiveMatrixIconSize(), 48.0);
}

void TestSettingsEffects::colorTintsTheShelfGroup()
{
    Program p;
    // Grouped by type, the single web link makes exactly one section, which has no tint yet.
    p.app.preferences().setArrangement(ArrangementMode::Type);
    p.app.toggleShelf();
    QTRY_VERIFY(p.app.shelf()->isShown());
    VantleCollectionView *collection = p.app.shelf()->collection();
    QCOMPARE(collection->sectionTints(), (QList<std::optional<QColor>>{std::nullopt}));
    PreferencesController &settings = p.openSettings(3);
    // The first row must be the group of that link, or the color would go to a section that the
    // shelf does not show.
    GroupColorRow *websites = settings.colors().rows().first();
    QCOMPARE(websites->key(), u"type:web"_s);
    websites->well()->choose(QColor(200, 40, 40));
    QTRY_COMPARE(collection->sectionTints(), (QList<std::optional<QColor>>{QColor(200, 40, 40)}));
}

void TestSettingsEffects::searchEngineServesTheFilterField()
{
    Program p;
    PreferencesController &settings = p.openSettings(4);
    SearchTab &tab = settings.search();
    // The new engine is row 0, whose four columns are filled in below.
    tab.addSearchEngine();
    const QStringList texts{u"Wiki"_s, u"w"_s, u"https://wiki.example/?q={data}"_s,
                            u"char(32) +"_s};
    for (int column = 0; column < 4; ++column) {
        SearchEngineTextField *field = tab.field(0, SearchEngineField(column));
        field->setText(texts[column]);
        // setText() does not emit editingFinished, which a user leaving the field would cause, so
        // it is sent by hand.
        Q_EMIT field->editingFinished();
    }
    settings.hide();
    p.app.toggleShelf();
    QTRY_VERIFY(p.app.shelf()->isShown());
    // "w" selects the engine and "two words" takes the place of {data}. The fourth column turns
    // character 32, the space, into "+", which gives two+words.
    p.app.shelf()->filterField()->setText(u"w two words"_s);
    QVERIFY(p.app.shelf()->runSearchIfPresent());
    // The fake workspace records the request instead of opening a browser.
    QCOMPARE(p.workspace.requests, QStringList{u"open https://wiki.example/?q=two+words"_s});
}

void TestSettingsEffects::dataFileSwitched()
{
    Program p;
    const QString copy = p.dir.filePath(u"Shared/Dodazev.json"_s);
    QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
    // The fake dialog answers with this path when the button asks where to save.
    p.dialogs.saveFile = copy;
    p.openSettings(5);
    p.button(u"Save Current As…"_s)->click();
    // Saving under a new name also moves the store there, so later changes go to the copy.
    QTRY_COMPARE(p.app.store().dataPath(), copy);
    QVERIFY(QFileInfo::exists(copy));
    QTRY_COMPARE(p.find<QLabel>(u"dataPathLabel"_s)->text(), copy);
}

QTEST_MAIN(TestSettingsEffects)
#include "tst_settingseffects.moc"
