#include "ui/shelf/shelfcontroller.h"

#include "core/destinations/destinationparser.h"
#include "core/shelf/shelfplacement.h"
#include "core/shelf/vantlelabellayout.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "platform/dialogs.h"
#include "platform/mimedatapasteboard.h"
#include "platform/windowsystem.h"
#include "platform/workspace.h"
#include "ui/icons/iconsource.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/dropview.h"
#include "ui/shelf/fullscreenoverlayview.h"
#include "ui/shelf/qtfontmetrics.h"
#include "ui/shelf/shelfdragview.h"
#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

#include <cmath>

namespace {

double windowRadius(VisualStyle style)
{
    switch (style) {
    case VisualStyle::DefaultStyle: return 14;
    case VisualStyle::Luminous: return 24;
    case VisualStyle::Obsidian: return 27;
    case VisualStyle::Overlay: return 22;
    case VisualStyle::Cleaner: return 42;
    }
    return 14;
}

QColor qColor(const RgbColor &color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue),
                            float(color.alpha));
}

// Section titles: the 12-point medium system font.
QFont headerFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(12);
    font.setWeight(QFont::Medium);
    return font;
}

QRectF visibleFrame(const QScreen *screen)
{
    return screen ? QRectF(screen->availableGeometry()) : QRectF(0, 0, 1200, 800);
}

} // namespace

ShelfController::ShelfController(Services services, QObject *parent)
    : ShelfController(services, Options{}, parent)
{}

ShelfController::ShelfController(Services services, Options options, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_options(options)
    , m_content(services.preferences)
    , m_opener(services.store, services.workspace, services.dialogs)
{
    m_opener.hideShelf = [this] {
        hideShelf();
    };
    m_positionSave.setSingleShot(true);
    m_positionSave.setInterval(250);
    connect(&m_positionSave, &QTimer::timeout, this, &ShelfController::storePosition);
    // Self-dismissal follows the window that holds the keyboard focus. Qt's
    // activation events for the panel can go missing when it is hidden and
    // shown again quickly (X reports the focus leaving a moment late), the
    // focus window cannot.
    m_dismissal.setSingleShot(true);
    m_dismissal.setInterval(120);
    connect(&m_dismissal, &QTimer::timeout, this, &ShelfController::dismissIfUnfocused);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &ShelfController::focusWindowChanged);
    m_services.icons.updated = [this](const QUuid &) {
        m_collection->reloadIcons();
    };
    buildWindow();
    rebuild();
}

ShelfController::~ShelfController()
{
    removeKeyMonitor();
    m_services.icons.updated = nullptr;
}

