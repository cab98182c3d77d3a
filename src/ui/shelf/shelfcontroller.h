#pragma once

#include "core/model/vantlecandidate.h"
#include "core/shelf/shelfcontent.h"
#include "core/shelf/vantleopener.h"
#include "ui/shelf/shelfdismissal.h"
#include "ui/shelf/shelfframekeeper.h"
#include "ui/shelf/shelfkeymonitor.h"
#include "ui/shelf/shelflayout.h"
#include "ui/shelf/shelfmenus.h"
#include "ui/shelf/shelfoverlay.h"
#include "ui/shelf/shelfwindow.h"
#include "ui/shelf/vantlecontextmenu.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <optional>

class DestinationParser;
class Dialogs;
class LibraryStore;
class DropView;
class IconSource;
class Preferences;
class QLineEdit;
class QMenu;
class QScreen;
class QToolButton;
class QWindow;
class ShelfDragView;
class ShelfEmptyView;
class ShelfSidebarView;
class VantleCollectionView;
class WindowSystem;
class Workspace;

// The shelf: ties its window (ShelfWindow) to the library and the settings. It
// shows and hides the window, remembers where the user put it, follows its
// content in "Scale Window to Dodazev", and opens Vantles.
class ShelfController : public QObject {
    Q_OBJECT

public:
    struct Services {
        LibraryStore &store;
        Preferences &preferences;
        Workspace &workspace;
        Dialogs &dialogs;
        IconSource &icons;
        WindowSystem &windows;
        const DestinationParser &parser;
    };

    struct Options {
        // While the shelf is hidden, a rebuild waits until the event loop is
        // idle, so starting the program is not held up by preparing a shelf
        // nobody sees yet; showing always rebuilds at once.
        bool rebuildWhenIdle = false;
    };

    explicit ShelfController(Services services, QObject *parent = nullptr);
    ShelfController(Services services, Options options, QObject *parent = nullptr);
    ~ShelfController() override;

    QWidget *window() const { return m_panel.get(); }
    bool isShown() const { return m_panel->isVisible(); }
    // Shown and holding the keyboard focus.
    bool isKey() const { return m_panel->holdsKeyboardFocus(); }

    // Hides the shelf when it is visible and active; otherwise shows it with
    // an empty filter, the startup view and its remembered position.
    void toggleShelf();
    void hideShelf();
    void rebuild();
    void resetDefaultPosition();
    // A per-Vantle shortcut: opens the Vantle and keeps the shelf up.
    void runVantle(const QUuid &id);
    void open(const Vantle &vantle, bool keepVisible);
    // Return in the filter field: a search shortcode or a typed address.
    bool runSearchIfPresent();
    void openKeyboardSelection(bool keepVisible);
    void moveKeyboard(int dx, int dy);

    bool isPinned() const { return m_pinned; }
    void setPinned(bool pinned);
    // "Show Dock icon": whether the shelf has a taskbar entry.
    void setInTaskbar(bool inTaskbar);
    // The program's menus, shown by a secondary click on the top bar (Linux
    // has no menu bar of the application's own); their keys work in the shelf.
    void setMainMenus(const QList<QMenu *> &menus);

    // The parts of the window, for the application and for tests.
    ShelfContent &content() { return m_content; }
    // The tiles' context menu; editing and icons are asked of the application.
    VantleContextMenu &contextMenu() { return m_menu; }
    // The context menu of a shown tile, at a place on the screen.
    void showContextMenu(qsizetype index, const QPoint &globalPosition);
    VantleCollectionView *collection() const { return m_collection; }
    ShelfEmptyView *emptyView() const { return m_panel->emptyView(); }
    ShelfSidebarView *sidebar() const { return m_sidebar; }
    QLineEdit *filterField() const { return m_search; }
    QToolButton *pinButton() const { return m_pinButton; }
    // The decision to hide after the focus left, and the delayed storing of a
    // moved frame: tests drive them instead of waiting.
    QTimer *dismissalTimer() { return m_dismissal->timer(); }
    QTimer *positionSaveTimer() { return m_frame->saveTimer(); }
    DropView *root() const { return m_root; }
    PaneBackdropView *backdrop(PaneKind kind) const { return m_panel->backdrop(kind); }
    QWidget *overlayWindow() const { return m_overlay.window(); }
    QWidget *sidebarContainer() const { return m_sidebarContainer; }
    double effectiveMatrixIconSize() const { return m_effectiveMatrixIconSize; }

    // The screen the shelf opens on: the pointer's, else the window's, else
    // the primary one.
    QScreen *preferredScreen() const;

Q_SIGNALS:
    // Destinations dropped on the shelf, or none for the add button.
    void addRequested(const QList<VantleCandidate> &candidates, bool quick);
    // The More menu's items.
    void pasteRequested();
    void settingsRequested();
    void helpRequested();
    // The empty shelf's "Import Bookmarks…", and the More menu's.
    void importRequested();
    // The More menu's "Export Shown Vantles…", with the Vantles shown.
    void exportRequested(const QList<Vantle> &vantles);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildNow();
    void connectWindow();
    void afterContentChange();
    void updateLayout();
    void updateEmptyState();
    void updateWindowSizeIfNeeded();
    void updateOverlayPresentation(bool center);
    void filterChanged();
    void sidebarRowChosen(qsizetype row);
    void toggleSidebar();

    Services m_services;
    Options m_options;
    bool m_rebuildPending = false;
    bool m_clearingFilter = false;
    ShelfContent m_content;
    VantleOpener m_opener;
    VantleContextMenu m_menu;
    ShelfLayout m_layout;
    std::unique_ptr<ShelfWindow> m_panel;
    DropView *m_root = nullptr;
    ShelfDragView *m_topBar = nullptr;
    QWidget *m_sidebarContainer = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_pinButton = nullptr;
    ShelfSidebarView *m_sidebar = nullptr;
    VantleCollectionView *m_collection = nullptr;
    ShelfOverlay m_overlay;

    double m_effectiveMatrixIconSize = 48;
    double m_effectiveListIconSize = 32;
    bool m_pinned = false;
    bool m_inTaskbar = true;
    ShelfMenus m_menus;
    std::unique_ptr<ShelfFrameKeeper> m_frame;
    std::unique_ptr<ShelfKeyMonitor> m_keys;
    std::unique_ptr<ShelfDismissal> m_dismissal;
};
