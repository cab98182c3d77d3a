/*
 * Builds the shelf's frameless window with a top bar, a sidebar and a content pane, each with a
 * backdrop behind its widgets. The constructor creates the widgets once; applyStyle() then turns
 * the preferences into metrics, colours and radii and runs refreshButtonImages(), layoutPanes()
 * and updateOpaqueBase() in that order. The panes are placed by hand from the stored metrics; only
 * the top bar uses a Qt layout. Where the desktop is not composited, an opaque base and a mask
 * take the place of translucency.
 */
#include "ui/shelf/shelfwindow.h"

#include "core/shelf/shelfplacement.h"
#include "core/store/preferences.h"
#include "platform/windowsystem.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/dropview.h"
#include "ui/shelf/fullscreenoverlayview.h"
#include "ui/shelf/palette.h"
#include "ui/shelf/shelfdragview.h"
#include "ui/shelf/shelfemptyview.h"
#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

namespace {

double windowRadius(VisualStyle style)
{
    // Has no default case, so that a compiler can warn when a style is added and not handled here.
    // The return after it serves values outside the enumeration.
    switch (style) {
    case VisualStyle::DefaultStyle: return 14;
    case VisualStyle::Luminous: return 24;
    case VisualStyle::Obsidian: return 27;
    case VisualStyle::Overlay: return 22;
    case VisualStyle::Cleaner: return 42;
    }
    return 14;
}

} // namespace

