/*
 * Works the shelf by keyboard alone and then reads it through Qt's accessibility interfaces. The
 * tests type into the filter, walk the Tab order and use the arrow keys, and compare the focus
 * widget, the selected tile and the requests that reach the fake workspace. The content's keyboard
 * index is the shared thread: typing, Tab and arrows all set it, Return opens what it points to,
 * and a screen reader is told of it as the selected item.
 */
#include "ui/shelf/shelfcontroller.h"
#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"
#include "ui/shelfcontrollerfixture.h"
#include "ui/support/programaccessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using Fixture = ShelfControllerFixture;

// Needed for the "selected" column, where an empty optional means that no tile is selected.
Q_DECLARE_METATYPE(std::optional<qsizetype>)

// The shelf from the keyboard, and as a screen reader reads it: the first
// match as you type, typing that reaches the filter wherever the focus is,
// Tab through every part, and every part named.
class TestShelfKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, so what it installs is in place before the first shelf is made.
    void initTestCase() { ProgramAccessibility::install(); }

    void firstMatchAsYouType_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<qsizetype>>("selected");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("on: the first match, opened by Return")
            << true << u"site"_s << std::optional<qsizetype>(0)
            << QStringList{u"open https://site000.example"_s};
        // "\b" is sent as Backspace: the "s" selects a first match, and deleting it must take that
        // selection away again.
        QTest::newRow("on: an emptied filter selects nothing")
            << true << u"s\b"_s << std::optional<qsizetype>() << QStringList();
        QTest::newRow("on: no match, nothing")
            << true << u"nothing here"_s << std::optional<qsizetype>() << QStringList();
        // Return has no effect in this row, as typing alone selected nothing.
        QTest::newRow("off: nothing until an arrow key")
            << false << u"site"_s << std::optional<qsizetype>() << QStringList();
    }
    void firstMatchAsYouType()
    {
        QFETCH(bool, setting);
        QFETCH(QString, typed);
        QFETCH(std::optional<qsizetype>, selected);
        QFETCH(QStringList, opened);
        Fixture f;
        f.addWebsites(5);
        f.preferences.setSelectFirstMatch(setting);
        // With typed addresses off, Return can only open a selected tile, so an empty request list
        // means that nothing was selected.
        f.preferences.setOpenTypedURLs(false);
        ShelfController &shelf = f.make();
        f.show();
        // Sends the text key by key, as the selection has to follow each change and Backspace
        // needs a real key press.
        for (const QChar c : typed) {
            if (c == u'\b')
                f.key(Qt::Key_Backspace);
            else
                QTest::keyClicks(shelf.filterField(), QString(c));
        }
        QCOMPARE(shelf.content().keyboardIndex(), selected);
        QCOMPARE(shelf.collection()->selection(), selected);
        f.key(Qt::Key_Return);
        QCOMPARE(f.workspace.requests, opened);
    }

    // A match selected by typing must not take Left and Right away from the text. Only after Down
    // has moved the selection do the arrows belong to the tiles.
    void firstMatchLeavesTheTextCursorItsKeys()
    {
        Fixture f;
        f.addWebsites(30);
        ShelfController &shelf = f.make();
        f.show();
        QTest::keyClicks(shelf.filterField(), u"site"_s);
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        // The cursor stands at 4 after "site", so Left brings it to 3, and the selection stays on
        // tile 0.
        f.key(Qt::Key_Left);
        QCOMPARE(shelf.filterField()->cursorPosition(), 3);
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        // Down moves on from the first match; then the arrows are the tiles'.
        f.key(Qt::Key_Down);
        const qsizetype below = *shelf.content().keyboardIndex();
        QVERIFY(below > 0);
        // The same key now moves from tile to tile, and the cursor stays at 3.
        f.key(Qt::Key_Left);
        QCOMPARE(shelf.content().keyboardIndex(), below - 1);
        QCOMPARE(shelf.filterField()->cursorPosition(), 3);
    }

    // Shown again, the shelf's filter is empty and looks it: no clear button.
    void reopenedFilterHasNoClearButton()
    {
        Fixture f;
        f.addWebsites(3);
        ShelfController &shelf = f.make();
        f.show();
        QTest::keyClicks(shelf.filterField(), u"site"_s);
        // The field's clear button fades in and out, so its opacity is polled below until it
        // reaches 1 or 0.
        QToolButton *clear = shelf.filterField()->findChild<QToolButton *>();
        QVERIFY(clear);
        QTRY_COMPARE(clear->property("opacity").toReal(), 1.0);
        f.key(Qt::Key_Escape);
        QVERIFY(!shelf.isShown());
        f.show();
        QCOMPARE(shelf.filterField()->text(), QString());
        QTRY_COMPARE(clear->property("opacity").toReal(), 0.0);
        QCOMPARE(shelf.content().displayedCount(), 3);
    }

    void typingReachesTheFilterFromAnywhere_data()
    {
        // The counts follow the order checked in tabCyclesThroughTheShelf(): 1 is the tiles, 2 the
        // sidebar, and 4 the button after Close.
        QTest::addColumn<int>("tabs"); // Tab presses from the filter before typing
        QTest::addColumn<bool>("contextMenu");
        QTest::newRow("the tiles, after Tab") << 1 << false;
        QTest::newRow("the sidebar") << 2 << false;
        QTest::newRow("a toolbar button") << 4 << false;
        QTest::newRow("after a tile's menu") << 0 << true;
        QTest::newRow("after Tab and a tile's menu") << 1 << true;
    }
    void typingReachesTheFilterFromAnywhere()
    {
        QFETCH(int, tabs);
        QFETCH(bool, contextMenu);
        Fixture f;
        f.addWebsites(5);
        ShelfController &shelf = f.make();
        f.show();
        // Typed first so that the rest has something to join: "si" and "te 003" must give "site
        // 003". A filter that selected its text on getting the focus back would lose the "si".
        QTest::keyClicks(shelf.filterField(), u"si"_s);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != shelf.filterField() || tabs == 0);
        if (contextMenu) {
            QTest::mouseClick(shelf.collection()->viewport(), Qt::RightButton, {},
                              shelf.collection()->visualRect(0).center());
            QTRY_VERIFY(QApplication::activePopupWidget());
            // This Escape goes to the menu and closes only that; the last line checks that the
            // shelf is still open.
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QVERIFY(QTest::qWaitForWindowActive(shelf.window()));
        }
        // Each key goes where the focus is, as the user's would.
        for (const QChar c : u"te 003"_s)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCOMPARE(shelf.filterField()->text(), u"site 003"_s);
        // The first letter typed elsewhere has moved the focus to the filter, and it stays there.
        QCOMPARE(QApplication::focusWidget(), shelf.filterField());
        QCOMPARE(shelf.content().displayedCount(), 1);
        QVERIFY(shelf.isShown());
    }

    void tabCyclesThroughTheShelf()
    {
        Fixture f;
        f.addWebsites(3);
        f.add(u"mailto:ann@example.com"_s, VantleKind::Email);
        ShelfController &shelf = f.make();
        f.show();
        QStringList visited;
        // Ten steps for nine stops, so the last entry shows that Tab comes round to the filter
        // again.
        for (int i = 0; i < 10; ++i) {
            QWidget *focus = QApplication::focusWidget();
            visited << (focus == shelf.filterField()         ? u"filter"_s
                        : focus == shelf.collection()        ? u"tiles"_s
                        : focus == shelf.sidebar()           ? u"sidebar"_s
                        : qobject_cast<QToolButton *>(focus) ? focus->toolTip()
                                                             : u"?"_s);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(visited,
                 (QStringList{u"filter"_s, u"tiles"_s, u"sidebar"_s, u"Close"_s,
                              u"Show or hide sidebar"_s, u"Keep shelf visible"_s, u"Add Vantle"_s,
                              u"Dodazev Help"_s, u"More"_s, u"filter"_s}));
        // Tab into the tiles selects the first; the arrows go on from there.
        shelf.content().clearKeyboardSelection();
        shelf.filterField()->setFocus();
        QTest::keyClick(shelf.filterField(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shelf.collection());
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        QTest::keyClick(shelf.collection(), Qt::Key_Right);
        QCOMPARE(shelf.content().keyboardIndex(), 1);

        // In the sidebar, Down and Return choose a row; Escape is the filter's again.
        QTest::keyClick(shelf.collection(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shelf.sidebar());
        const QList<SidebarEntry> &rows = shelf.sidebar()->entries();
        const auto emails = std::find_if(rows.cbegin(), rows.cend(), [](const SidebarEntry &e) {
            return e.id == u"type:email"_s;
        });
        QVERIFY(emails != rows.cend());
        // Goes down one row at a time and chooses it with Return until the email row is reached.
        // The filter must change in each round; if it does not, the check ends the test instead of
        // letting the loop run for ever.
        while (shelf.content().currentFilter() != u"type:email"_s) {
            const QString before = shelf.content().currentFilter();
            QTest::keyClick(shelf.sidebar(), Qt::Key_Down);
            QTest::keyClick(shelf.sidebar(), Qt::Key_Return);
            QVERIFY2(shelf.content().currentFilter() != before, qPrintable(before));
        }
        QCOMPARE(shelf.content().displayedCount(), 1);
        // From the sidebar Escape only gives the focus back to the filter. It takes an Escape
        // there to hide the shelf.
        QTest::keyClick(shelf.sidebar(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), shelf.filterField());
        QVERIFY(shelf.isShown());
        // Return on a focused button presses it.
        bool helped = false;
        QObject::connect(&shelf, &ShelfController::helpRequested, [&] { helped = true; });
        // Seven presses from the filter: tiles, sidebar, Close, the sidebar button, the pin, Add
        // Vantle, and then Help.
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->toolTip(), u"Dodazev Help"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(helped);
    }

    // A screen reader reads the tiles and the sidebar as lists of named
    // items with the selected one marked, and finds every control named in
    // words. (What it hears as the selection moves is read through AT-SPI by
    // the screen-reader test.)
    void screenReadersReadTheShelf()
    {
        Fixture f;
        f.addWebsites(3);
        f.add(u"mailto:ann@example.com"_s, VantleKind::Email);
        ShelfController &shelf = f.make();
        f.show();

        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(shelf.window());
        QCOMPARE(window->role(), QAccessible::Window);
        QAccessibleInterface *tiles = QAccessible::queryAccessibleInterface(shelf.collection());
        QCOMPARE(tiles->role(), QAccessible::List);
        QCOMPARE(tiles->text(QAccessible::Name), u"Vantles"_s);
        // Three websites and one email address.
        QCOMPARE(tiles->childCount(), 4);
        QStringList read;
        for (int i = 0; i < tiles->childCount(); ++i) {
            QAccessibleInterface *tile = tiles->child(i);
            QCOMPARE(tile->role(), QAccessible::ListItem);
            // Parent and child must agree in both directions, as a screen reader walks the tree up
            // as well as down.
            QCOMPARE(tile->parent(), tiles);
            QCOMPARE(tiles->indexOfChild(tile), i);
            read << tile->text(QAccessible::Name) + u" ("_s + tile->text(QAccessible::Description) +
                        u")"_s;
            // Both rectangles are in screen coordinates, so this shows that a tile is reported
            // where it is painted.
            QVERIFY(tile->rect().intersects(shelf.window()->geometry()));
        }
        // The email was added without a name, so its address is read instead. It comes before the
        // sites because "m" sorts before "S" regardless of case; by character code it would come
        // last.
        QCOMPARE(read, (QStringList{u"mailto:ann@example.com (Email)"_s, u"Site 000 (Website)"_s,
                                    u"Site 001 (Website)"_s, u"Site 002 (Website)"_s}));

        // The first match, selected as it is typed, is told and marked.
        QTest::keyClicks(shelf.filterField(), u"site 001"_s);
        // The interface fetched before the filter changed is still in use, and must report the one
        // tile left.
        QCOMPARE(tiles->childCount(), 1);
        QVERIFY(tiles->child(0)->state().selected);
        // Tab into the tiles: the selected one has the focus.
        QTest::keyClick(shelf.filterField(), Qt::Key_Tab);
        QCOMPARE(tiles->focusChild(), tiles->child(0));
        QVERIFY(tiles->child(0)->state().focused);

        QAccessibleInterface *sidebar = QAccessible::queryAccessibleInterface(shelf.sidebar());
        QCOMPARE(sidebar->role(), QAccessible::List);
        QStringList rows;
        for (int i = 0; i < sidebar->childCount(); ++i)
            rows << sidebar->child(i)->text(QAccessible::Name);
        // "All" comes first, and the type rows are read by their titles, not by ids such as
        // type:email.
        QVERIFY2(rows.startsWith(u"All"_s) && rows.contains(u"Websites"_s),
                 qPrintable(rows.join(u", ")));
        QVERIFY(!rows.contains(QString()));
        QTest::keyClick(shelf.collection(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shelf.sidebar());
        // "All" is the current row, so one Down puts the focus on child 1.
        QTest::keyClick(shelf.sidebar(), Qt::Key_Down);
        QVERIFY(sidebar->child(1)->state().focused);

        QCOMPARE(
            QAccessible::queryAccessibleInterface(shelf.filterField())->text(QAccessible::Name),
            u"Filter"_s);
        for (QAbstractButton *button : shelf.window()->findChildren<QAbstractButton *>()) {
            QAccessibleInterface *control = QAccessible::queryAccessibleInterface(button);
            const QString name = control->text(QAccessible::Name);
            // A name made of a symbol or a single character says nothing when read aloud, so each
            // button needs more than two characters, starting with a letter.
            QVERIFY2(name.size() > 2 && name.front().isLetter(), qPrintable(name));
            // A description with "<" in it would have the tooltip's markup read out.
            QVERIFY2(!control->text(QAccessible::Description).contains(u'<'), qPrintable(name));
        }
    }
};

QTEST_MAIN(TestShelfKeyboard)
#include "tst_shelfkeyboard.moc"
