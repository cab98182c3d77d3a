/*
 * Checks the settings window as a whole: its sliders, pop-ups, check boxes and colour rows, then
 * its size, place, owner window and keys. Tests of controls act on a widget found by name and read
 * the setting back, or change the setting and look at the widget, so both directions are covered.
 * Tests of the window show it with showOver(), which takes the window to sit over, or null for
 * none. They depend on the screen that main() describes before the application starts, because
 * sizes and positions are measured against it.
 */
#include "settings/settingsfixture.h"
#include "ui/settings/colorstab.h"
#include "ui/settings/colorwell.h"
#include "ui/settings/groupcolorrow.h"
#include "ui/settings/settingstabscontroller.h"
#include "ui/settings/valueslider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

// Moves a slider as the user's drag does, to a position between whole numbers.
void drag(ValueSlider *slider, double value)
{
    // The slider counts in tenths, so 47.6 becomes 476. The cast picks QSlider's own setValue(),
    // which takes that raw number, and lround() keeps a product that falls just short of a whole
    // number from being cut down by int().
    static_cast<QSlider *>(slider)->setValue(int(std::lround(value * 10)));
}

} // namespace

// Slots ending in _data fill the table for the test of the same name; the others run once, each
// with a fixture of its own.
class TestSettingsWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultLabels();
    void sliders_data();
    void sliders();
    void enablingRules_data();
    void enablingRules();
    void taskbarAndTrayKeepOne_data();
    void taskbarAndTrayKeepOne();
    void launchAtLoginRefused();
    void popupsWriteTheirSetting();
    void unknownFontIsStillOffered();
    void colorRows();
    void colorWellAndNone();
    void untickingALeftoverTagRow();
    void searchTabWidensKeepingTop();
    void showOver();
    void savedFrameOffScreenComesBack();
    void keysOfATabbedWindow_data();
    void keysOfATabbedWindow();
    void closingGivesTheKeysBack();
};

void TestSettingsWindow::defaultLabels()
{
    SettingsFixture f;
    // Nothing is set beforehand, so these are the texts for the default settings.
    QCOMPARE(f.find<QLabel>(u"matrixSizeLabel"_s)->text(), u"30 pt"_s);
    QCOMPARE(f.find<QLabel>(u"listSizeLabel"_s)->text(), u"22 pt"_s);
    QCOMPARE(f.find<QLabel>(u"fontScaleLabel"_s)->text(), u"100%"_s);
    QCOMPARE(f.find<QLabel>(u"transparencyLabel"_s)->text(), u"12%"_s);
    QCOMPARE(f.controller.windowTitle(), u"Dodazev Settings"_s);
}

void TestSettingsWindow::sliders_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("setting"); // its key in the defaults store
    QTest::addColumn<double>("stored");
    QTest::addColumn<QString>("label"); // empty: none beside it
    QTest::addColumn<QString>("text");

    // The slider's name and the key of its setting differ, so each row gives both. Here 476 tenths
    // are 47.6, stored and shown as 48.
    QTest::newRow("shelf icon size rounds 47.6 up")
        << u"matrixSizeSlider"_s << 47.6 << u"shelfIconSize"_s << 48.0 << u"matrixSizeLabel"_s
        << u"48 pt"_s;
    // Rounding a half to the even number would give 20 here, so 20.5 tells the two ways apart.
    QTest::newRow("list icon size rounds a half away from zero")
        << u"listSizeSlider"_s << 20.5 << u"denseListIconSize"_s << 21.0 << u"listSizeLabel"_s
        << u"21 pt"_s;
    // The slider runs in percent while the setting is a factor: 92.5 is rounded to 93 and stored
    // as 0.93.
    QTest::newRow("relative size 92.5 is 0.93")
        << u"fontScaleSlider"_s << 92.5 << u"iconLabelScale"_s << 0.93 << u"fontScaleLabel"_s
        << u"93%"_s;
    // Just the label is rounded here: 33.3 is stored as 0.333 and shown as "33%".
    QTest::newRow("transparency keeps the fraction")
        << u"transparencySlider"_s << 33.3 << u"frameTransparency"_s << 0.333
        << u"transparencyLabel"_s << u"33%"_s;
    QTest::newRow("density is stored unrounded")
        << u"horizontalSlider"_s << 47.3 << u"horizontalDensity"_s << 47.3 << QString()
        << QString();
    QTest::newRow("vertical density too")
        << u"verticalSlider"_s << 12.7 << u"verticalDensity"_s << 12.7 << QString() << QString();
}

