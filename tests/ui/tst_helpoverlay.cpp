/*
 * Checks the overlay that lists the keyboard shortcuts: what its rows say, where it appears and
 * what makes it go away. A controller is built from the preferences and shown with showOver(),
 * given either a window to sit on or null for the middle of the screen. The same controller can be
 * shown again after it is dismissed, and its rows, position and parent window must then follow the
 * new state. A key, a click or the loss of focus hides it without reaching the window below.
 */
#include "fakes/fakepreferences.h"
#include "ui/help/helpcontroller.h"

#include <QAction>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

class TestHelpOverlay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsShowTheCurrentShortcuts();
    void anyKeyOnlyDismisses();
    void clickOnALabelDismisses();
    void placement();
    void losingTheFocusDismisses();
};

void TestHelpOverlay::rowsShowTheCurrentShortcuts()
{
    FakePreferences f;
    HelpController help(f.preferences);
    help.showOver(nullptr);
    QCOMPARE(help.rows().size(), 14);
    QCOMPARE(help.rows().first(), std::pair(u"Show Dodazev"_s, u"Ctrl+/"_s));
    QCOMPARE(help.rows().at(4), std::pair(u"Help"_s, u"Ctrl+Shift+/"_s));
    help.dismiss();

    // Changed in the settings: the next showing says so.
    f.preferences.setShowShortcut(KeyboardShortcut{40, CarbonModifier::Command, u"⌘K"_s});
    // Showing it again is what refreshes the rows; the change above was made while the overlay was
    // hidden.
    help.showOver(nullptr);
    QCOMPARE(help.rows().first(), std::pair(u"Show Dodazev"_s, u"Ctrl+K"_s));
    QCOMPARE(help.rows().last(), std::pair(u"Edit or reveal a vantle"_s, u"Right-click it"_s));
}

void TestHelpOverlay::anyKeyOnlyDismisses()
{
    FakePreferences f;
    QWidget shelf;
    auto *field = new QLineEdit(&shelf);
    // A menu key of the shelf's window.
    auto *hide = new QAction(&shelf);
    hide->setShortcut(QKeySequence(u"Ctrl+H"_s));
    // A shortcut only works once its action belongs to a widget; without this the last check would
    // pass for the wrong reason.
    shelf.addAction(hide);
    QSignalSpy hidden(hide, &QAction::triggered);
    shelf.show();
    QVERIFY(QTest::qWaitForWindowActive(&shelf));
    field->setFocus();

    HelpController help(f.preferences);
    help.showOver(&shelf);
    QVERIFY(help.isVisible());
    // The key goes to the field and not to the overlay, so the overlay has to catch it on the way
    // and keep the "a" out of the text.
    QTest::keyClick(field, Qt::Key_A);
    QVERIFY(!help.isVisible());
    QVERIFY(field->text().isEmpty());
    // Gone, it takes no more keys.
    QTest::keyClick(field, Qt::Key_B);
    QCOMPARE(field->text(), u"b"_s);

    help.showOver(&shelf);
    QTest::keyClick(field, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(!help.isVisible());
    // Ctrl+H would trigger the action if the overlay let it pass; it has to be swallowed before
    // shortcuts are handled.
    QCOMPARE(hidden.size(), 0);
}

void TestHelpOverlay::clickOnALabelDismisses()
{
    FakePreferences f;
    HelpController help(f.preferences);
    help.showOver(nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    // Where the grid's first row is: a label, which lets the click through.
    QWidget *under = help.childAt(QPoint(help.width() / 2 - 40, 90));
    // Either no child lies there or one that mouse events pass through; both ways the click ends
    // up at the overlay.
    QVERIFY(!under || under->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Sent to the native window so that Qt itself picks the widget under the point, as for a real
    // click.
    QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, QPoint(help.width() / 2 - 40, 90));
    QTRY_VERIFY(!help.isVisible());
}

void TestHelpOverlay::placement()
{
    FakePreferences f;
    HelpController help(f.preferences);
    // No window: the middle of the screen.
    help.showOver(nullptr);
    QCOMPARE(help.frameGeometry().center(),
             QGuiApplication::primaryScreen()->availableGeometry().center());
    QCOMPARE(help.windowHandle()->transientParent(), nullptr);
    help.dismiss();

    // Over a window: its middle, in front of it.
    QWidget shelf;
    shelf.setGeometry(40, 60, 700, 520);
    shelf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shelf));
    help.showOver(&shelf);
    // Both sides use the frame, so a title bar doesn't shift the result. Without a frame the
    // centre would be (389, 319).
    QCOMPARE(help.frameGeometry().center(), shelf.frameGeometry().center());
    QCOMPARE(help.windowHandle()->transientParent(), shelf.windowHandle());
    // Over another window next time: attached to that one only.
    help.dismiss();
    QWidget other;
    other.setGeometry(200, 100, 640, 500);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    help.showOver(&other);
    QCOMPARE(help.windowHandle()->transientParent(), other.windowHandle());
    // Moving to another window must leave the former one on screen.
    QVERIFY(shelf.isVisible());
}

void TestHelpOverlay::losingTheFocusDismisses()
{
    FakePreferences f;
    HelpController help(f.preferences);
    help.showOver(nullptr);
    // The overlay has to be active first, or activating the other window would take no focus from
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&help));
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!help.isVisible());
}

QTEST_MAIN(TestHelpOverlay)
#include "tst_helpoverlay.moc"