QToolButton *ShelfController::addButton(const QString &symbol, const QString &toolTip, int width)
{
    auto *button = new QToolButton(m_topBar);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setFixedSize(width, 34);
    button->setProperty("symbol", symbol);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void ShelfController::buildWindow()
{
    m_panel = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint |
                                                     Qt::WindowStaysOnTopHint);
    m_panel->setObjectName(QStringLiteral("shelf"));
    m_panel->setWindowTitle(QStringLiteral("Dodazev"));
    m_panel->setAttribute(Qt::WA_TranslucentBackground);
    m_panel->setMinimumSize(int(ShelfPlacement::minimumWidth), int(ShelfPlacement::minimumHeight));
    m_panel->resize(int(ShelfPlacement::defaultWidth), int(ShelfPlacement::defaultHeight));
    m_panel->installEventFilter(this);

    m_root = new DropView(m_panel.get());
    m_root->dropHandler = [this](const QList<VantleCandidate> &candidates, bool quick) {
        if (onAdd)
            onAdd(candidates, quick);
    };
    m_topBar = new ShelfDragView(m_root);
    m_sidebarContainer = new QWidget(m_root);
    m_contentContainer = new QWidget(m_root);
    m_topBackdrop = new PaneBackdropView(m_topBar);
    m_sidebarBackdrop = new PaneBackdropView(m_sidebarContainer);
    m_contentBackdrop = new PaneBackdropView(m_contentContainer);

    m_closeButton = addButton(QStringLiteral("xmark"), QStringLiteral("Close"), 32);
    m_sidebarButton =
        addButton(QStringLiteral("sidebar.left"), QStringLiteral("Show or hide sidebar"), 34);
    m_search = new QLineEdit(m_topBar);
    m_search->setPlaceholderText(QStringLiteral("Type to filter…"));
    m_search->setFixedHeight(40);
    m_search->setClearButtonEnabled(true);
    m_pinButton = addButton(QStringLiteral("pin"), QStringLiteral("Keep shelf visible"), 34);
    m_pinButton->setAccessibleName(QStringLiteral("Keep visible"));
    m_pinButton->setCheckable(true);
    m_addButton = addButton(QStringLiteral("plus"), QStringLiteral("Add Vantle"), 34);
    m_helpButton =
        addButton(QStringLiteral("questionmark.circle"), QStringLiteral("Dodazev Help"), 34);
    m_moreButton = addButton(QStringLiteral("ellipsis"), QStringLiteral("More"), 34);

    auto *bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(10, 0, 10, 0);
    bar->setSpacing(9);
    bar->addWidget(m_closeButton);
    bar->addWidget(m_sidebarButton);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_pinButton);
    bar->addWidget(m_addButton);
    bar->addWidget(m_helpButton);
    bar->addWidget(m_moreButton);

    m_sidebar = new ShelfSidebarView(m_sidebarContainer);
    m_collection = new VantleCollectionView(m_content, m_services.icons, m_contentContainer);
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
    m_collection->onOpen = [this](qsizetype index, bool keepVisible) {
        if (index < m_content.displayedCount())
            open(m_content.displayedVantle(index), keepVisible);
    };

    connect(m_closeButton, &QToolButton::clicked, this, &ShelfController::hideShelf);
    connect(m_sidebarButton, &QToolButton::clicked, this, &ShelfController::toggleSidebar);
    connect(m_pinButton, &QToolButton::toggled, this, &ShelfController::setPinned);
    connect(m_addButton, &QToolButton::clicked, this, [this] {
        if (onAdd)
            onAdd({}, false);
    });
    connect(m_helpButton, &QToolButton::clicked, this, [this] {
        if (onHelp)
            onHelp();
    });
    connect(m_moreButton, &QToolButton::clicked, this, &ShelfController::showMore);
    connect(m_search, &QLineEdit::textChanged, this, &ShelfController::filterChanged);
    connect(m_sidebar, &ShelfSidebarView::rowChosen, this, &ShelfController::sidebarRowChosen);
    connect(m_collection, &VantleCollectionView::contentWidthChanged, this,
            &ShelfController::updateLayout);
    connect(m_topBar, &ShelfDragView::moved, this, [this] { m_positionSave.start(); });
    connect(m_topBar, &ShelfDragView::menuRequested, this, [this](const QPoint &position) {
        if (m_mainMenus.isEmpty())
            return;
        QMenu menu(m_panel.get());
        for (QMenu *submenu : std::as_const(m_mainMenus))
            menu.addMenu(submenu);
        menu.exec(position);
    });
}

PaneBackdropView *ShelfController::backdrop(PaneKind kind) const
{
    switch (kind) {
    case PaneKind::Toolbar: return m_topBackdrop;
    case PaneKind::Sidebar: return m_sidebarBackdrop;
    case PaneKind::Content: return m_contentBackdrop;
    }
    return nullptr;
}

bool ShelfController::isShown() const
{
    return m_panel->isVisible();
}

bool ShelfController::isKey() const
{
    // The window with the keyboard focus; QApplication's active window can lag
    // behind it after another program had the focus.
    return m_panel->isVisible() && m_panel->windowHandle() &&
           QGuiApplication::focusWindow() == m_panel->windowHandle();
}

QFont ShelfController::labelFont() const
{
    const double size = 12 * m_services.preferences.iconLabelScale();
    const QString family = m_services.preferences.iconLabelFont();
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (family != QLatin1String("System") && QFontDatabase::hasFamily(family)) {
        font = QFont(family);
        font.setWeight(QFont::Normal);
    } else {
        font.setWeight(QFont::Medium);
    }
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return QtFontMetrics::labelFont(font);
}