void TestSettingsWindow::sliders()
{
    QFETCH(QString, slider);
    QFETCH(double, position);
    QFETCH(QString, setting);
    QFETCH(double, stored);
    QFETCH(QString, label);
    QFETCH(QString, text);

    SettingsFixture f;
    drag(f.find<ValueSlider>(slider), position);
    // A missing setting reads as -1, which no row expects, so it fails the check. The small
    // tolerance allows for tenths and hundredths that a double cannot hold exactly.
    QVERIFY(qAbs(f.defaults.number(setting).value_or(-1) - stored) < 1e-9);
    if (!label.isEmpty())
        QCOMPARE(f.find<QLabel>(label)->text(), text);
}

void TestSettingsWindow::enablingRules_data()
{
    QTest::addColumn<PresentationMode>("presentation");
    QTest::addColumn<ArrangementMode>("arrangement");
    QTest::addColumn<bool>("arrangementEnabled");
    QTest::addColumn<bool>("typeLabelEnabled");

    // The arrangement is Tags here too, so it is the list alone that turns both controls off.
    QTest::newRow("list: both off")
        << PresentationMode::List << ArrangementMode::Tags << false << false;
    // The type label needs shelves that are not arranged by type, while the arrangement can be
    // changed on any shelf.
    QTest::newRow("shelves by type: only the type label off")
        << PresentationMode::Grid << ArrangementMode::Type << true << false;
    QTest::newRow("shelves by tags: both on")
        << PresentationMode::Grid << ArrangementMode::Tags << true << true;
}

void TestSettingsWindow::enablingRules()
{
    QFETCH(PresentationMode, presentation);
    QFETCH(ArrangementMode, arrangement);
    QFETCH(bool, arrangementEnabled);
    QFETCH(bool, typeLabelEnabled);

    SettingsFixture f;
    // Changed elsewhere (the shelf's own menu): the window follows.
    f.preferences.setArrangement(arrangement);
    f.preferences.setPresentation(presentation);
    QCOMPARE(f.find<QComboBox>(u"arrangementPopup"_s)->isEnabled(), arrangementEnabled);
    QCOMPARE(f.find<QCheckBox>(u"typeLabelCheckbox"_s)->isEnabled(), typeLabelEnabled);
    // The pop-ups show the raw values of the settings, so those values are also the words the user
    // reads.
    QCOMPARE(f.find<QComboBox>(u"presentationPopup"_s)->currentText(), rawValue(presentation));
    QCOMPARE(f.find<QComboBox>(u"arrangementPopup"_s)->currentText(), rawValue(arrangement));
}

void TestSettingsWindow::taskbarAndTrayKeepOne_data()
{
    QTest::addColumn<QString>("turnedOff");
    QTest::addColumn<bool>("otherOn");
    QTest::addColumn<bool>("stored");

    // The stored column tells whether the click may take effect. With the other one off it may
    // not, since one of the two has to stay on.
    QTest::newRow("taskbar while the tray icon is off") << u"dockCheckbox"_s << false << false;
    QTest::newRow("tray icon while the taskbar entry is off")
        << u"menuBarCheckbox"_s << false << false;
    QTest::newRow("taskbar while the tray icon is on") << u"dockCheckbox"_s << true << true;
}

