/*
 * Joins the shelf's window to the library, the settings and the window system. Items and options
 * flow from the store and the preferences into the content model, which produces the sidebar
 * entries and the displayed items; one shared step then sizes the window, lays out the panes and
 * tiles and restores the selection. Keys, clicks and menus come back as signals and end in opening
 * an item, changing the filter or hiding the shelf. Showing always builds the content first, and
 * hiding goes through a single method that also takes down the overlay and the key monitor.
 */
#include "ui/shelf/shelfcontroller.h"

#include "core/destinations/destinationparser.h"
#include "core/ports/dialogs.h"
#include "core/ports/workspace.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "platform/windowsystem.h"
#include "ui/icons/iconsource.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/dropview.h"
#include "ui/shelf/palette.h"
#include "ui/shelf/shelfdragview.h"
#include "ui/shelf/shelfemptyview.h"
#include "ui/shelf/shelfsidebarview.h"
#include "ui/shelf/vantlecollectionview.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

ShelfController::ShelfController(Services services, QObject *parent)
    : ShelfController(services, Options{}, parent)
{}

ShelfController::ShelfController(Services services, Options options, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_options(options)
    , m_opener(services.store, services.workspace, services.dialogs)
    , m_menu(services.store, services.dialogs, services.workspace)
    , m_layout(m_content, services.preferences)
{
    // The opener has no link to the window, so it is given this callback for hiding the shelf.
    m_opener.hideShelf = [this] {
        hideShelf();
    };
    connect(&m_overlay, &ShelfOverlay::dismissed, this, &ShelfController::hideShelf);
    connect(&m_services.icons, &IconSource::updated, this,
            [this](const QUuid &id) { m_collection->reloadIcon(id); });
    connect(&m_services.icons, &IconSource::allChanged, this,
            [this] { m_collection->reloadIcons(); });
    m_panel = std::make_unique<ShelfWindow>(m_content, services.icons, services.preferences,
                                            services.windows);
    m_panel->installEventFilter(this);
    m_frame = std::make_unique<ShelfFrameKeeper>(*m_panel, services.preferences);
    m_keys = std::make_unique<ShelfKeyMonitor>(*m_panel, m_content);
    m_dismissal = std::make_unique<ShelfDismissal>(*m_panel);
    connect(m_dismissal.get(), &ShelfDismissal::focusLeft, this,
            [this] { m_collection->clearHover(); });
    connect(m_dismissal.get(), &ShelfDismissal::dismissed, this, &ShelfController::hideShelf);
    // A command typed in the filter field goes first; the selected tile is opened only when there
    // is none.
    connect(m_keys.get(), &ShelfKeyMonitor::returnPressed, this, [this](bool keepVisible) {
        if (!runSearchIfPresent())
            openKeyboardSelection(keepVisible);
    });
    connect(m_keys.get(), &ShelfKeyMonitor::escapePressed, this, &ShelfController::hideShelf);
    connect(m_keys.get(), &ShelfKeyMonitor::arrowPressed, this, &ShelfController::moveKeyboard);
    // The signal has to come while a keyboard selection exists, as the index is read without a
    // test. A key press has no pointer position, so the menu opens at the tile's centre.
    connect(m_keys.get(), &ShelfKeyMonitor::menuKeyPressed, this, [this] {
        const qsizetype index = *m_content.keyboardIndex();
        const QRect tile = m_collection->visualRect(index);
        showContextMenu(index, m_collection->viewport()->mapToGlobal(tile.center()));
    });
    connect(&m_menu, &VantleContextMenu::openRequested, this, &ShelfController::open);
    connect(&m_menu, &VantleContextMenu::locateRequested, this,
            [this](const Vantle &vantle) { m_opener.locate(vantle); });
    // Pointers borrowed from the panel, which owns the widgets. They are set before
    // `connectWindow` and `rebuild`, which both use them.
    m_root = m_panel->root();
    m_topBar = m_panel->topBar();
    m_sidebarContainer = m_panel->sidebarContainer();
    m_search = m_panel->filterField();
    m_pinButton = m_panel->pinButton();
    m_sidebar = m_panel->sidebar();
    m_collection = m_panel->collection();
    m_collection->installEventFilter(this);
    connectWindow();
    // The first content. With `rebuildWhenIdle` and a hidden panel it is built only once the event
    // loop runs.
    rebuild();
}

ShelfController::~ShelfController()
{
    // The monitor was given the panel and the content, so it is taken off while both still exist.
    m_keys->remove();
}

void ShelfController::connectWindow()
{
    // The view keeps only the address, so the parser has to outlive it.
    m_root->setParser(&m_services.parser);
    connect(m_root, &DropView::dropped, this, &ShelfController::addRequested);
    // An index at or past the end of the displayed items is ignored, since the list may have
    // become shorter.
    m_collection->onOpen = [this](qsizetype index, bool keepVisible) {
        if (index < m_content.displayedCount())
            open(m_content.displayedVantle(index), keepVisible);
    };
    connect(m_panel->closeButton(), &QToolButton::clicked, this, &ShelfController::hideShelf);
    connect(m_panel->sidebarButton(), &QToolButton::clicked, this, &ShelfController::toggleSidebar);
    connect(m_pinButton, &QToolButton::toggled, this, &ShelfController::setPinned);
    // The same signal as for a drop, but with no candidates, so the receiver has to accept an
    // empty list.
    connect(m_panel->addButton(), &QToolButton::clicked, this,
            [this] { Q_EMIT addRequested({}, false); });
    connect(m_panel->helpButton(), &QToolButton::clicked, this, &ShelfController::helpRequested);
    connect(m_panel->emptyView(), &ShelfEmptyView::importRequested, this,
            &ShelfController::importRequested);
    connect(m_panel->moreButton(), &QToolButton::clicked, this,
            [this] { m_menus.showMore(m_panel.get(), m_panel->moreButton(), m_content); });
    connect(&m_menus, &ShelfMenus::pasteRequested, this, &ShelfController::pasteRequested);
    connect(&m_menus, &ShelfMenus::importRequested, this, &ShelfController::importRequested);
    connect(&m_menus, &ShelfMenus::exportRequested, this, &ShelfController::exportRequested);
    connect(&m_menus, &ShelfMenus::settingsRequested, this, &ShelfController::settingsRequested);
    // This also fires when the program changes the text, which is why `toggleShelf` sets a flag
    // around its clearing.
    connect(m_search, &QLineEdit::textChanged, this, &ShelfController::filterChanged);
    connect(m_sidebar, &ShelfSidebarView::rowChosen, this, &ShelfController::sidebarRowChosen);
    connect(m_collection, &VantleCollectionView::contentWidthChanged, this,
            &ShelfController::updateLayout);
    connect(m_collection, &VantleCollectionView::contextMenuRequested, this,
            &ShelfController::showContextMenu);
    connect(m_topBar, &ShelfDragView::moved, this, [this] { m_frame->windowChanged(); });
    connect(m_topBar, &ShelfDragView::menuRequested, this,
            [this](const QPoint &position) { m_menus.showMainMenus(m_panel.get(), position); });
}

// Builds at once for a visible shelf. For a hidden one with `rebuildWhenIdle`, calls are gathered:
// three changes in a row lead to one build when the event loop runs.
void ShelfController::rebuild()
{
    if (!m_options.rebuildWhenIdle || m_panel->isVisible()) {
        rebuildNow();
        return;
    }
    // `exchange` returns the earlier value, so the second call finds a build already queued and
    // leaves.
    if (std::exchange(m_rebuildPending, true))
        return;
    // The flag is tested again because a direct `rebuildNow`, as in `toggleShelf`, may have done
    // the work in the meantime. With `this` as context, the timer does not fire into a destroyed
    // controller.
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending)
            rebuildNow();
    });
}