void ShelfController::applyStyle()
{
    Preferences &preferences = m_services.preferences;
    const VisualStyle style = preferences.visualStyle();
    Appearance::apply(preferences.appearance());
    m_root->setPalette(style == VisualStyle::Obsidian ? Appearance::palette(true)
                                                      : QGuiApplication::palette());
    const Palette palette = Palette::current(preferences);
    const double radius = windowRadius(style);
    const bool cleaner = style == VisualStyle::Cleaner;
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
    refreshButtonImages();
    layoutPanes();
    updateOpaqueBase();
}

void ShelfController::updateOpaqueBase()
{
    if (m_services.windows.isCompositing()) {
        m_root->setBase(std::nullopt);
        m_panel->clearMask();
        return;
    }
    // Nothing shows through: paint what would have been seen, the overlay's
    // gradient at this spot of the screen or the window colour, and cut the
    // corners off with a mask.
    Preferences &preferences = m_services.preferences;
    QScreen *screen = preferredScreen();
    if (preferences.visualStyle() == VisualStyle::Overlay && screen) {
        const QRectF area = QRectF(screen->geometry()).translated(-QPointF(m_panel->pos()));
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        QGradientStops stops = FullScreenOverlayView::gradientStops(
            qColor(preferences.accentColor()), preferences.frameTransparency(),
            Appearance::isDark());
        for (QGradientStop &stop : stops)
            stop.second.setAlphaF(1);
        gradient.setStops(stops);
        m_root->setBase(QBrush(gradient));
    } else {
        m_root->setBase(QBrush(Palette::current(preferences).window));
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_panel->rect()), m_root->cornerRadius(), m_root->cornerRadius());
    m_panel->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void ShelfController::refreshButtonImages()
{
    const Palette palette = Palette::current(m_services.preferences);
    const double ratio = m_panel->devicePixelRatioF();
    const QColor secondary = Palette::systemColors(m_root->palette()).secondaryLabel;
    for (QToolButton *button :
         {m_closeButton, m_sidebarButton, m_pinButton, m_addButton, m_helpButton, m_moreButton}) {
        QString symbol = button->property("symbol").toString();
        QColor color = palette.text;
        if (button == m_pinButton) {
            symbol = m_pinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
            color = m_pinned ? palette.accent : secondary;
        }
        const double side = button == m_moreButton ? 24 : button == m_closeButton ? 16 : 18;
        const QImage image =
            SymbolCatalog::tinted(SymbolCatalog::image(symbol, side, ratio), color);
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        button->setIconSize(QSize(int(side), int(side)));
    }
}

void ShelfController::layoutPanes()
{
    const QRect bounds = m_panel->rect();
    m_root->setGeometry(bounds);
    const int inset = int(m_inset);
    const int gap = int(m_gap);
    const int top = int(m_topHeight);
    m_topBar->setGeometry(inset, inset, bounds.width() - 2 * inset, top);
    const int sidebarWidth = m_services.preferences.sidebarVisible() ? 168 : 0;
    const int paneTop = inset + top + gap;
    const int paneHeight = std::max(0, bounds.height() - paneTop - inset);
    m_sidebarContainer->setGeometry(inset, paneTop, sidebarWidth, paneHeight);
    const int contentLeft = inset + sidebarWidth + gap;
    m_contentContainer->setGeometry(contentLeft, paneTop,
                                    std::max(0, bounds.width() - contentLeft - inset), paneHeight);
    m_topBackdrop->setGeometry(m_topBar->rect());
    m_topBackdrop->lower();
    m_sidebarBackdrop->setGeometry(m_sidebarContainer->rect());
    m_sidebarBackdrop->lower();
    m_contentBackdrop->setGeometry(m_contentContainer->rect());
    m_contentBackdrop->lower();
    m_sidebar->setGeometry(m_sidebarContainer->rect().adjusted(4, 4, -4, -4));
    m_collection->setGeometry(m_contentContainer->rect());
}