void TestSettingsWindow::taskbarAndTrayKeepOne()
{
    QFETCH(QString, turnedOff);
    QFETCH(bool, otherOn);
    QFETCH(bool, stored);

    SettingsFixture f;
    // The box under test keeps its default, which is on, and the setting of the other one is set
    // from the row.
    const bool dock = turnedOff == u"dockCheckbox";
    if (dock)
        f.preferences.setShowMenuBarIcon(otherOn);
    else
        f.preferences.setShowDockIcon(otherOn);
    auto *box = f.find<QCheckBox>(turnedOff);
    // The click unticks the box. If the other is off, the setting stays true, the tick comes back
    // and there is one beep; if it is on, the change is kept in silence.
    box->click();
    const bool value = dock ? f.preferences.showDockIcon() : f.preferences.showMenuBarIcon();
    QCOMPARE(value, !stored);
    QCOMPARE(box->isChecked(), !stored);
    QCOMPARE(f.dialogs.beeps, stored ? 0 : 1);
}

void TestSettingsWindow::launchAtLoginRefused()
{
    SettingsFixture f;
    // Stands for a system that will not register the program; the text is what the user should
    // read in the sheet.
    f.login.refusal = u"The autostart folder is read-only."_s;
    auto *box = f.find<QCheckBox>(u"loginCheckbox"_s);
    box->click();
    // The tick is taken back, so the box shows the real state and not the wish.
    QVERIFY(!box->isChecked());
    QVERIFY(!f.login.enabled);
    QCOMPARE(f.takeSheet(), u"The autostart folder is read-only."_s);

    // The same box works once the refusal is gone, so an earlier failure leaves nothing behind.
    f.login.refusal.reset();
    box->click();
    QVERIFY(f.login.enabled);
    QVERIFY(!f.sheet());
}

void TestSettingsWindow::popupsWriteTheirSetting()
{
    SettingsFixture f;
    // The choice is made by its text, so the words of the items are checked along with the
    // setting.
    f.find<QComboBox>(u"presentationPopup"_s)->setCurrentText(u"List"_s);
    QCOMPARE(f.preferences.presentation(), PresentationMode::List);
    f.find<QComboBox>(u"sizingPopup"_s)->setCurrentText(u"Scale Window to Dodazev"_s);
    QCOMPARE(f.preferences.shelfSizingMode(), ShelfSizingMode::ScaleWindow);
    // The retired sizing mode is not offered.
    QCOMPARE(f.find<QComboBox>(u"sizingPopup"_s)->count(), 2);
    auto *font = f.find<QComboBox>(u"fontPopup"_s);
    QCOMPARE(font->itemText(0), u"System"_s);
    // Needs at least one font besides "System" on the machine, as index 1 is chosen next.
    QVERIFY(font->count() > 1);
    font->setCurrentIndex(1);
    QCOMPARE(f.preferences.iconLabelFont(), font->itemText(1));
}

void TestSettingsWindow::unknownFontIsStillOffered()
{
    SettingsFixture f;
    f.preferences.setIconLabelFont(u"Font Of Another Computer"_s);
    auto *font = f.find<QComboBox>(u"fontPopup"_s);
    QCOMPARE(font->currentText(), u"Font Of Another Computer"_s);
    // A font that is not installed is added after the others, so the stored choice stays visible
    // and is not replaced by another.
    QCOMPARE(font->findText(u"Font Of Another Computer"_s), font->count() - 1);
}

