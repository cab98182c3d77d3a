/*
 * Builds the settings window around a tab control, fits it to the selected page, remembers its
 * position and feeds stored values back into the pages. The constructor builds the pages and keys,
 * then places the window; the first fit follows from the event loop. Requests from the pages are
 * passed on as signals, while a switched data file and restored shortcuts lead straight to `sync`.
 * `showOver` shows the window before it syncs, because the row-building part of `sync` does
 * nothing while the window is hidden. Moves of the visible window write its frame to the
 * preferences, where the next construction finds it.
 */
#include "ui/settings/preferencescontroller.h"

#include "core/store/preferences.h"
#include "platform/windowsystem.h"
#include "ui/settings/appearancetab.h"
#include "ui/settings/colorstab.h"
#include "ui/settings/datatab.h"
#include "ui/settings/generaltab.h"
#include "ui/settings/layouttab.h"
#include "ui/settings/searchtab.h"
#include "ui/settings/settingstabscontroller.h"
#include "ui/settings/shortcutstab.h"

#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The size until the first fit; `restoreFrame` needs some size to centre the window with.
constexpr QSize contentSize(590, 610);

// The screen whose available area holds most of `frame`; the first on a tie.
QScreen *screenHolding(const QRect &frame)
{
    QScreen *best = nullptr;
    // Starting below zero lets the first screen win even without overlap, so a frame outside every
    // screen still gets one. The result is null only when there is no screen at all.
    qint64 bestArea = -1;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry() & frame;
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        // A 590 by 610 frame with 200 columns on the left screen and 390 on the right compares
        // 122000 with 237900, so the right one holds it.
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

} // namespace