// Brings everything up to date in one pass. The model receives its items and options before the
// sidebar and the item list are built from them, and the view is refreshed last.
void ShelfController::rebuildNow()
{
    m_rebuildPending = false;
    m_panel->applyStyle(m_pinned, preferredScreen());
    // A library that has not changed keeps its prepared search texts and orders.
    if (!m_content.items().isSharedWith(m_services.store.items()))
        m_content.setItems(m_services.store.items());
    m_content.setOptions(ShelfOptions::from(m_services.preferences));
    m_content.rebuildSidebar();
    m_sidebar->setEntries(m_content.sidebarEntries(), m_content.selectedSidebarRow(),
                          Palette::current(m_services.preferences),
                          Palette::systemColors(m_root->palette()).secondaryLabel);
    m_content.rebuildItems(m_search->text());
    afterContentChange();

    // An overlay that is only now coming up, as after a change of style, may centre the panel; one
    // already on screen leaves it where it is.
    if (m_panel->isVisible())
        updateOverlayPresentation(!m_overlay.isVisible());
}

// The common end of every content change, whether from a rebuild, the filter or the sidebar.
void ShelfController::afterContentChange()
{
    // The old index belongs to the former list and could point at another item in the new one.
    m_collection->setSelection(std::nullopt);
    // The order matters: the window's size decides the panes, and the panes decide the room for
    // the tiles.
    updateWindowSizeIfNeeded();
    m_panel->layoutPanes();
    updateLayout();
    updateEmptyState();
    PaintedListAccessible::rowsChanged(m_collection);
    // The first match, selected for the typing, in the geometry just made.
    if (const std::optional<qsizetype> index = m_content.keyboardIndex()) {
        m_collection->setSelection(index);
        m_collection->scrollToItem(*index);
    }
}