void ShelfController::rebuild()
{
    if (!m_options.rebuildWhenIdle || m_panel->isVisible()) {
        rebuildNow();
        return;
    }
    if (std::exchange(m_rebuildPending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending)
            rebuildNow();
    });
}

void ShelfController::rebuildNow()
{
    m_rebuildPending = false;
    applyStyle();
    // A library that has not changed keeps its prepared search texts and orders.
    if (!m_content.items().isSharedWith(m_services.store.items()))
        m_content.setItems(m_services.store.items());
    m_content.rebuildSidebar();
    m_sidebar->setEntries(m_content.sidebarEntries(), m_content.selectedSidebarRow(),
                          Palette::current(m_services.preferences),
                          Palette::systemColors(m_root->palette()).secondaryLabel);
    m_content.rebuildItems(m_search->text());
    afterContentChange();

    if (m_panel->isVisible())
        updateOverlayPresentation(!m_overlayWindow || !m_overlayWindow->isVisible());
}

void ShelfController::afterContentChange()
{
    m_collection->setSelection(std::nullopt);
    updateWindowSizeIfNeeded();
    layoutPanes();
    updateLayout();
}

ShelfGeometry ShelfController::geometry(double width)
{
    Preferences &preferences = m_services.preferences;
    const bool compact = preferences.presentation() == PresentationMode::List;
    const QFont font = labelFont();
    const ShelfGeometry::Input input{
        .width = width,
        .compact = compact,
        .horizontalDensity = preferences.horizontalDensity(),
        .verticalDensity = preferences.verticalDensity(),
        .iconSize = compact ? preferences.listIconSize() : preferences.matrixIconSize(),
        .showType = showsTypeLine(),
    };
    return m_content.layout(input, QtFontMetrics(font), QtFontMetrics(headerFont()),
                            font.toString());
}

bool ShelfController::showsTypeLine() const
{
    // Grouped by type, the section header already says it.
    return m_services.preferences.showItemType() &&
           m_services.preferences.arrangement() != ArrangementMode::Type;
}

void ShelfController::updateLayout()
{
    Preferences &preferences = m_services.preferences;
    m_effectiveMatrixIconSize = preferences.matrixIconSize();
    m_effectiveListIconSize = preferences.listIconSize();
    const double available = m_collection->contentWidth();
    ShelfGeometry layout = geometry(available > 0 ? available : 700);

    const bool compact = preferences.presentation() == PresentationMode::List;
    const QFont font = labelFont();
    QFont typeFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    typeFont.setPixelSize(10);
    const Palette palette = Palette::current(preferences);
    const VantleTilePainter::Style style{
        .palette = palette,
        .labelFont = font,
        .typeFont = typeFont,
        .headerFont = headerFont(),
        .headerColor = Palette::systemColors(m_root->palette()).secondaryLabel,
        .lineHeight = VantleLabelLayout::lineHeight(QtFontMetrics(font)),
        .iconSize = compact ? m_effectiveListIconSize : m_effectiveMatrixIconSize,
        .verticalDensity = preferences.verticalDensity(),
        .compact = compact,
        .showsType = !compact && showsTypeLine(),
    };
    QList<std::optional<QColor>> tints;
    for (qsizetype group = 0; group < m_content.groupCount(); ++group) {
        std::optional<QColor> tint;
        if (const std::optional<QString> &key = m_content.groupColorKey(group)) {
            if (const std::optional<RgbColor> color = preferences.groupColor(*key))
                tint = qColor(*color);
        }
        tints << tint;
    }
    m_collection->setLayout(std::move(layout), m_content.groupCount() > 0, std::move(tints), style);
}

