#include "core/shelf/shelfplacement.h"
#include "fakes/shelfservicesfixture.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

struct Fixture : ShelfServicesFixture {
    std::unique_ptr<ShelfController> shelf;

    Fixture()
    {
        // The application rebuilds the shelf on every library and settings change.
        QObject::connect(&store, &LibraryStore::changed, [this] {
            if (shelf)
                shelf->rebuild();
        });
        QObject::connect(&preferences, &Preferences::changed, [this] {
            if (shelf)
                shelf->rebuild();
        });
    }

    ShelfController &make()
    {
        shelf = std::make_unique<ShelfController>(shelfServices());
        return *shelf;
    }

    void addWebsites(int count)
    {
        QList<VantleCandidate> candidates;
        for (int i = 0; i < count; ++i)
            candidates << VantleCandidate{
                .target = u"https://site%1.example"_s.arg(i, 3, 10, QChar(u'0')),
                .name = u"Site %1"_s.arg(i, 3, 10, QChar(u'0')),
                .kind = VantleKind::Web};
        store.add(candidates, {}, QString(), std::nullopt, false);
    }

    void show()
    {
        shelf->toggleShelf();
        QVERIFY(QTest::qWaitForWindowActive(shelf->window()));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(shelf->filterField(), key, modifiers);
    }

    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

Q_DECLARE_METATYPE(StartupView)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

class TestShelfController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false); }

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
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(shelf.isShown());

        f.show();
        QVERIFY(shelf.isShown());
        QVERIFY(shelf.filterField()->text().isEmpty());
        QCOMPARE(shelf.content().displayedCount(), 3);
    }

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
        Q_EMIT shelf.sidebar()->rowChosen(5);
        QCOMPARE(f.preferences.lastFilter(), u"type:folder"_s);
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
        f.key(Qt::Key_Escape);
        QVERIFY(!shelf.isShown());
        // Hidden: the arrow keys of other windows are left alone.
        QLineEdit other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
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
        QVERIFY(columns > 1 && frames.size() == 20);

        // Up and Left without a selection go to the text field.
        f.key(Qt::Key_Up);
        f.key(Qt::Key_Left);
        QVERIFY(!shelf.content().keyboardIndex());

        f.key(Qt::Key_Down);
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        QCOMPARE(shelf.collection()->selection(), 0);
        f.key(Qt::Key_Up); // nothing above the first row
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        f.key(Qt::Key_Right);
        QCOMPARE(shelf.content().keyboardIndex(), 1);
        f.key(Qt::Key_Down); // the tile below, in the same column
        QCOMPARE(shelf.content().keyboardIndex(), 1 + columns);
        QCOMPARE(frames[1 + columns].center().x(), frames[1].center().x());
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
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->geometry().right(), shelf.collection()->rect().right());
        f.key(Qt::Key_Down);
        for (int i = 0; i < 40; ++i)
            f.key(Qt::Key_Down);
        QCOMPARE(bar->value(), shelf.collection()->verticalScrollBar()->value());
        QVERIFY(bar->value() > 0);
        const qsizetype index = *shelf.content().keyboardIndex();
        QVERIFY(index > 100);
        QVERIFY(
            shelf.collection()->viewport()->rect().contains(shelf.collection()->visualRect(index)));
    }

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
        f.preferences.setSearchEngines(
            {SearchEngineDefinition{.id = QUuid::createUuid(),
                                    .name = u"Google"_s,
                                    .urlTemplate = u"https://www.google.com/search?q={data}"_s,
                                    .shortcode = u"g"_s}});
        f.preferences.setOpenTypedURLs(true);
        ShelfController &shelf = f.make();
        f.show();
        QTest::keyClicks(shelf.filterField(), typed);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return, modifiers);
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
        const QRect tile = shelf.collection()->visualRect(1);
        QTest::mouseClick(shelf.collection()->viewport(), Qt::LeftButton, modifiers, tile.center());
        QCOMPARE(f.workspace.requests, QStringList{u"open https://site001.example"_s});
        QCOMPARE(shelf.isShown(), shown);
        QCOMPARE(f.store.items()[1].openCount, 1);
    }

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

    void focusLeavingTheProgram()
    {
        QFETCH(bool, pinned);
        Fixture f;
        ShelfController &shelf = f.make();
        f.show();
        if (pinned) {
            QTest::mouseClick(shelf.pinButton(), Qt::LeftButton);
            QVERIFY(shelf.isPinned());
            QCOMPARE(shelf.pinButton()->toolTip(), u"Keep shelf visible"_s);
        }
        // Another window of the program takes the focus: the shelf stays.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!shelf.dismissalTimer()->isActive());
        QVERIFY(shelf.isShown());
        // Then no window of the program has it, as when another application
        // takes the focus (the offscreen platform keeps it inside the program,
        // so the focus change is announced here; the desktop-flow test sees a
        // real one): unpinned, the decision to hide is under way; pinned, none is.
        Q_EMIT qGuiApp->focusWindowChanged(nullptr);
        QCOMPARE(shelf.dismissalTimer()->isActive(), !pinned);
        QVERIFY(shelf.isShown());
        // The pin is not remembered: a new shelf starts unpinned.
        Fixture g;
        QVERIFY(!g.make().isPinned());
    }

    void defaultPosition()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        QSignalSpy stored(shelf.positionSaveTimer(), &QTimer::timeout);
        f.show();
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
        f.preferences.setShelfFrame(QRectF(screen.right() - 100, screen.top() - 50, 700, 300));
        ShelfController &shelf = f.make();
        f.show();
        const QRect frame = shelf.window()->geometry();
        QCOMPARE(frame.size(), QSize(700, 410));
        QVERIFY(screen.contains(frame));
        QCOMPARE(frame.topRight().x(), screen.right());
    }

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
        shelf.window()->move(shelf.window()->pos() + QPoint(15, 25));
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
        shelf.resetDefaultPosition();
        QCOMPARE(shelf.window()->size(), QSize(900, 545));
        const QPointF expected = ShelfPlacement::defaultPosition(f.screen(), QSizeF(900, 545));
        QCOMPARE(shelf.window()->pos(), expected.toPoint());
        QCOMPARE(f.preferences.shelfFrame()->toRect(), shelf.window()->geometry());
    }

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
        const int cap = int(0.82 * f.screen().height());
        QVERIFY2(grown.height() > empty.height() && grown.height() < cap,
                 qPrintable(QString::number(grown.height())));
        QCOMPARE(grown.top(), empty.top());
        f.addWebsites(400);
        const QRect capped = shelf.window()->geometry();
        QCOMPARE(capped.top(), empty.top());
        QCOMPARE(capped.height(), cap);
        // Once the user has a frame of their own, the window stays as it is.
        shelf.window()->resize(700, 500);
        QTRY_VERIFY(f.preferences.shelfFrame().has_value());
        f.addWebsites(1);
        QCOMPARE(shelf.window()->size(), QSize(700, 500));
    }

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
        QCOMPARE(shelf.collection()->tileStyle().compact, presentation == PresentationMode::List);
    }

    void sidebarToggleIsASetting()
    {
        Fixture f;
        ShelfController &shelf = f.make();
        f.show();
        const double before = shelf.collection()->contentWidth();
        QTest::mouseClick(shelf.window()->findChildren<QToolButton *>().at(1), Qt::LeftButton);
        QVERIFY(!f.preferences.sidebarVisible());
        QVERIFY(shelf.sidebarContainer()->isHidden());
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
            const auto tag =
                std::find_if(entries.cbegin(), entries.cend(),
                             [&](const SidebarEntry &e) { return e.id == u"tag:"_s + markup; });
            QVERIFY(tag != entries.cend());
            viewport = shelf.sidebar()->viewport();
            where = shelf.sidebar()->rowRect(tag - entries.cbegin()).center();
        }
        QHelpEvent help(QEvent::ToolTip, where, viewport->mapToGlobal(where));
        QApplication::sendEvent(viewport, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // What the tooltip shows, read as Qt reads it: the markup as written.
        QTextDocument shown;
        if (Qt::mightBeRichText(QToolTip::text()))
            shown.setHtml(QToolTip::text());
        else
            shown.setPlainText(QToolTip::text());
        QVERIFY2(shown.toPlainText().contains(markup), qPrintable(shown.toPlainText()));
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
        QCOMPARE(shelf.overlayWindow()->geometry(), QGuiApplication::primaryScreen()->geometry());
        // Centred on the screen when nothing is stored.
        QCOMPARE(shelf.window()->geometry().center(), f.screen().center());
        for (const PaneKind kind : {PaneKind::Toolbar, PaneKind::Sidebar, PaneKind::Content})
            QVERIFY(shelf.backdrop(kind)->isHidden());
        QTest::mouseClick(shelf.overlayWindow()->childAt(5, 5), Qt::LeftButton);
        QVERIFY(!shelf.isShown());
        QVERIFY(!shelf.overlayWindow()->isVisible());
        f.preferences.setVisualStyle(VisualStyle::Luminous);
        f.show();
        QVERIFY(!shelf.overlayWindow()->isVisible());
    }

    void firstMatchAsYouType_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<qsizetype>>("selected");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("on: the first match, opened by Return")
            << true << u"site"_s << std::optional<qsizetype>(0)
            << QStringList{u"open https://site000.example"_s};
        QTest::newRow("on: an emptied filter selects nothing")
            << true << u"s\b"_s << std::optional<qsizetype>() << QStringList();
        QTest::newRow("on: no match, nothing")
            << true << u"nothing here"_s << std::optional<qsizetype>() << QStringList();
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
        f.preferences.setOpenTypedURLs(false);
        ShelfController &shelf = f.make();
        f.show();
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

    void firstMatchLeavesTheTextCursorItsKeys()
    {
        Fixture f;
        f.addWebsites(30);
        ShelfController &shelf = f.make();
        f.show();
        QTest::keyClicks(shelf.filterField(), u"site"_s);
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        f.key(Qt::Key_Left);
        QCOMPARE(shelf.filterField()->cursorPosition(), 3);
        QCOMPARE(shelf.content().keyboardIndex(), 0);
        // Down moves on from the first match; then the arrows are the tiles'.
        f.key(Qt::Key_Down);
        const qsizetype below = *shelf.content().keyboardIndex();
        QVERIFY(below > 0);
        f.key(Qt::Key_Left);
        QCOMPARE(shelf.content().keyboardIndex(), below - 1);
        QCOMPARE(shelf.filterField()->cursorPosition(), 3);
    }

    void typingReachesTheFilterFromAnywhere_data()
    {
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
        QTest::keyClicks(shelf.filterField(), u"si"_s);
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != shelf.filterField() || tabs == 0);
        if (contextMenu) {
            QTest::mouseClick(shelf.collection()->viewport(), Qt::RightButton, {},
                              shelf.collection()->visualRect(0).center());
            QTRY_VERIFY(QApplication::activePopupWidget());
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QVERIFY(QTest::qWaitForWindowActive(shelf.window()));
        }
        // Each key goes where the focus is, as the user's would.
        for (const QChar c : u"te 003"_s)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QCOMPARE(shelf.filterField()->text(), u"site 003"_s);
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
        while (shelf.content().currentFilter() != u"type:email"_s) {
            const QString before = shelf.content().currentFilter();
            QTest::keyClick(shelf.sidebar(), Qt::Key_Down);
            QTest::keyClick(shelf.sidebar(), Qt::Key_Return);
            QVERIFY2(shelf.content().currentFilter() != before, qPrintable(before));
        }
        QCOMPARE(shelf.content().displayedCount(), 1);
        QTest::keyClick(shelf.sidebar(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), shelf.filterField());
        QVERIFY(shelf.isShown());
        // Return on a focused button presses it.
        bool helped = false;
        QObject::connect(&shelf, &ShelfController::helpRequested, [&] { helped = true; });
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
        QCOMPARE(tiles->childCount(), 4);
        QStringList read;
        for (int i = 0; i < tiles->childCount(); ++i) {
            QAccessibleInterface *tile = tiles->child(i);
            QCOMPARE(tile->role(), QAccessible::ListItem);
            QCOMPARE(tile->parent(), tiles);
            QCOMPARE(tiles->indexOfChild(tile), i);
            read << tile->text(QAccessible::Name) + u" ("_s + tile->text(QAccessible::Description) +
                        u")"_s;
            QVERIFY(tile->rect().intersects(shelf.window()->geometry()));
        }
        QCOMPARE(read, (QStringList{u"mailto:ann@example.com (Email)"_s, u"Site 000 (Website)"_s,
                                    u"Site 001 (Website)"_s, u"Site 002 (Website)"_s}));

        // The first match, selected as it is typed, is told and marked.
        QTest::keyClicks(shelf.filterField(), u"site 001"_s);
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
        QVERIFY2(rows.startsWith(u"All"_s) && rows.contains(u"Websites"_s),
                 qPrintable(rows.join(u", ")));
        QVERIFY(!rows.contains(QString()));
        QTest::keyClick(shelf.collection(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), shelf.sidebar());
        QTest::keyClick(shelf.sidebar(), Qt::Key_Down);
        QVERIFY(sidebar->child(1)->state().focused);

        QCOMPARE(
            QAccessible::queryAccessibleInterface(shelf.filterField())->text(QAccessible::Name),
            u"Filter"_s);
        for (QAbstractButton *button : shelf.window()->findChildren<QAbstractButton *>()) {
            QAccessibleInterface *control = QAccessible::queryAccessibleInterface(button);
            const QString name = control->text(QAccessible::Name);
            QVERIFY2(name.size() > 2 && name.front().isLetter(), qPrintable(name));
            QVERIFY2(!control->text(QAccessible::Description).contains(u'<'), qPrintable(name));
        }
    }

    void addButtonAsksForAnEmptyEditor()
    {
        Fixture f;
        ShelfController &shelf = f.make();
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
        QCOMPARE(asked, (std::pair<qsizetype, bool>{0, false}));
    }
};

QTEST_MAIN(TestShelfController)
#include "tst_shelfcontroller.moc"