void ShelfController::updateLayout()
{
    // Both sizes are set from the settings on each run, so the layout starts from the user's
    // choice and not from what an earlier run left.
    m_effectiveMatrixIconSize = m_services.preferences.matrixIconSize();
    m_effectiveListIconSize = m_services.preferences.listIconSize();
    m_layout.apply(*m_collection, Palette::systemColors(m_root->palette()).secondaryLabel,
                   m_effectiveMatrixIconSize, m_effectiveListIconSize);
}

void ShelfController::updateEmptyState()
{
    ShelfEmptyView *view = m_panel->emptyView();
    view->setTextColor(Palette::systemColors(m_root->palette()).secondaryLabel);
    view->showState(m_content, m_services.preferences, m_services.store.items().size(),
                    m_search->text());
}

void ShelfController::updateWindowSizeIfNeeded()
{
    // The height depends on the width through the wrapping of tiles, so the keeper gets a function
    // to ask and not a fixed number.
    m_frame->followContent([this](double width) { return m_layout.geometry(width).size.height(); });
}

QScreen *ShelfController::preferredScreen() const
{
    return m_frame->preferredScreen();
}

void ShelfController::resetDefaultPosition()
{
    m_frame->resetToDefault();
}

// Puts up the overlay and keeps the panel above it. When the overlay is not presented, the panel
// is neither centred nor raised.
void ShelfController::updateOverlayPresentation(bool center)
{
    const Preferences &preferences = m_services.preferences;
    QScreen *screen = preferredScreen();
    if (!m_overlay.present(screen, preferences, m_services.windows.placesWindows()))
        return;
    // A stored frame or origin wins over centring, so a remembered position survives.
    if (center && !preferences.shelfFrame() && !preferences.shelfOrigin()) {
        const QRect visible = screen->availableGeometry();
        QRect frame = m_panel->geometry();
        frame.moveCenter(visible.center());
        // Set through the frame keeper, because the panel's moves are reported back to it by
        // `eventFilter`.
        m_frame->setProgramGeometry(frame);
    }
    m_panel->raise();
}