void ShelfController::updateWindowSizeIfNeeded()
{
    Preferences &preferences = m_services.preferences;
    if (preferences.shelfFrame() || preferences.shelfSizingMode() != ShelfSizingMode::ScaleWindow)
        return;
    QScreen *screen = m_panel->windowHandle() ? m_panel->windowHandle()->screen() : nullptr;
    const QRectF visible = visibleFrame(screen ? screen : preferredScreen());
    const QRect frame = m_panel->geometry();
    const double width = ShelfPlacement::followingWidth(frame.width(), visible);
    const double sidebar = preferences.sidebarVisible() ? 168 : 0;
    const double height =
        ShelfPlacement::followingHeight(geometry(width - sidebar - 26).size.height(), visible);
    if (std::abs(width - frame.width()) <= 1 && std::abs(height - frame.height()) <= 1)
        return;
    // The top edge stays where it is: the window grows and shrinks downwards.
    setProgramGeometry(
        QRect(frame.x(), frame.y(), int(std::lround(width)), int(std::lround(height))));
    if (m_didRestorePosition)
        preferences.setShelfOrigin(QPointF(m_panel->pos()));
}

QScreen *ShelfController::preferredScreen() const
{
    if (QScreen *pointer = QGuiApplication::screenAt(QCursor::pos()))
        return pointer;
    if (m_panel->windowHandle() && m_panel->windowHandle()->screen())
        return m_panel->windowHandle()->screen();
    if (QScreen *primary = QGuiApplication::primaryScreen())
        return primary;
    const QList<QScreen *> screens = QGuiApplication::screens();
    return screens.isEmpty() ? nullptr : screens.first();
}

void ShelfController::setProgramGeometry(const QRect &frame)
{
    m_programGeometry = frame;
    m_panel->setGeometry(frame);
    layoutPanes();
}

void ShelfController::placeAtDefaultPosition()
{
    const QPointF origin =
        ShelfPlacement::defaultPosition(visibleFrame(preferredScreen()), QSizeF(m_panel->size()));
    setProgramGeometry(
        QRect(QPoint(int(std::lround(origin.x())), int(std::lround(origin.y()))), m_panel->size()));
}

void ShelfController::restorePosition()
{
    Preferences &preferences = m_services.preferences;
    if (const std::optional<QRectF> stored = preferences.shelfFrame()) {
        QList<QRectF> visible;
        for (const QScreen *screen : QGuiApplication::screens())
            visible << visibleFrame(screen);
        setProgramGeometry(ShelfPlacement::restoredFrame(*stored, visible).toRect());
    } else if (const std::optional<QPointF> origin = preferences.shelfOrigin()) {
        setProgramGeometry(QRect(origin->toPoint(), m_panel->size()));
    } else {
        placeAtDefaultPosition();
    }
    m_didRestorePosition = true;
}

void ShelfController::storePosition()
{
    if (!m_didRestorePosition || !m_panel->isVisible() || m_panel->geometry() == m_programGeometry)
        return;
    m_services.preferences.setShelfFrame(QRectF(m_panel->geometry()));
    m_services.preferences.setShelfOrigin(QPointF(m_panel->pos()));
}

void ShelfController::resetDefaultPosition()
{
    Preferences &preferences = m_services.preferences;
    preferences.setShelfOrigin(std::nullopt);
    preferences.setShelfFrame(std::nullopt);
    m_panel->resize(int(ShelfPlacement::defaultWidth), int(ShelfPlacement::defaultHeight));
    placeAtDefaultPosition();
    m_didRestorePosition = true;
    preferences.setShelfFrame(QRectF(m_panel->geometry()));
    preferences.setShelfOrigin(QPointF(m_panel->pos()));
}

void ShelfController::updateOverlayPresentation(bool center)
{
    Preferences &preferences = m_services.preferences;
    QScreen *screen = preferredScreen();
    if (preferences.visualStyle() != VisualStyle::Overlay || !screen) {
        if (m_overlayWindow)
            m_overlayWindow->hide();
        return;
    }
    if (!m_overlayWindow) {
        m_overlayWindow = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint |
                                                                 Qt::WindowStaysOnTopHint |
                                                                 Qt::WindowDoesNotAcceptFocus);
        m_overlayWindow->setObjectName(QStringLiteral("shelfOverlay"));
        m_overlayWindow->setAttribute(Qt::WA_TranslucentBackground);
        m_overlayView = new FullScreenOverlayView(m_overlayWindow.get());
        m_overlayView->onDismiss = [this] {
            hideShelf();
        };
    }
    m_overlayWindow->setGeometry(screen->geometry());
    m_overlayView->setGeometry(m_overlayWindow->rect());
    m_overlayView->apply(qColor(preferences.accentColor()), preferences.frameTransparency(),
                         Appearance::isDark());
    if (center && !preferences.shelfFrame() && !preferences.shelfOrigin()) {
        const QRect visible = screen->availableGeometry();
        QRect frame = m_panel->geometry();
        frame.moveCenter(visible.center());
        setProgramGeometry(frame);
    }
    m_overlayWindow->show();
    m_overlayWindow->raise();
    m_panel->raise();
}