// `content` and `icons` are only passed on to the collection view. The preferences and the window
// system are kept by reference and must outlive the window.
ShelfWindow::ShelfWindow(ShelfContent &content, IconSource &icons, Preferences &preferences,
                         WindowSystem &windows)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_preferences(preferences)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("shelf"));
    setWindowTitle(QStringLiteral("Dodazev"));
    // Lets what lies behind the window show through wherever nothing opaque is painted, such as
    // outside the rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    setMinimumSize(int(ShelfPlacement::minimumWidth), int(ShelfPlacement::minimumHeight));
    resize(int(ShelfPlacement::defaultWidth), int(ShelfPlacement::defaultHeight));

    // Each widget has a parent that deletes it, so the members are plain pointers. The top bar has
    // to exist before the first makeButton(), which makes its buttons children of it.
    m_root = new DropView(this);
    m_topBar = new ShelfDragView(m_root);
    m_sidebarContainer = new QWidget(m_root);
    m_contentContainer = new QWidget(m_root);
    m_topBackdrop = new PaneBackdropView(m_topBar);
    m_sidebarBackdrop = new PaneBackdropView(m_sidebarContainer);
    m_contentBackdrop = new PaneBackdropView(m_contentContainer);

    m_closeButton = makeButton(QStringLiteral("xmark"), QStringLiteral("Close"), 32);
    m_sidebarButton =
        makeButton(QStringLiteral("sidebar.left"), QStringLiteral("Show or hide sidebar"), 34);
    m_search = new QLineEdit(m_topBar);
    m_search->setPlaceholderText(QStringLiteral("Type to filter…"));
    m_search->setFixedHeight(40);
    // Adds a tool button inside the field, which the loop further down finds and names; enabling
    // it after that loop would leave it unnamed.
    m_search->setClearButtonEnabled(true);
    m_pinButton = makeButton(QStringLiteral("pin"), QStringLiteral("Keep shelf visible"), 34);
    // Replaces the tooltip's words, which makeButton() also sets as the accessible name.
    m_pinButton->setAccessibleName(QStringLiteral("Keep visible"));
    // The checked state does not pick the button's picture; refreshButtonImages() is told
    // separately whether the shelf is pinned.
    m_pinButton->setCheckable(true);
    m_addButton = makeButton(QStringLiteral("plus"), QStringLiteral("Add Vantle"), 34);
    m_helpButton =
        makeButton(QStringLiteral("questionmark.circle"), QStringLiteral("Dodazev Help"), 34);
    m_moreButton = makeButton(QStringLiteral("ellipsis"), QStringLiteral("More"), 34);

    auto *bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(10, 0, 10, 0);
    bar->setSpacing(9);
    bar->addWidget(m_closeButton);
    bar->addWidget(m_sidebarButton);
    // The stretch of 1 gives the field all the width that the fixed-size buttons leave over.
    bar->addWidget(m_search, 1);
    bar->addWidget(m_pinButton);
    bar->addWidget(m_addButton);
    bar->addWidget(m_helpButton);
    bar->addWidget(m_moreButton);

    m_sidebar = new ShelfSidebarView(m_sidebarContainer);
    m_collection = new VantleCollectionView(content, icons, m_contentContainer);
    // Created after the collection view, so it lies above it; layoutPanes() gives both the same
    // rectangle.
    m_empty = new ShelfEmptyView(m_contentContainer);
    // Thin, trackless scroll bars over the content, as a floating panel's are.
    const QString scrollBars = QStringLiteral(
        "QScrollBar { background: transparent; margin: 2px; }"
        "QScrollBar:vertical { width: 9px; } QScrollBar:horizontal { height: 9px; }"
        "QScrollBar::handle { background: rgba(128, 128, 128, 120); border-radius: 2px; }"
        "QScrollBar::handle:vertical { min-height: 24px; }"
        "QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
    m_sidebar->verticalScrollBar()->setStyleSheet(scrollBars);
    m_collection->overlayScrollBar()->setStyleSheet(scrollBars);
    m_collection->horizontalScrollBar()->setStyleSheet(scrollBars);

    // Tab goes filter, tiles, sidebar, then the buttons in their row; a click
    // leaves the focus (and the typing) in the filter field.
    m_search->setAccessibleName(QStringLiteral("Filter"));
    // The field's own clear button has no words of its own.
    for (QToolButton *clear : m_search->findChildren<QToolButton *>())
        clear->setAccessibleName(QStringLiteral("Clear filter"));
    m_collection->setAccessibleName(QStringLiteral("Vantles"));
    m_sidebar->setAccessibleName(QStringLiteral("Sidebar"));
    m_collection->setFocusPolicy(Qt::TabFocus);
    m_sidebar->setFocusPolicy(Qt::TabFocus);
    // The empty shelf's import button comes right after the filter, while shown.
    const QList<QWidget *> order{m_search,      m_empty->importButton(),
                                 m_collection,  m_sidebar,
                                 m_closeButton, m_sidebarButton,
                                 m_pinButton,   m_addButton,
                                 m_helpButton,  m_moreButton};
    // Each call puts one widget right after another, so the chain has to be linked from front to
    // back: ten widgets take nine calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The button shows no picture yet: the symbol's name is only stored as a property, and
// refreshButtonImages() renders the icon from it. Having no text, the button takes its tooltip as
// the name a screen reader speaks.
QToolButton *ShelfWindow::makeButton(const QString &symbol, const QString &toolTip, int width)
{
    auto *button = new QToolButton(m_topBar);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setFixedSize(width, 34);
    button->setProperty("symbol", symbol);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

PaneBackdropView *ShelfWindow::backdrop(PaneKind kind) const
{
    switch (kind) {
    case PaneKind::Toolbar: return m_topBackdrop;
    case PaneKind::Sidebar: return m_sidebarBackdrop;
    case PaneKind::Content: return m_contentBackdrop;
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

// The order matters: the appearance is applied before any palette is read, and the metrics are
// stored before layoutPanes() uses them. `screen` may be null; it serves only the opaque base in
// the Overlay style.
void ShelfWindow::applyStyle(bool pinned, QScreen *screen)
{
    Preferences &preferences = m_preferences;
    const VisualStyle style = preferences.visualStyle();
    Appearance::apply(preferences.appearance());
    // Set in both cases, so that changing from Obsidian to another style brings the application's
    // palette back.
    m_root->setPalette(style == VisualStyle::Obsidian ? Appearance::palette(true)
                                                      : QGuiApplication::palette());
    const Palette palette = Palette::current(preferences);
    const double radius = windowRadius(style);
    const bool cleaner = style == VisualStyle::Cleaner;
    // The panes begin at inset + top bar + gap: 18 + 70 + 10 = 98 in the Cleaner style and 5 + 61
    // + 0 = 66 in the others.
    m_inset = cleaner ? 18 : 5;
    m_gap = cleaner ? 10 : 0;
    m_topHeight = cleaner ? 70 : 61;
    const double transparency = preferences.frameTransparency();
    m_root->setCornerRadius(radius);
    m_root->applySurface(style, palette);
    m_topBackdrop->apply(PaneKind::Toolbar, palette, transparency, style);
    m_sidebarBackdrop->apply(PaneKind::Sidebar, palette, transparency, style);
    m_contentBackdrop->apply(PaneKind::Content, palette, transparency, style);
    for (PaneBackdropView *view : {m_topBackdrop, m_sidebarBackdrop, m_contentBackdrop})
        view->setCornerRadii(radius, cleaner ? 23 : 0);
    m_sidebarContainer->setVisible(preferences.sidebarVisible());
    // Only the user's own resizing is refused in "Scale Window to Dodazev".
    const bool resizable = preferences.shelfSizingMode() != ShelfSizingMode::ScaleWindow;
    m_root->setResizable(resizable);
    // Reads the palette given to m_root above, so it cannot come earlier.
    refreshButtonImages(pinned);
    layoutPanes();
    // Comes after setCornerRadius(), since the mask is cut with the radius m_root holds.
    updateOpaqueBase(screen);
}

// The gradient depends on the window's position and the mask on its size, so without a compositor
// both fit only until the window is moved or resized, and this has to run again.
void ShelfWindow::updateOpaqueBase(QScreen *screen)
{
    // Translucency works here, so a base and a mask left from a time without a compositor are
    // taken away.
    if (m_windows.isCompositing()) {
        m_root->setBase(std::nullopt);
        clearMask();
        return;
    }
    // Nothing shows through: paint what would have been seen, the overlay's
    // gradient at this spot of the screen or the window colour, and cut the
    // corners off with a mask.
    Preferences &preferences = m_preferences;
    if (preferences.visualStyle() == VisualStyle::Overlay && screen) {
        // The screen's rectangle in the window's own coordinates: on a 1920 by 1080 screen at the
        // origin, a window at (300, 200) gets an area from (-300, -200) to (1620, 880). The window
        // thus shows just the part of the gradient that belongs at its place.
        const QRectF area = QRectF(screen->geometry()).translated(-QPointF(pos()));
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        QGradientStops stops = FullScreenOverlayView::gradientStops(
            Palette::color(preferences.accentColor()), preferences.frameTransparency(),
            Appearance::isDark());
        // The stops keep their colours and lose only their transparency, as nothing behind them
        // could show through.
        for (QGradientStop &stop : stops)
            stop.second.setAlphaF(1);
        gradient.setStops(stops);
        m_root->setBase(QBrush(gradient));
    } else {
        m_root->setBase(QBrush(Palette::current(preferences).window));
    }
    // The outline is flattened to a polygon with whole-pixel points. A mask either keeps a pixel
    // or drops it, so these corners have no soft edge.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), m_root->cornerRadius(), m_root->cornerRadius());
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

// Has to run again when the colours, the pin or the screen's pixel ratio change, as the icons are
// finished images. The style sheet reserves a transparent 2-pixel border, so focus only colours it
// and the icon does not shift. The hover colour is written with its alpha, which a plain colour
// name would drop.
void ShelfWindow::refreshButtonImages(bool pinned)
{
    const Palette palette = Palette::current(m_preferences);
    const double ratio = devicePixelRatioF();
    // Taken from m_root and not from the application, so that it follows the palette applyStyle()
    // sets for Obsidian.
    const QColor secondary = Palette::systemColors(m_root->palette()).secondaryLabel;
    for (QToolButton *button :
         {m_closeButton, m_sidebarButton, m_pinButton, m_addButton, m_helpButton, m_moreButton}) {
        QString symbol = button->property("symbol").toString();
        QColor color = palette.text;
        // The pin ignores its stored symbol: filled and in the accent colour while pinned, an
        // outline in the secondary colour otherwise.
        if (button == m_pinButton) {
            symbol = pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
            color = pinned ? palette.accent : secondary;
        }
        const double side = button == m_moreButton ? 24 : button == m_closeButton ? 16 : 18;
        const QImage image =
            SymbolCatalog::tinted(SymbolCatalog::image(symbol, side, ratio), color);
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        button->setIconSize(QSize(int(side), int(side)));
        // Reached with Tab: a ring in the accent colour, plain in every style.
        button->setStyleSheet(
            QStringLiteral("QToolButton { border: 2px solid transparent; border-radius: 8px; }"
                           "QToolButton:hover { background: %1; }"
                           "QToolButton:focus { border-color: %2; }")
                .arg(Palette::withAlpha(palette.text, 0.08).name(QColor::HexArgb),
                     palette.accent.name()));
    }
}

// The native window is tested for null before the comparison: without one, and with no window
// focused, both sides would be null and count as equal.
bool ShelfWindow::holdsKeyboardFocus() const
{
    // Asked of the focus window: QApplication's active window can lag behind it
    // after another program had the focus.
    return isVisible() && windowHandle() && QGuiApplication::focusWindow() == windowHandle();
}

// Uses the metrics stored by applyStyle(). For a window of 800 by 600 with an inset of 5, no gap
// and the sidebar shown, the panes start at 66 and are 600 - 66 - 5 = 529 high, and the content
// starts at 173 and is 800 - 173 - 5 = 622 wide.
void ShelfWindow::layoutPanes()
{
    const QRect bounds = rect();
    m_root->setGeometry(bounds);
    const int inset = int(m_inset);
    const int gap = int(m_gap);
    const int top = int(m_topHeight);
    m_topBar->setGeometry(inset, inset, bounds.width() - 2 * inset, top);
    // A hidden sidebar takes no width, so the content moves left into its place.
    const int sidebarWidth = m_preferences.sidebarVisible() ? 168 : 0;
    const int paneTop = inset + top + gap;
    // Kept at 0 or more, as a window lower than its top bar and insets would give a negative
    // height.
    const int paneHeight = std::max(0, bounds.height() - paneTop - inset);
    m_sidebarContainer->setGeometry(inset, paneTop, sidebarWidth, paneHeight);
    const int contentLeft = inset + sidebarWidth + gap;
    m_contentContainer->setGeometry(contentLeft, paneTop,
                                    std::max(0, bounds.width() - contentLeft - inset), paneHeight);
    // A backdrop is a child of its pane, so it takes the pane's rect(), which starts at (0, 0),
    // and not its geometry in the window. lower() keeps it behind the pane's other children.
    m_topBackdrop->setGeometry(m_topBar->rect());
    m_topBackdrop->lower();
    m_sidebarBackdrop->setGeometry(m_sidebarContainer->rect());
    m_sidebarBackdrop->lower();
    m_contentBackdrop->setGeometry(m_contentContainer->rect());
    m_contentBackdrop->lower();
    // Four points of the pane stay free on each side, so a sidebar pane 168 wide leaves rows of
    // 160.
    m_sidebar->setGeometry(m_sidebarContainer->rect().adjusted(4, 4, -4, -4));
    // The tiles and the empty view both fill the pane; which of them is visible is not decided
    // here.
    m_collection->setGeometry(m_contentContainer->rect());
    m_empty->setGeometry(m_contentContainer->rect());
}
