/*
 * Opens a real shelf window through its controller and checks what the user would see: showing and
 * hiding, arrow keys, clicks, placement, styles and tooltips. Each test builds its own Fixture,
 * which holds the preferences, the store and fakes for the window and workspace services. make()
 * creates the shelf from these, and show() opens it. The tests then send keys, clicks or signals
 * and read the effect back from the shelf's content, the preferences or the requests recorded by
 * the workspace. Settings that shape the start, such as a stored frame, are set before make().
 */
#include "core/shelf/shelfplacement.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"
#include "ui/shelfcontrollerfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;

using Fixture = ShelfControllerFixture;

// Lets the enum travel through Qt's meta-type system, which carries the values from
// startupView_data() to QFETCH in startupView().
Q_DECLARE_METATYPE(StartupView)

class TestShelfController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the tests. toolTipsShowMarkupAsText() looks at a live tooltip, and an
    // animation would only add time between asking for it and seeing it whole.
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false); }

    // Checks the state that make() leaves before any show. The sizes are the base for other tests:
    // 900 by 545 is the default size used for placement, and 410 is the smallest height a stored
    // frame or an empty shelf can get.
    void createdHiddenWithItsParts()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        QVERIFY(!shelf.isShown());
        QCOMPARE(shelf.window()->size(), QSize(900, 545));
        QCOMPARE(shelf.window()->minimumSize(), QSize(620, 410));
        QCOMPARE(shelf.filterField()->placeholderText(), u"Type to filter…"_s);
        QCOMPARE(shelf.pinButton()->toolTip(), u"Keep shelf visible"_s);
        QCOMPARE(shelf.effectiveMatrixIconSize(), f.preferences.matrixIconSize());
        QCOMPARE(shelf.content().currentFilter(), u"all"_s);
    }

    // The shelf must survive a full round of show, hide and show with the same controller. The
    // filter field has the focus right after the show, so typing works without a click.
    void showToggles()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        f.show();
        QVERIFY(shelf.isShown());
        QCOMPARE(QApplication::focusWidget(), shelf.filterField());
        QCOMPARE(f.windows.allDesktops, 1);
        shelf.toggleShelf();
        QVERIFY(!shelf.isShown());
        f.show();
        QVERIFY(shelf.isShown());
    }

    // An open shelf that has lost the focus to another window must not be hidden by the next show.
    // It comes back as a fresh one: the filter that left 1 of 3 tiles is emptied and all 3 are
    // displayed again.
    void showingWhileAnotherWindowIsActiveBringsItBack()
    {
        Fixture f;
        f.addWebsites(3);
        ShelfController &shelf = f.make();
        f.show();
        shelf.filterField()->setText(u"site 001"_s);
        QCOMPARE(shelf.content().displayedCount(), 1);
        QWidget other;
        other.show();
        other.activateWindow();
        // The other window has to be active before the second show, or the test would only repeat
        // a show on a shelf that still has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(shelf.isShown());

        f.show();
        QVERIFY(shelf.isShown());
        QVERIFY(shelf.filterField()->text().isEmpty());
        QCOMPARE(shelf.content().displayedCount(), 3);
    }

    // The last column is the filter expected after the show, given the startup setting in the
    // first.
    void startupView_data()
    {
        QTest::addColumn<StartupView>("view");
        QTest::addColumn<QString>("filter");
        QTest::newRow("all") << StartupView::All << u"all"_s;
        QTest::newRow("recent") << StartupView::Recent << u"recent"_s;
        QTest::newRow("last view") << StartupView::Last << u"type:folder"_s;
    }
    void startupView()
    {
        QFETCH(StartupView, view);
        QFETCH(QString, filter);
        Fixture f;
        f.preferences.setStartupView(view);
        ShelfController &shelf = f.make();
        // The user picked Folders last time (row 5: after the four views).
        QCOMPARE(shelf.sidebar()->entries()[5].id, u"type:folder"_s);
        // Emits the sidebar's own signal in place of a click. A choice made this way is written to
        // the preferences as the last filter, which the next line checks.
        Q_EMIT shelf.sidebar()->rowChosen(5);
        QCOMPARE(f.preferences.lastFilter(), u"type:folder"_s);
        // Moves to a filter that no row expects, so the show has to set the right one itself. The
        // "last view" row also proves that a filter set directly on the content is not taken for
        // the user's choice: it still expects type:folder, not favorites.
        shelf.content().setCurrentFilter(u"favorites"_s);
        f.show();
        QCOMPARE(shelf.content().currentFilter(), filter);
    }

    void escapeHidesAndTheKeysStopWithIt()
    {
        Fixture f;
        f.addWebsites(3);
        ShelfController &shelf = f.make();
        f.show();
        // Escape hides the whole shelf here, as the filter is empty and no menu is open.
        f.key(Qt::Key_Escape);
        QVERIFY(!shelf.isShown());
        // Hidden: the arrow keys of other windows are left alone.
        QLineEdit other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The key goes straight to the other field, so only a key handler of the shelf that was
        // still at work after hiding could move the tile selection.
        QTest::keyClick(&other, Qt::Key_Down);
        QVERIFY(!shelf.content().keyboardIndex());
    }

    void arrowKeysFollowThePaintedGeometry()
    {
        Fixture f;
        f.addWebsites(20);
        ShelfController &shelf = f.make();
        f.show();
        const QList<QRectF> frames = shelf.collection()->layoutGeometry().frames.value(0);
        const int columns = shelf.collection()->layoutGeometry().columns;
        // The steps below need two columns or more, so that Right and Down lead to different
        // tiles, and one frame per website, so that a tile index can be used as a frame index.
        QVERIFY(columns > 1 && frames.size() == 20);

        // Up and Left without a selection go to the text field.
        f.key(Qt::Key_Up);
        f.key(Qt::Key_Left);
        QVERIFY(!shelf.content().keyboardIndex());

        // The first Down selects tile 0 instead of moving a row on. The content and the collection
        // view keep the selection separately, so both are compared.
        f.key(Qt::Key_Down);
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        QCOMPARE(shelf.collection()->selection(), 0);
        f.key(Qt::Key_Up); // nothing above the first row
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        f.key(Qt::Key_Right);
        QCOMPARE(shelf.content().keyboardIndex(), 1);
        // The expected index is the old one plus a row: with 5 columns, Down leads from tile 1 to
        // tile 6.
        f.key(Qt::Key_Down); // the tile below, in the same column
        QCOMPARE(shelf.content().keyboardIndex(), 1 + columns);
        // Confirms on the painted frames that the tile one row on is really straight below, not
        // just the right number away.
        QCOMPARE(frames[1 + columns].center().x(), frames[1].center().x());
        // From tile 1 + columns fewer than 20 steps lead to the last tile, so 30 presses run past
        // it for sure. Where more rows follow, Right has to go on from the end of one row to the
        // start of the next.
        for (int i = 0; i < 30; ++i)
            f.key(Qt::Key_Right);
        QCOMPARE(shelf.content().keyboardIndex(), 19); // no wrap-around
    }

    void selectionScrollsIntoView()
    {
        Fixture f;
        f.addWebsites(200);
        ShelfController &shelf = f.make();
        f.show();
        // The scroll bar floats over the tiles, at the view's right edge.
        QScrollBar *bar = shelf.collection()->overlayScrollBar();
        // 200 tiles are more than the window can show, so there is something to scroll and the bar
        // must be there.
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry().right(), shelf.collection()->rect().right());
        f.key(Qt::Key_Down);
        // The Down before the loop selected tile 0, so the 40 presses here each go one row further
        // while there is a row below. With 3 columns that is tile 40 * 3 = 120, which is why the
        // index is expected to be above 100.
        for (int i = 0; i < 40; ++i)
            f.key(Qt::Key_Down);
        // The floating bar only mirrors the view's own vertical scroll bar, so both must agree
        // after scrolling by keyboard.
        QCOMPARE(bar->value(), shelf.collection()->verticalScrollBar()->value());
        QVERIFY(bar->value() > 0);
        const qsizetype index = *shelf.content().keyboardIndex();
        QVERIFY(index > 100);
        // The selected tile must be in view as a whole. visualRect() and the viewport's rect()
        // share the same coordinates, so they can be compared directly.
        QVERIFY(
            shelf.collection()->viewport()->rect().contains(shelf.collection()->visualRect(index)));
    }

    // "opened" is the text the fake workspace records for a request, and "shown" tells whether the
    // shelf is still open after Return.
    void returnOpens_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("shown");
        QTest::newRow("selection") << u"site 002"_s << Qt::KeyboardModifiers()
                                   << u"open https://site002.example"_s << false;
        QTest::newRow("selection, Alt keeps the shelf")
            << u"site 002"_s << Qt::KeyboardModifiers(Qt::AltModifier)
            << u"open https://site002.example"_s << true;
        // "Site 002" contains the whole text, but the shortcode wins.
        QTest::newRow("search shortcode first")
            << u"g site 002"_s << Qt::KeyboardModifiers()
            << u"open https://www.google.com/search?q=site%20002"_s << false;
        QTest::newRow("typed address with no match")
            << u"qt.io"_s << Qt::KeyboardModifiers() << u"open https://qt.io"_s << false;
    }
    void returnOpens()
    {
        QFETCH(QString, typed);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, opened);
        QFETCH(bool, shown);
        Fixture f;
        f.addWebsites(5);
        // The template's {data} is replaced by what follows the shortcode, percent-encoded: "g
        // site 002" gives the data "site 002" and so q=site%20002.
        f.preferences.setSearchEngines(
            {SearchEngineDefinition{.id = QUuid::createUuid(),
                                    .name = u"Google"_s,
                                    .urlTemplate = u"https://www.google.com/search?q={data}"_s,
                                    .shortcode = u"g"_s}});
        // Without this setting the row with a typed address would have nothing to open.
        f.preferences.setOpenTypedURLs(true);
        ShelfController &shelf = f.make();
        f.show();
        QTest::keyClicks(shelf.filterField(), typed);
        // Selects the matching tile where there is one. With no tile to select, as for "qt.io",
        // the key has no effect and Return works on the typed text.
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return, modifiers);
        // Compares the whole list, so a second request, say for the tile as well as the search,
        // would fail too.
        QCOMPARE(f.workspace.requests, QStringList{opened});
        QCOMPARE(shelf.isShown(), shown);
    }

    void clickOpens_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("shown");
        QTest::newRow("plain click hides") << Qt::KeyboardModifiers() << false;
        QTest::newRow("Alt-click keeps the shelf")
            << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    }
    void clickOpens()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, shown);
        Fixture f;
        f.addWebsites(3);
        ShelfController &shelf = f.make();
        f.show();
        // Read after the show, when the tiles have been laid out. With no filter, tile 1 is Site
        // 001, the second of the three websites.
        const QRect tile = shelf.collection()->visualRect(1);
        QTest::mouseClick(shelf.collection()->viewport(), Qt::LeftButton, modifiers, tile.center());
        QCOMPARE(f.workspace.requests, QStringList{u"open https://site001.example"_s});
        QCOMPARE(shelf.isShown(), shown);
        // Opening from the shelf is also counted in the store, on the item that was clicked.
        QCOMPARE(f.store.items()[1].openCount, 1);
    }

    // Running an item by its id opens it as a click does, but leaves the shelf on screen without
    // Alt. An id the store does not know is ignored: the list still holds the one request from
    // before.
    void runVantleKeepsTheShelf()
    {
        Fixture f;
        f.addWebsites(2);
        ShelfController &shelf = f.make();
        f.show();
        shelf.runVantle(f.store.items()[1].id);
        QCOMPARE(f.workspace.requests, QStringList{u"open https://site001.example"_s});
        QVERIFY(shelf.isShown());
        shelf.runVantle(QUuid::createUuid());
        QCOMPARE(f.workspace.requests.size(), 1);
    }

    void focusLeavingTheProgram_data()
    {
        QTest::addColumn<bool>("pinned");

        QTest::newRow("unpinned: the shelf goes") << false;
        QTest::newRow("pinned: the shelf stays") << true;
    }

    // Losing the focus is judged by who gets it. A window of the same program leaves the shelf
    // alone, while no focus window at all starts the dismissal timer, unless the shelf is pinned.
    void focusLeavingTheProgram()
    {
        QFETCH(bool, pinned);
        Fixture f;
        ShelfController &shelf = f.make();
        f.show();
        if (pinned) {
            QTest::mouseClick(shelf.pinButton(), Qt::LeftButton);
            QVERIFY(shelf.isPinned());
            // The tooltip names what the button does, not its state, so it reads the same with the
            // pin on.
            QCOMPARE(shelf.pinButton()->toolTip(), u"Keep shelf visible"_s);
        }
        // Another window of the program takes the focus: the shelf stays.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // An inactive timer shows that no hiding is pending, which a check of isShown() alone
        // would miss, as the shelf stays open while the timer runs.
        QVERIFY(!shelf.dismissalTimer()->isActive());
        QVERIFY(shelf.isShown());
        // Then no window of the program has it, as when another application
        // takes the focus (the offscreen platform keeps it inside the program,
        // so the focus change is announced here; the desktop-flow test sees a
        // real one): unpinned, the decision to hide is under way; pinned, none is.
        Q_EMIT qGuiApp->focusWindowChanged(nullptr);
        QCOMPARE(shelf.dismissalTimer()->isActive(), !pinned);
        // Holds in both rows: the focus change itself hides nothing, it only starts the timer when
        // the shelf is unpinned.
        QVERIFY(shelf.isShown());
        // The pin is not remembered: a new shelf starts unpinned.
        Fixture g;
        QVERIFY(!g.make().isPinned());
    }

    void defaultPosition()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        // Attached before the show, so that a timeout set off by the first placement is counted
        // from the start.
        QSignalSpy stored(shelf.positionSaveTimer(), &QTimer::timeout);
        f.show();
        // Asks the placement code for the spot that fits the default size on this screen, so the
        // test does not depend on the screen's dimensions.
        const QPointF expected = ShelfPlacement::defaultPosition(f.screen(), QSizeF(900, 545));
        QCOMPARE(shelf.window()->pos(), expected.toPoint());
        // The program's own placement is not remembered as the user's: once the
        // moves it caused have been looked at, nothing is stored.
        if (shelf.positionSaveTimer()->isActive())
            QVERIFY(stored.wait());
        QVERIFY(!f.preferences.shelfFrame());
        QVERIFY(!f.preferences.shelfOrigin());
    }

    void storedFrameIsRestoredInsideTheScreen()
    {
        Fixture f;
        const QRect screen = f.screen();
        // A frame that breaks three rules at once: it starts 100 pixels from the right edge though
        // it is 700 wide, begins 50 above the top, and is 300 high where the minimum is 410.
        f.preferences.setShelfFrame(QRectF(screen.right() - 100, screen.top() - 50, 700, 300));
        ShelfController &shelf = f.make();
        f.show();
        const QRect frame = shelf.window()->geometry();
        // The width is kept and only the height is raised to the minimum, from 300 to 410.
        QCOMPARE(frame.size(), QSize(700, 410));
        QVERIFY(screen.contains(frame));
        // The frame is pushed back just as far as needed, so its right edge ends on the screen's
        // right edge.
        QCOMPARE(frame.topRight().x(), screen.right());
    }

    // With only a position stored, that point is used as it is and the default placement is left
    // out.
    void storedOriginWithoutFrame()
    {
        Fixture f;
        f.preferences.setShelfOrigin(QPointF(20, 30));
        ShelfController &shelf = f.make();
        f.show();
        QCOMPARE(shelf.window()->pos(), QPoint(20, 30));
    }

    void userMovesAreRemembered()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        f.show();
        // A move from outside the controller counts as the user's, unlike the placement done in a
        // show.
        shelf.window()->move(shelf.window()->pos() + QPoint(15, 25));
        // Saving waits for a timer, so the stored frame is polled for. The origin is written as
        // well and must match the same window.
        QTRY_VERIFY(f.preferences.shelfFrame().has_value());
        QCOMPARE(f.preferences.shelfFrame()->toRect(), shelf.window()->geometry());
        QCOMPARE(f.preferences.shelfOrigin()->toPoint(), shelf.window()->pos());
    }

    void resetDefaultPosition()
    {
        Fixture f;
        f.preferences.setShelfFrame(QRectF(10, 10, 700, 450));
        ShelfController &shelf = f.make();
        f.show();
        // Drops the stored 700 by 450 frame in favour of the default size and place. The new frame
        // is in the preferences as soon as the call returns, so nothing is waited for below.
        shelf.resetDefaultPosition();
        QCOMPARE(shelf.window()->size(), QSize(900, 545));
        const QPointF expected = ShelfPlacement::defaultPosition(f.screen(), QSizeF(900, 545));
        QCOMPARE(shelf.window()->pos(), expected.toPoint());
        QCOMPARE(f.preferences.shelfFrame()->toRect(), shelf.window()->geometry());
    }

    // In this mode the window's height follows its tiles, between the minimum and a share of the
    // screen, until the user sizes the window. The steps build on each other: empty, 24 tiles, 424
    // tiles, then a size of the user's own.
    void scaleWindowFollowsTheContent()
    {
        Fixture f;
        f.preferences.setShelfSizingMode(ShelfSizingMode::ScaleWindow);
        f.preferences.setVerticalDensity(0); // tall rows: a few fill the screen
        ShelfController &shelf = f.make();
        f.show();
        const QRect empty = shelf.window()->geometry();
        QCOMPARE(empty.height(), 410); // no content: the minimum
        f.addWebsites(24);
        const QRect grown = shelf.window()->geometry();
        // The fraction is cut off, not rounded: a screen 768 high gives 629.76 and so a cap of
        // 629.
        const int cap = int(0.82 * f.screen().height());
        QVERIFY2(grown.height() > empty.height() && grown.height() < cap,
                 qPrintable(QString::number(grown.height())));
        // The window grows downwards only, with its top edge in place.
        QCOMPARE(grown.top(), empty.top());
        f.addWebsites(400);
        const QRect capped = shelf.window()->geometry();
        QCOMPARE(capped.top(), empty.top());
        QCOMPARE(capped.height(), cap);
        // Once the user has a frame of their own, the window stays as it is.
        shelf.window()->resize(700, 500);
        // The frame has to be stored before the next website is added, because a stored frame is
        // what stops the window from following its content.
        QTRY_VERIFY(f.preferences.shelfFrame().has_value());
        f.addWebsites(1);
        QCOMPARE(shelf.window()->size(), QSize(700, 500));
    }

    // The type line is shown only when three things agree: the grid, the setting, and an
    // arrangement other than by type. Each row after the first changes one of them.
    void typeLine_data()
    {
        QTest::addColumn<PresentationMode>("presentation");
        QTest::addColumn<bool>("showItemType");
        QTest::addColumn<ArrangementMode>("arrangement");
        QTest::addColumn<bool>("shows");
        QTest::newRow("grid, on, alphabetical")
            << PresentationMode::Grid << true << ArrangementMode::Alphabetical << true;
        QTest::newRow("grid, off")
            << PresentationMode::Grid << false << ArrangementMode::Alphabetical << false;
        QTest::newRow("grid, grouped by type: the header says it")
            << PresentationMode::Grid << true << ArrangementMode::Type << false;
        QTest::newRow("list never")
            << PresentationMode::List << true << ArrangementMode::Alphabetical << false;
    }
    void typeLine()
    {
        QFETCH(PresentationMode, presentation);
        QFETCH(bool, showItemType);
        QFETCH(ArrangementMode, arrangement);
        QFETCH(bool, shows);
        Fixture f;
        f.preferences.setPresentation(presentation);
        f.preferences.setShowItemType(showItemType);
        f.preferences.setArrangement(arrangement);
        ShelfController &shelf = f.make();
        QCOMPARE(shelf.collection()->tileStyle().showsType, shows);
        // The compact style depends on the presentation alone, whatever the type line does.
        QCOMPARE(shelf.collection()->tileStyle().compact, presentation == PresentationMode::List);
    }

    void sidebarToggleIsASetting()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        f.show();
        const double before = shelf.collection()->contentWidth();
        // Takes the second tool button in the order of the window's children, the one that shows
        // or hides the sidebar. A button created before it would shift this index.
        QTest::mouseClick(shelf.window()->findChildren<QToolButton *>().at(1), Qt::LeftButton);
        QVERIFY(!f.preferences.sidebarVisible());
        QVERIFY(shelf.sidebarContainer()->isHidden());
        // The tiles gain exactly the width the sidebar gave up, 168 pixels.
        QCOMPARE(shelf.collection()->contentWidth(), before + 168);
    }

    void toolTipsShowMarkupAsText_data()
    {
        QTest::addColumn<bool>("tile");

        QTest::newRow("tile") << true;
        QTest::newRow("tag in the sidebar") << false;
    }

    void toolTipsShowMarkupAsText()
    {
        QFETCH(bool, tile);
        // A "/" makes a tag hierarchical: the tag's markup does without one.
        const QString markup = tile ? u"<b>Bold</b> <a href='https://example.com'>link</a> "
                                      u"<img src='/usr/share/pixmaps/debian-logo.png'>"_s
                                    : u"<i>Tag<i> <font color=red>red"_s;
        Fixture f;
        // The tile's tooltip shows its kind and target.
        f.store.add({VantleCandidate{.target = u"https://example.com/?q="_s + markup,
                                     .name = markup,
                                     .kind = VantleKind::Web}},
                    {markup}, QString(), std::nullopt, false);
        ShelfController &shelf = f.make();
        f.show();
        QWidget *viewport = nullptr;
        QPoint where;
        if (tile) {
            viewport = shelf.collection()->viewport();
            where = shelf.collection()->visualRect(0).center();
        } else {
            const auto &entries = shelf.sidebar()->entries();
            // Looks the row up by its id, which is "tag:" and the tag's text, so the test does not
            // depend on where tags stand in the sidebar. The distance from the first entry is then
            // the row number.
            const auto tag =
                std::find_if(entries.cbegin(), entries.cend(),
                             [&](const SidebarEntry &e) { return e.id == u"tag:"_s + markup; });
            QVERIFY(tag != entries.cend());
            viewport = shelf.sidebar()->viewport();
            where = shelf.sidebar()->rowRect(tag - entries.cbegin()).center();
        }
        // Sends the event Qt would send after the mouse has rested there. It goes to the viewport,
        // in whose coordinates the position is given.
        QHelpEvent help(QEvent::ToolTip, where, viewport->mapToGlobal(where));
        QApplication::sendEvent(viewport, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // What the tooltip shows, read as Qt reads it: the markup as written.
        QTextDocument shown;
        if (Qt::mightBeRichText(QToolTip::text()))
            shown.setHtml(QToolTip::text());
        else
            shown.setPlainText(QToolTip::text());
        // Escaped markup such as &lt;b&gt; turns back into a visible <b> here, while markup passed
        // on as it is would be swallowed as formatting and leave only its words.
        QVERIFY2(shown.toPlainText().contains(markup), qPrintable(shown.toPlainText()));
        // Puts the tooltip away so that the next row does not take it for its own.
        QToolTip::hideText();
    }

    void sidebarRowsFilter()
    {
        Fixture f;
        f.addWebsites(2);
        f.add(u"mailto:ann@example.com"_s, VantleKind::Email);
        ShelfController &shelf = f.make();
        f.show();
        const qsizetype emails = shelf.sidebar()->entries().indexOf(
            *std::find_if(shelf.sidebar()->entries().cbegin(), shelf.sidebar()->entries().cend(),
                          [](const SidebarEntry &e) { return e.id == u"type:email"_s; }));
        // Clicks the row itself, so the way from the mouse to the sidebar's signal is covered too.
        // Of the two websites and one email address, only the email is left.
        QTest::mouseClick(shelf.sidebar()->viewport(), Qt::LeftButton, {},
                          shelf.sidebar()->rowRect(emails).center());
        QCOMPARE(shelf.content().currentFilter(), u"type:email"_s);
        QCOMPARE(shelf.content().displayedCount(), 1);
    }

    void overlayStyleHasAScreenBackdrop()
    {
        Fixture f;
        f.preferences.setVisualStyle(VisualStyle::Overlay);
        ShelfController &shelf = f.make();
        f.show();
        QVERIFY(shelf.overlayWindow() && shelf.overlayWindow()->isVisible());
        // The backdrop covers the full screen, while the shelf is centred in the area the fixture
        // calls its screen.
        QCOMPARE(shelf.overlayWindow()->geometry(), QGuiApplication::primaryScreen()->geometry());
        // Centred on the screen when nothing is stored.
        QCOMPARE(shelf.window()->geometry().center(), f.screen().center());
        // With the screen-wide backdrop in use, the three panes do not paint backdrops of their
        // own.
        for (const PaneKind kind : {PaneKind::Toolbar, PaneKind::Sidebar, PaneKind::Content})
            QVERIFY(shelf.backdrop(kind)->isHidden());
        // A point near the corner lies outside the centred shelf, so the click lands on the
        // backdrop. That dismisses the shelf and the backdrop together.
        QTest::mouseClick(shelf.overlayWindow()->childAt(5, 5), Qt::LeftButton);
        QVERIFY(!shelf.isShown());
        QVERIFY(!shelf.overlayWindow()->isVisible());
        // The style changes while the shelf is hidden, and the next show must follow it although
        // the overlay window already exists.
        f.preferences.setVisualStyle(VisualStyle::Luminous);
        f.show();
        QVERIFY(!shelf.overlayWindow()->isVisible());
    }

    // A compositor that places every window itself (Wayland) would show the
    // backdrop as one more window beside the shelf: the shelf goes alone.
    void overlayStyleWhereTheCompositorPlacesWindows()
    {
        Fixture f;
        // Tells the fake window service that windows cannot be placed by the program.
        f.windows.placing = false;
        f.preferences.setVisualStyle(VisualStyle::Overlay);
        ShelfController &shelf = f.make();
        f.show();
        QVERIFY(shelf.isShown());
        // Both outcomes are fine: no overlay window was made, or there is one that is not visible.
        QVERIFY(!shelf.overlayWindow() || !shelf.overlayWindow()->isVisible());
    }

    void addButtonAsksForAnEmptyEditor()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        // Stays empty until the signal arrives, so a button that does nothing fails the comparison
        // at the end.
        std::optional<std::pair<qsizetype, bool>> asked;
        QObject::connect(&shelf, &ShelfController::addRequested,
                         [&](const QList<VantleCandidate> &c, bool quick) {
                             asked = std::pair{c.size(), quick};
                         });
        QToolButton *add = nullptr;
        for (QToolButton *button : shelf.window()->findChildren<QToolButton *>()) {
            if (button->toolTip() == u"Add Vantle"_s)
                add = button;
        }
        QVERIFY(add);
        QTest::mouseClick(add, Qt::LeftButton);
        // No candidates and not quick: the receiver is asked to start from nothing, in contrast to
        // a drop, which brings its destinations along.
        QCOMPARE(asked, (std::pair<qsizetype, bool>{0, false}));
    }
};

QTEST_MAIN(TestShelfController)
#include "tst_shelfcontroller.moc"