void ShelfController::toggleShelf()
{
    // A decision to hide taken for an earlier loss of the focus no longer holds.
    m_dismissal.stop();
    // Asked of the display server: right after another program took the
    // focus, Qt still takes the shelf for the focus window.
    QWindow *handle = m_panel->windowHandle();
    if (m_panel->isVisible() && handle && m_services.windows.holdsKeyboardFocus(*handle)) {
        hideShelf();
        return;
    }
    {
        const QSignalBlocker blocker(m_search);
        m_search->clear();
    }
    m_content.clearKeyboardSelection();
    m_collection->setSelection(std::nullopt);
    m_content.applyStartupView();
    rebuildNow();
    if (!m_didRestorePosition)
        restorePosition();
    updateOverlayPresentation(true);
    m_panel->show();
    m_panel->raise();
    // Straight to the window: QWidget::activateWindow asks nothing of a window
    // Qt still believes active.
    m_panel->windowHandle()->requestActivate();
    m_services.windows.setOnAllDesktops(*m_panel->windowHandle());
    m_services.windows.setInTaskbar(*m_panel->windowHandle(), m_inTaskbar);
    m_search->setFocus();
    m_search->selectAll();
    removeKeyMonitor();
    installKeyMonitor();
}

void ShelfController::hideShelf()
{
    m_collection->clearHover();
    m_positionSave.stop();
    m_dismissal.stop();
    m_panel->hide();
    if (m_overlayWindow)
        m_overlayWindow->hide();
    removeKeyMonitor();
}

void ShelfController::setPinned(bool pinned)
{
    if (m_pinButton->isChecked() != pinned) {
        m_pinButton->setChecked(pinned); // comes back here through the signal
        return;
    }
    m_pinned = pinned;
    refreshButtonImages();
    if (pinned && m_panel->isVisible())
        m_panel->raise();
    if (m_panel->isVisible())
        updateOverlayPresentation(false);
}