void TestSettingsWindow::colorRows()
{
    SettingsFixture f;
    // b is added before A, but the rows below come out in sorted order.
    f.addVantle(u"one"_s, {u"b"_s});
    f.addVantle(u"two"_s, {u"A"_s});
    // No Vantle has this tag; the stored colour alone gives it a row.
    f.preferences.setGroupColor(RgbColor{1, 0, 0}, u"tag:old"_s);

    QStringList texts;
    // Rows and headings are children of one widget, reached here through the first row. Looking at
    // direct children alone leaves out the labels inside the rows, and the brackets mark the
    // headings in the list.
    const auto *document = f.controller.colors().rows().first()->parentWidget();
    for (QWidget *child : document->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden()) // built before, on its way out
            continue;
        if (auto *row = qobject_cast<GroupColorRow *>(child))
            texts << row->enabledBox()->text();
        else if (auto *label = qobject_cast<QLabel *>(child))
            texts << u"[" + label->text() + u"]";
    }
    QCOMPARE(texts, (QStringList{u"[Types]"_s, u"Websites"_s, u"Folders"_s, u"Files"_s, u"Emails"_s,
                                 u"App Links"_s, u"Links"_s, u"[Tags]"_s, u"A"_s, u"b"_s, u"old"_s,
                                 u"Untagged"_s}));
    // rows() leaves out the headings: six types take 0 to 5, then A is 6, b is 7 and old is 8,
    // which is ticked because it has a colour.
    QVERIFY(f.controller.colors().rows().at(8)->enabledBox()->isChecked());

    // A colour change keeps the rows; a new tag builds them again.
    const QList<GroupColorRow *> before = f.controller.colors().rows();
    f.preferences.setGroupColor(RgbColor{0, 1, 0}, u"type:web"_s);
    // Compares the pointers, so this fails if the rows are built again, even with the same texts.
    QCOMPARE(f.controller.colors().rows(), before);
    QVERIFY(before.first()->enabledBox()->isChecked());
    f.addVantle(u"three"_s, {u"c&d"_s});
    // Brings the window up to date at once instead of waiting for the event loop. The pointers in
    // "before" are not followed after this, just counted.
    f.controller.sync();
    // The new tag sorts between b and old and so takes index 8. Its "&" is doubled in the text
    // because a single one would mark a shortcut letter in a check box.
    QCOMPARE(f.controller.colors().rows().size(), before.size() + 1);
    // A tag is shown as it is, "&" included.
    QCOMPARE(f.controller.colors().rows().at(8)->enabledBox()->text(), u"c&&d"_s);
}

void TestSettingsWindow::colorWellAndNone()
{
    SettingsFixture f;
    GroupColorRow *row = f.controller.colors().rows().at(1); // Folders
    QVERIFY(!row->enabledBox()->isChecked());
    // Choosing a colour in the well both ticks the row and stores the colour.
    row->well()->choose(QColor(10, 200, 30));
    QVERIFY(row->enabledBox()->isChecked());
    const std::optional<RgbColor> stored = f.preferences.groupColor(u"type:folder"_s);
    QVERIFY(stored);
    // Colours are stored as fractions from 0 to 1, so 200 is kept as about 0.784 and has to be
    // scaled and rounded to compare.
    QCOMPARE(qRound(stored->green * 255), 200);

    for (QPushButton *button : row->findChildren<QPushButton *>()) {
        if (button->text() == u"None")
            button->click();
    }
    QVERIFY(!row->enabledBox()->isChecked());
    QVERIFY(!f.preferences.groupColor(u"type:folder"_s));
    // With no colour stored the well goes back to its default blue, and that is the colour a tick
    // of the box then stores.
    QCOMPARE(row->well()->color(), QColor(0, 122, 255));

    // Ticking the box stores the well's colour.
    row->enabledBox()->click();
    QVERIFY(f.preferences.groupColor(u"type:folder"_s));
}

void TestSettingsWindow::untickingALeftoverTagRow()
{
    SettingsFixture f;
    f.preferences.setGroupColor(RgbColor{1, 0, 0}, u"tag:old"_s);
    // With no Vantles the rows are the six types at 0 to 5, the leftover tag at 6 and the untagged
    // row at 7.
    GroupColorRow *old = f.controller.colors().rows().at(6);
    QCOMPARE(old->enabledBox()->text(), u"old"_s);
    // The row's own box removes the colour, and with it the row: it goes once
    // its box is done.
    QPointer<GroupColorRow> watched(old);
    old->enabledBox()->click();
    QVERIFY(!f.preferences.groupColor(u"tag:old"_s));
    // The list drops the row at once, 8 to 7, while the widget itself lives on until the event
    // loop deletes it; the last check waits for that.
    QCOMPARE(f.controller.colors().rows().size(), 7);
    QCOMPARE(f.controller.colors().rows().last()->key(), u"untagged"_s);
    QTRY_VERIFY(!watched);
}