// Hides the shelf only when it is visible and has the keyboard focus. A visible shelf without the
// focus is brought forward instead, with its filter cleared and its startup view applied, just
// like a hidden one.
void ShelfController::toggleShelf()
{
    // A decision to hide taken for an earlier loss of the focus no longer holds.
    m_dismissal->cancel();
    // Asked of the display server: right after another program took the
    // focus, Qt still takes the shelf for the focus window.
    QWindow *handle = m_panel->windowHandle();
    if (m_panel->isVisible() && handle && m_services.windows.holdsKeyboardFocus(*handle)) {
        hideShelf();
        return;
    }
    {
        // The field hears of it (its clear button goes); the items are
        // built once, below.
        const QScopedValueRollback clearing(m_clearingFilter, true);
        m_search->clear();
    }
    // Dropped before the build, which would otherwise select the old keyboard position again at
    // its end.
    m_content.clearKeyboardSelection();
    m_collection->setSelection(std::nullopt);
    m_content.applyStartupView(m_services.preferences.startupView(),
                               m_services.preferences.lastFilter());
    // Not `rebuild`, which may put the work off while the panel is hidden: the shelf would then
    // appear with its old content.
    rebuildNow();
    if (!m_frame->hasRestored())
        m_frame->restore();
    updateOverlayPresentation(true);
    // Read by the window manager as it maps the window; the message after
    // showing is for one that already manages it.
    m_panel->winId();
    // `winId` above forces the native window into being; before that the handle could be null.
    m_services.windows.setInTaskbar(*m_panel->windowHandle(), m_inTaskbar);
    m_panel->show();
    m_panel->raise();
    // Straight to the window: QWidget::activateWindow asks nothing of a window
    // Qt still believes active.
    m_panel->windowHandle()->requestActivate();
    m_services.windows.setOnAllDesktops(*m_panel->windowHandle());
    m_services.windows.setInTaskbar(*m_panel->windowHandle(), m_inTaskbar);
    // The focus and the selected text let the next key press go straight into the filter.
    m_search->setFocus();
    m_search->selectAll();
    // The shelf may have been visible already with the monitor in place; removing it first avoids
    // a second installation.
    m_keys->remove();
    m_keys->install();
}

// Every way of closing ends here: the escape key, the close button, the overlay, the loss of focus
// and the opener. It has to undo what `toggleShelf` set up, and it may run when the shelf is
// already hidden.
void ShelfController::hideShelf()
{
    m_collection->clearHover();
    // Both are cancelled before hiding, so that no postponed save or dismissal acts on a hidden
    // panel.
    m_frame->cancelPendingSave();
    m_dismissal->cancel();
    m_panel->hide();
    m_overlay.hide();
    m_keys->remove();
}

void ShelfController::setPinned(bool pinned)
{
    // The button and the stored state are kept equal. Called with true while the button is off,
    // this only checks the button; its signal calls again, and that second call finds them equal
    // and does the work once. A click arrives with the button already changed.
    if (m_pinButton->isChecked() != pinned) {
        m_pinButton->setChecked(pinned); // comes back here through the signal
        return;
    }
    m_pinned = pinned;
    m_dismissal->setPinned(pinned);
    m_panel->refreshButtonImages(m_pinned);
    if (pinned && m_panel->isVisible())
        m_panel->raise();
    // Pinning refreshes the overlay but never centres the panel again.
    if (m_panel->isVisible())
        updateOverlayPresentation(false);
}

void ShelfController::setInTaskbar(bool inTaskbar)
{
    // Changing the window flags hides the window, so an unchanged value must not get that far.
    if (m_inTaskbar == inTaskbar)
        return;
    m_inTaskbar = inTaskbar;
    // Read before the flags are set, because setting them hides the panel.
    const bool visible = m_panel->isVisible();
    // A tool window has no taskbar or task-switcher entry; the window manager
    // is also asked to skip it in the taskbar and the pager.
    m_panel->setWindowFlags((inTaskbar ? Qt::Window : Qt::Tool) | Qt::FramelessWindowHint |
                            Qt::WindowStaysOnTopHint);
    // A visible panel is shown again and the window manager told anew. For a hidden one the stored
    // value is enough, as `toggleShelf` passes it on when showing.
    if (visible) {
        m_panel->show();
        m_services.windows.setInTaskbar(*m_panel->windowHandle(), inTaskbar);
    }
}