// The objects in `services` are held by reference and must outlive the window. `m_tabs` starts
// without a parent and gets this window as its parent from the layout.
PreferencesController::PreferencesController(Services services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , m_services(services)
    , m_tabs(new DodazevSettingsTabsController)
{
    // The taskbar and the window switcher name the window, not its tab.
    setWindowTitle(u"Dodazev Settings"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    buildUI();
    addKeys();
    // Must come before `restoreFrame`, which centres by the current size: on an available area of
    // 1920 by 1040 at the origin, 590 by 610 lands at 665, 215.
    setFixedSize(contentSize);
    restoreFrame();
}

PreferencesController::~PreferencesController() = default;

void PreferencesController::buildUI()
{
    Preferences &preferences = m_services.preferences;
    m_general = new GeneralTab(preferences, m_services.dialogs);
    m_appearance = new AppearanceTab(preferences);
    m_layout = new LayoutTab(preferences);
    m_colors = new ColorsTab(preferences, m_services.store);
    m_search = new SearchTab(preferences);
    m_data = new DataTab(m_services.store, m_services.icons);
    m_shortcuts = new ShortcutsTab(preferences, m_services.store, m_services.dialogs);

    m_tabs->addTab(m_general, u"General"_s, u"gearshape"_s, 590);
    m_tabs->addTab(m_appearance, u"Appearance"_s, u"paintpalette"_s, 590);
    m_tabs->addTab(m_layout, u"Layout"_s, u"rectangle.grid.2x2"_s, 590);
    m_tabs->addTab(m_colors, u"Colors"_s, u"circle.lefthalf.filled"_s, 590);
    // 900 is the 850-wide table of the search page plus the 25 inset on either side.
    m_tabs->addTab(m_search, u"Search"_s, u"magnifyingglass"_s, 900);
    m_tabs->addTab(m_data, u"Data"_s, u"externaldrive"_s, 590);
    m_tabs->addTab(m_shortcuts, u"Shortcuts"_s, u"command"_s, 590);

    // Connected after the pages are added: a selection announced while adding does not reach this
    // window, so the first fit is scheduled explicitly below.
    connect(m_tabs, &DodazevSettingsTabsController::tabSelected, this,
            &PreferencesController::tabSelected);
    connect(m_general, &GeneralTab::resetShelfPositionRequested, this,
            &PreferencesController::resetShelfPositionRequested);
    connect(m_data, &DataTab::iconsRefreshed, this, &PreferencesController::refreshIconsRequested);
    connect(m_data, &DataTab::importRequested, this,
            &PreferencesController::importBookmarksRequested);
    connect(m_data, &DataTab::exportRequested, this,
            &PreferencesController::exportBookmarksRequested);
    connect(m_data, &DataTab::dataFileSwitched, this, &PreferencesController::sync);
    connect(m_shortcuts, &ShortcutsTab::restored, this, &PreferencesController::sync);
    // Runs once the event loop has control, when the constructor has set the size and restored the
    // position that the fit starts from.
    QTimer::singleShot(0, this, &PreferencesController::fitSelectedTab);
}

// Each key becomes a `QShortcut` of this window. Its default context is the whole window, so it
// works wherever the focus is inside it.
void PreferencesController::addKeys()
{
    // The keys of tabbed windows on Linux desktops, taken before any control
    // of the page (a pop-up would change its value on Ctrl+Page Down).
    const auto add = [this](QKeySequence::StandardKey standard,
                            std::initializer_list<QKeySequence> keys, auto handler) {
        QList<QKeySequence> all = QKeySequence::keyBindings(standard);
        for (const QKeySequence &key : keys) {
            // The platform's bindings may already contain the key. Two shortcuts with one key in
            // the same window are ambiguous, and Qt would then emit `activated` for neither.
            if (!all.contains(key))
                all << key;
        }
        for (const QKeySequence &key : std::as_const(all)) {
            auto *shortcut = new QShortcut(key, this);
            connect(shortcut, &QShortcut::activated, this, handler);
        }
    };
    const auto step = [this](qsizetype by) {
        const qsizetype count = m_tabs->count();
        // Adding `count` keeps the dividend from going negative, since `%` keeps the sign in C++:
        // with seven tabs, one step back from 0 gives (0 - 1 + 7) % 7 = 6, and one step on from 6
        // gives 14 % 7 = 0.
        m_tabs->setCurrentIndex((m_tabs->currentIndex() + by + count) % count);
    };
    add(QKeySequence::NextChild,
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
        [step] { step(1); });
    // Shift+Tab can arrive as Backtab or as Tab with Shift, so both forms are bound.
    add(QKeySequence::PreviousChild,
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
        [step] { step(-1); });
    // Closing hides the window without destroying it, as `WA_DeleteOnClose` is not set here;
    // `showOver` can bring it back.
    add(QKeySequence::Close, {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)},
        [this] { close(); });
}

void PreferencesController::tabSelected(qsizetype)
{
    // The fit waits for the event loop, so the code that emitted the signal has returned before
    // the page's size is asked for.
    QTimer::singleShot(0, this, &PreferencesController::fitSelectedTab);
    focusFirstControl();
}

void PreferencesController::focusFirstControl()
{
    // The keys start in the tab shown, at its first control.
    QWidget *page = m_tabs->page(m_tabs->currentIndex());
    if (!page)
        return;
    // The focus chain is a ring through the window, so the walk ends at the page itself or at the
    // first widget outside it. If nothing qualifies, the focus stays where it was.
    for (QWidget *widget = page->nextInFocusChain(); widget && widget != page;
         widget = widget->nextInFocusChain()) {
        if (!page->isAncestorOf(widget))
            break;
        // The bit test also accepts strong and wheel focus, which include tab focus. `isVisibleTo`
        // ignores whether the window itself is shown yet.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(page) &&
            widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void PreferencesController::fitSelectedTab()
{
    const QSize size = m_tabs->fittedSize();
    if (size == this->size())
        return;
    // The top edge stays where it was, unless the taller window would leave
    // the screen.
    const QPoint topLeft = pos();
    setFixedSize(size);
    // `pos` and `move` both count from the window's frame, so this puts the same corner back;
    // `keepOnScreen` then shifts it only if the new size runs over an edge.
    move(topLeft);
    keepOnScreen();
}

void PreferencesController::restoreFrame()
{
    // Only the corner of the saved frame is used, as the selected page decides the size. A corner
    // that is now off screen is corrected by `keepOnScreen` in `showOver`.
    if (const std::optional<QRectF> saved = m_services.preferences.settingsWindowFrame()) {
        move(saved->toRect().topLeft());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    m_frameRestored = true;
}

void PreferencesController::saveFrame()
{
    // Positions set while the window is being built or is still hidden are provisional and must
    // not replace the stored frame.
    if (m_frameRestored && isVisible())
        m_services.preferences.setSettingsWindowFrame(QRectF(frameGeometry()));
}

void PreferencesController::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    saveFrame();
}

void PreferencesController::hideEvent(QHideEvent *event)
{
    saveFrame();
    QWidget::hideEvent(event);
    // The window it was opened over takes the keys back, as it had them.
    if (m_parentWindow && m_parentWindow->isVisible() && !event->spontaneous()) {
        // Not reached when the window system hid the window itself, as in minimising: that event
        // is spontaneous. The `QPointer` is null if the other window has been destroyed.
        m_parentWindow->activateWindow();
        if (QWindow *handle = m_parentWindow->windowHandle())
            handle->requestActivate();
    }
}

void PreferencesController::keepOnScreen()
{
    const QRect frame = frameGeometry();
    const QScreen *screen = screenHolding(frame);
    if (!screen)
        return;
    const QRect visible = screen->availableGeometry();
    const int width = std::min(frame.width(), visible.width());
    const int height = std::min(frame.height(), visible.height());
    // The width is already cut to the screen's, so the upper bound cannot fall left of the area.
    // On a 1920-wide area at 0, a 900-wide frame at 1200 moves to min(1200, 1020) = 1020.
    const int x = std::min(std::max(frame.x(), visible.x()), visible.x() + visible.width() - width);
    const int y =
        std::min(std::max(frame.y(), visible.y()), visible.y() + visible.height() - height);
    if (QRect(x, y, width, height) == frame)
        return;
    // The frame includes the window manager's decoration; the size set is the content's.
    const QSize decoration = frame.size() - size();
    // A 590 by 640 frame around 590 by 610 content has 30 of decoration; cut to a height of 600,
    // it leaves 570 for the content.
    setFixedSize(QSize(width, height) - decoration);
    move(x, y);
}

void PreferencesController::showOver(QWidget *over)
{
    m_parentWindow = over;
    bool inFront = false;
    if (over && over->isVisible()) {
        const QRect frame = over->frameGeometry();
        const QList<QScreen *> screens = QGuiApplication::screens();
        inFront = std::any_of(screens.cbegin(), screens.cend(), [&](const QScreen *screen) {
            return screen->availableGeometry().intersects(frame);
        });
    }
    // A window that is hidden or off every screen counts as none: this one then has no transient
    // parent, and `hideEvent` has nothing to activate.
    if (!inFront)
        m_parentWindow = nullptr;
    winId(); // the native window, to be made the other's dependant
    windowHandle()->setTransientParent(inFront ? over->windowHandle() : nullptr);
    keepOnScreen();
    show();
    m_services.windows.setInTaskbar(*windowHandle(), m_services.preferences.showDockIcon());
    raise();
    activateWindow();
    sync();
    // A control that kept the focus from the last showing keeps it now.
    if (!focusWidget())
        focusFirstControl();
}

void PreferencesController::sync()
{
    // Before the first showing `windowHandle` may be null, so it is not dereferenced for a hidden
    // window; `showOver` makes this call itself after `show`.
    if (isVisible())
        m_services.windows.setInTaskbar(*windowHandle(), m_services.preferences.showDockIcon());
    m_colors->refreshColors();
    m_appearance->sync();
    m_layout->sync();
    m_search->sync();
    refreshDataLinks();
    m_data->syncPath();
    m_shortcuts->refreshRows();
    m_general->sync();
}

void PreferencesController::refreshDataLinks()
{
    // Building a row per Vantle takes a while in a large library: a hidden
    // window catches up when it is shown.
    if (!isVisible())
        return;
    m_shortcuts->refreshVantleShortcuts();
    m_data->refreshDataLinks();
}

// Can be called before the window is first shown, since the page exists from the constructor on.
void PreferencesController::setUnavailableShortcuts(const QSet<QUuid> &ids)
{
    m_shortcuts->setUnavailableShortcuts(ids);
}

void PreferencesController::setShortcutAvailable(ShortcutRules::Availability available)
{
    m_shortcuts->setShortcutAvailable(std::move(available));
}
