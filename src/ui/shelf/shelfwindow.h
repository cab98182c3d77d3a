#pragma once

#include "ui/shelf/panebackdropview.h"

#include <QWidget>

class DropView;
class IconSource;
class Preferences;
class QLineEdit;
class QScreen;
class QToolButton;
class ShelfContent;
class ShelfDragView;
class ShelfEmptyView;
class ShelfSidebarView;
class VantleCollectionView;
class WindowSystem;

// The shelf's window: a frameless floating panel with the top bar (close,
// sidebar, filter field, pin, add, help, more), the sidebar and the painted
// tiles over three backdrops, styled and laid out from the settings.
class ShelfWindow : public QWidget {
    Q_OBJECT

public:
    ShelfWindow(ShelfContent &content, IconSource &icons, Preferences &preferences,
                WindowSystem &windows);

    // The visual style, the panes' surfaces and the button images, for the
    // window opening on `screen`.
    void applyStyle(bool pinned, QScreen *screen);
    void layoutPanes();
    void refreshButtonImages(bool pinned);
    // Without a compositor nothing shows through: what would have been seen
    // is painted, and the corners are cut off.
    void updateOpaqueBase(QScreen *screen);
    // Shown and the window with the keyboard focus.
    bool holdsKeyboardFocus() const;

    DropView *root() const { return m_root; }
    ShelfDragView *topBar() const { return m_topBar; }
    QWidget *sidebarContainer() const { return m_sidebarContainer; }
    PaneBackdropView *backdrop(PaneKind kind) const;
    QLineEdit *filterField() const { return m_search; }
    QToolButton *closeButton() const { return m_closeButton; }
    QToolButton *sidebarButton() const { return m_sidebarButton; }
    QToolButton *pinButton() const { return m_pinButton; }
    QToolButton *addButton() const { return m_addButton; }
    QToolButton *helpButton() const { return m_helpButton; }
    QToolButton *moreButton() const { return m_moreButton; }
    ShelfSidebarView *sidebar() const { return m_sidebar; }
    VantleCollectionView *collection() const { return m_collection; }
    ShelfEmptyView *emptyView() const { return m_empty; }

private:
    QToolButton *makeButton(const QString &symbol, const QString &toolTip, int width);

    Preferences &m_preferences;
    WindowSystem &m_windows;
    DropView *m_root = nullptr;
    ShelfDragView *m_topBar = nullptr;
    QWidget *m_sidebarContainer = nullptr;
    QWidget *m_contentContainer = nullptr;
    PaneBackdropView *m_topBackdrop = nullptr;
    PaneBackdropView *m_sidebarBackdrop = nullptr;
    PaneBackdropView *m_contentBackdrop = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_sidebarButton = nullptr;
    QToolButton *m_pinButton = nullptr;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_helpButton = nullptr;
    QToolButton *m_moreButton = nullptr;
    ShelfSidebarView *m_sidebar = nullptr;
    VantleCollectionView *m_collection = nullptr;
    ShelfEmptyView *m_empty = nullptr;
    double m_inset = 5;
    double m_gap = 0;
    double m_topHeight = 61;
};