void ShelfController::setInTaskbar(bool inTaskbar)
{
    if (m_inTaskbar == inTaskbar)
        return;
    m_inTaskbar = inTaskbar;
    const bool visible = m_panel->isVisible();
    // A tool window has no taskbar or task-switcher entry; the window manager
    // is also asked to skip it in the taskbar and the pager.
    m_panel->setWindowFlags((inTaskbar ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint |
                            Qt::WindowStaysOnTopHint);
    if (visible) {
        m_panel->show();
        m_services.windows.setInTaskbar(*m_panel->windowHandle(), inTaskbar);
    }
}

void ShelfController::setMainMenus(const QList<QMenu *> &menus)
{
    m_mainMenus = menus;
    for (const QMenu *menu : menus)
        m_panel->addActions(menu->actions());
}

void ShelfController::runVantle(const QUuid &id)
{
    if (const std::optional<Vantle> vantle = m_content.vantle(id))
        open(*vantle, true);
}

void ShelfController::open(const Vantle &vantle, bool keepVisible)
{
    m_opener.open(vantle, keepVisible);
}

bool ShelfController::runSearchIfPresent()
{
    const std::optional<QUrl> url = m_content.commandURL(m_search->text());
    if (!url)
        return false;
    m_services.workspace.open(*url);
    hideShelf();
    return true;
}

void ShelfController::openKeyboardSelection(bool keepVisible)
{
    if (const std::optional<Vantle> vantle = m_content.selectionToOpen(m_collection->selection()))
        open(*vantle, keepVisible);
}

void ShelfController::moveKeyboard(int dx, int dy)
{
    if (!m_content.moveKeyboard(dx, dy, &m_collection->layoutGeometry().frames))
        return;
    const qsizetype index = *m_content.keyboardIndex();
    m_collection->setSelection(index);
    m_collection->scrollToItem(index);
}

void ShelfController::filterChanged()
{
    m_content.rebuildItems(m_search->text());
    afterContentChange();
}

void ShelfController::sidebarRowChosen(qsizetype row)
{
    if (!m_content.chooseSidebarEntry(row))
        return;
    m_content.rebuildItems(m_search->text());
    afterContentChange();
}

void ShelfController::toggleSidebar()
{
    // A settings change: the application rebuilds the shelf from it.
    m_services.preferences.setSidebarVisible(!m_services.preferences.sidebarVisible());
    layoutPanes();
    updateLayout();
}

void ShelfController::pasteClipboard()
{
    const MimeDataPasteboard pasteboard(QGuiApplication::clipboard()->mimeData());
    const QList<VantleCandidate> candidates = m_services.parser.candidates(pasteboard);
    if (candidates.isEmpty()) {
        m_services.dialogs.beep();
        return;
    }
    if (onAdd)
        onAdd(candidates, false);
}

void ShelfController::showMore()
{
    QMenu menu(m_panel.get());
    menu.addAction(QStringLiteral("Paste Vantle from Clipboard"), this,
                   &ShelfController::pasteClipboard);
    menu.addAction(QStringLiteral("Settings…"), this, [this] {
        if (onPreferences)
            onPreferences();
    });
    menu.exec(m_moreButton->mapToGlobal(QPoint(0, m_moreButton->height() + 4)));
}

void ShelfController::installKeyMonitor()
{
    qApp->installEventFilter(this);
    m_keyMonitor = true;
}

void ShelfController::removeKeyMonitor()
{
    if (std::exchange(m_keyMonitor, false))
        qApp->removeEventFilter(this);
}

bool ShelfController::handleKey(QKeyEvent *event)
{
    if (!isKey())
        return false;
    const bool keepVisible = event->modifiers().testFlag(Qt::AltModifier);
    const bool selected = m_content.keyboardIndex().has_value();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!runSearchIfPresent())
            openKeyboardSelection(keepVisible);
        return true;
    case Qt::Key_Tab:
        m_content.clearKeyboardSelection();
        m_collection->setSelection(std::nullopt);
        return false;
    case Qt::Key_Escape: hideShelf(); return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
        if (!selected)
            return false;
        moveKeyboard(event->key() == Qt::Key_Left    ? -1
                     : event->key() == Qt::Key_Right ? 1
                                                     : 0,
                     event->key() == Qt::Key_Up ? -1 : 0);
        return true;
    case Qt::Key_Down: moveKeyboard(0, 1); return true;
    default: return false;
    }
}

void ShelfController::focusWindowChanged(QWindow *window)
{
    if (window || !m_panel->isVisible())
        return;
    m_collection->clearHover();
    // Decided a moment later, when the window that took over is known: another
    // window of Dodazev keeps the shelf up, another application does not.
    if (!m_pinned)
        m_dismissal.start();
}

void ShelfController::dismissIfUnfocused()
{
    if (!m_panel->isVisible() || m_pinned || QGuiApplication::focusWindow())
        return;
    hideShelf();
}

bool ShelfController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_keyMonitor) {
        // Each key press reaches the filter once, for the widget it is sent to.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_panel.get() &&
            handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        return false;
    }
    if (watched != m_panel.get())
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        layoutPanes();
        updateLayout();
        updateOpaqueBase();
        m_positionSave.start();
        break;
    case QEvent::Move:
        if (m_services.preferences.visualStyle() == VisualStyle::Overlay)
            updateOpaqueBase();
        m_positionSave.start();
        break;
    case QEvent::Close: hideShelf(); break;
    default: break;
    }
    return false;
}