void ShelfController::setMainMenus(const QList<QMenu *> &menus)
{
    m_menus.setMainMenus(menus);
    // Actions added to the panel keep their shortcuts working while it is active, though no menu
    // bar is shown. Those present now are taken; an action added to a menu later is not picked up.
    for (const QMenu *menu : menus)
        m_panel->addActions(menu->actions());
}

void ShelfController::runVantle(const QUuid &id)
{
    // An id the content does not know is ignored. The shelf is asked to stay visible, since the
    // request names an item directly.
    if (const std::optional<Vantle> vantle = m_content.vantle(id))
        open(*vantle, true);
}

void ShelfController::showContextMenu(qsizetype index, const QPoint &globalPosition)
{
    // Checked at both ends, as the index comes from outside and may be negative or out of date.
    if (index >= 0 && index < m_content.displayedCount())
        m_menu.popup(m_content.displayedVantle(index), globalPosition, m_panel.get());
}

void ShelfController::open(const Vantle &vantle, bool keepVisible)
{
    m_opener.open(vantle, keepVisible);
}

// Returns true when the text was a command and has been handled, which tells the return key's
// handler to leave the selected tile alone.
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
    // The content decides what the collection's selection stands for; with nothing to open, the
    // key has no effect.
    if (const std::optional<Vantle> vantle = m_content.selectionToOpen(m_collection->selection()))
        open(*vantle, keepVisible);
}

void ShelfController::moveKeyboard(int dx, int dy)
{
    // The tiles' frames are passed along so that a step can follow the layout on screen. A false
    // result means there is nothing new to select, and only after a true one is the index read.
    if (!m_content.moveKeyboard(dx, dy, &m_collection->layoutGeometry().frames))
        return;
    const qsizetype index = *m_content.keyboardIndex();
    m_collection->setSelection(index);
    m_collection->scrollToItem(index);
}

void ShelfController::filterChanged()
{
    // Set while `toggleShelf` clears the field; it builds the items itself afterwards, so building
    // here too would do the work twice.
    if (m_clearingFilter)
        return;
    m_content.rebuildItems(m_search->text());
    afterContentChange();
}

void ShelfController::sidebarRowChosen(qsizetype row)
{
    // A row that is not accepted leaves the filter, the stored setting and the list as they were.
    if (!m_content.chooseSidebarEntry(row))
        return;
    // Remembered, not a settings change: nothing rebuilds from it.
    m_services.preferences.setLastFilter(m_content.currentFilter());
    m_content.rebuildItems(m_search->text());
    afterContentChange();
}

void ShelfController::toggleSidebar()
{
    // A settings change: the application rebuilds the shelf from it.
    m_services.preferences.setSidebarVisible(!m_services.preferences.sidebarVisible());
    // Done here too, so that the panes and tiles follow at once, whenever the rebuild comes.
    m_panel->layoutPanes();
    updateLayout();
}

// Watches the panel and the collection without consuming anything: each path returns false, so the
// widgets still handle their own events.
bool ShelfController::eventFilter(QObject *watched, QEvent *event)
{
    // Tab into the tiles: the first one is selected, so the keys have a place.
    if (watched == m_collection && event->type() == QEvent::FocusIn) {
        // A selection that exists already is kept, so returning to the tiles does not jump to the
        // start.
        if (!m_content.keyboardIndex())
            moveKeyboard(0, 1);
        return false;
    }
    if (watched != m_panel.get())
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        // Panes before tiles: the tiles are laid out in the collection, whose size the panes
        // decide.
        m_panel->layoutPanes();
        updateLayout();
        m_panel->updateOpaqueBase(preferredScreen());
        m_frame->windowChanged();
        break;
    case QEvent::Move:
        // In the other styles a move alone leaves the base as it is; only a resize renews it
        // there.
        if (m_services.preferences.visualStyle() == VisualStyle::Overlay)
            m_panel->updateOpaqueBase(preferredScreen());
        m_frame->windowChanged();
        break;
    // A close coming from the window system takes the same path as the button, so the overlay and
    // the key monitor go too.
    case QEvent::Close: hideShelf(); break;
    default: break;
    }
    return false;
}