void TestSettingsWindow::searchTabWidensKeepingTop()
{
    SettingsFixture f;
    f.controller.showOver(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&f.controller));
    // The width of the ordinary tabs, to which the window must come back below.
    QTRY_COMPARE(f.controller.width(), 590);
    // Noted before the tab changes, as the window may grow but its top edge must stay where it is.
    const int top = f.controller.geometry().top();
    f.controller.tabs().setCurrentIndex(4);
    QCOMPARE(f.controller.windowTitle(), u"Dodazev Settings"_s);
    // A lower bound and not an exact width; the screen that main() sets up is 1280 wide, so there
    // is room for it.
    QTRY_VERIFY(f.controller.width() >= 900);
    QCOMPARE(f.controller.geometry().top(), top);
    f.controller.tabs().setCurrentIndex(0);
    QTRY_COMPARE(f.controller.width(), 590);
    QCOMPARE(f.controller.windowTitle(), u"Dodazev Settings"_s);
}

void TestSettingsWindow::showOver()
{
    SettingsFixture f;
    QWidget shelf;
    shelf.setGeometry(100, 100, 300, 200);

    // Not visible: a free window.
    f.controller.showOver(&shelf);
    // The owner is checked twice, in Qt's window handle and in the controller's own record. The
    // handle exists because showOver() has shown the window.
    QCOMPARE(f.controller.windowHandle()->transientParent(), nullptr);
    QVERIFY(!f.controller.parentWindow());
    f.controller.hide();

    shelf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shelf));
    f.controller.showOver(&shelf);
    // Now that the shelf is on screen, it becomes the owner of the settings window.
    QCOMPARE(f.controller.windowHandle()->transientParent(), shelf.windowHandle());
    QCOMPARE(f.controller.parentWindow(), &shelf);
    // The window asks for a taskbar entry of its own even though it has an owner.
    QCOMPARE(f.windows.inTaskbar, std::optional<bool>(true));
    f.controller.hide();

    // Off every screen: free again.
    shelf.move(-5000, -5000);
    // The move may take effect later, so the test waits until no part of the shelf lies on the
    // screen before it asks for the owner again.
    QTRY_VERIFY(!shelf.frameGeometry().intersects(QGuiApplication::primaryScreen()->geometry()));
    f.controller.showOver(&shelf);
    QCOMPARE(f.controller.windowHandle()->transientParent(), nullptr);
}

void TestSettingsWindow::savedFrameOffScreenComesBack()
{
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    SettingsFixture f;
    // Just the top left corner is on the screen. If all of 1280 by 800 is available, the frame
    // starts at 1179,749 and 590 by 400 runs far past both edges.
    f.preferences.setSettingsWindowFrame(
        QRectF(visible.right() - 100, visible.bottom() - 50, 590, 400));
    // A second controller, made after the frame was stored, plays the next start of the program;
    // it shares the fixture's parts.
    PreferencesController controller({f.preferences, f.store, f.dialogs, f.icons, f.windows});
    controller.showOver(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&controller));
    // The whole frame with its borders must fit, and the message gives its place and size if it
    // does not.
    QVERIFY2(visible.contains(controller.frameGeometry()),
             qPrintable(u"%1,%2 %3x%4"_s.arg(controller.frameGeometry().x())
                            .arg(controller.frameGeometry().y())
                            .arg(controller.frameGeometry().width())
                            .arg(controller.frameGeometry().height())));
}

void TestSettingsWindow::keysOfATabbedWindow_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<qsizetype>("from");
    QTest::addColumn<qsizetype>("to"); // -1: the window closes

    QTest::newRow("Ctrl+Tab") << QKeyCombination(Qt::CTRL, Qt::Key_Tab) << qsizetype(2)
                              << qsizetype(3);
    // With Shift held the Tab key arrives as Key_Backtab, so the row sends that.
    QTest::newRow("Ctrl+Shift+Tab")
        << QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Backtab) << qsizetype(2) << qsizetype(1);
    // Page Down would change the value of a focused pop-up, so this row makes sure that the window
    // takes the key first.
    QTest::newRow("Ctrl+Page Down, not the pop-up's value")
        << QKeyCombination(Qt::CTRL, Qt::Key_PageDown) << qsizetype(2) << qsizetype(3);
    QTest::newRow("Ctrl+Page Up") << QKeyCombination(Qt::CTRL, Qt::Key_PageUp) << qsizetype(2)
                                  << qsizetype(1);
    // There are seven tabs, 0 to 6, so the step after 6 is 0 and the step before 0 is 6.
    QTest::newRow("Ctrl+Tab on the last tab goes round")
        << QKeyCombination(Qt::CTRL, Qt::Key_Tab) << qsizetype(6) << qsizetype(0);
    QTest::newRow("Ctrl+Page Up on the first goes round")
        << QKeyCombination(Qt::CTRL, Qt::Key_PageUp) << qsizetype(0) << qsizetype(6);
    QTest::newRow("Escape closes")
        << QKeyCombination(Qt::Key_Escape) << qsizetype(2) << qsizetype(-1);
    QTest::newRow("Ctrl+W closes")
        << QKeyCombination(Qt::CTRL, Qt::Key_W) << qsizetype(2) << qsizetype(-1);
}

void TestSettingsWindow::keysOfATabbedWindow()
{
    QFETCH(QKeyCombination, key);
    QFETCH(qsizetype, from);
    QFETCH(qsizetype, to);

    SettingsFixture f;
    f.show();
    // Keyboard focus belongs to the active window; QApplication::focusWidget() is null without
    // one.
    f.controller.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.controller));
    auto *popup = f.find<QComboBox>(u"presentationPopup"_s);
    // Remembered so that the end of the test can tell whether a key reached the pop-up instead of
    // the window.
    const int value = popup->currentIndex();
    f.controller.tabs().setCurrentIndex(from);
    // A control of the page holds the focus, as after a click on it.
    QWidget *focus = from == 2 ? static_cast<QWidget *>(popup)
                               : f.controller.tabs().page(from)->nextInFocusChain();
    // The pop-up belongs to page 2; for another page the widget after it in the focus chain is
    // used.
    focus->setFocus();
    // Keys go to the focused widget as they would from a keyboard, or to the window itself if
    // nothing took the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &f.controller,
                    key.key(), key.keyboardModifiers());
    // The closing keys end the test here, as there is no tab left to look at.
    if (to < 0) {
        QVERIFY(!f.controller.isVisible());
        return;
    }
    QVERIFY(f.controller.isVisible());
    QCOMPARE(f.controller.tabs().currentIndex(), to);
    QCOMPARE(popup->currentIndex(), value);
    // The keys go on in the tab shown.
    QVERIFY(f.controller.tabs().page(to)->isAncestorOf(QApplication::focusWidget()));
}

void TestSettingsWindow::closingGivesTheKeysBack()
{
    SettingsFixture f;
    QWidget shelf;
    shelf.setGeometry(100, 100, 300, 200);
    shelf.show();
    // The shelf has to be active first, so that there is a window for the keys to come back to.
    QVERIFY(QTest::qWaitForWindowActive(&shelf));
    f.controller.showOver(&shelf);
    QTRY_COMPARE(QApplication::activeWindow(), &f.controller);
    // The test sends Escape to this widget, so there must be one.
    QVERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!f.controller.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&shelf));
}

// Takes the place of QTEST_MAIN because the screen has to be described before QApplication is
// made: the platform plugin is loaded then and reads QT_QPA_PLATFORM just that once.
int main(int argc, char **argv)
{
    // A screen wide enough for the Search tab, as on a desktop.
    QTemporaryDir dir;
    // The folder is removed when main() ends, so the file is there for as long as the application
    // runs.
    const QString config = dir.filePath(u"screens.json"_s);
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1280, "height": 800,
                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Writes out what is still buffered, so that the plugin finds the complete file.
    file.close();
    // Replaces a platform set from outside, so these tests run on the described screen and not on
    // a real desktop.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    TestSettingsWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settingswindow.moc"
