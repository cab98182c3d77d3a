/*
 * Wires the program's parts together and carries requests between them. The constructor builds
 * what needs no window; finishLaunching adds the main menu, shelf and settings window, connects
 * their signals and lets applyPreferences push the current settings into them. Menu commands
 * arrive in run, global shortcuts through the binder's signals, and both end in calls on the
 * router, shelf or companions. A change in the store rebinds the Vantle shortcuts and rebuilds the
 * shelf, while a change in the preferences runs applyPreferences again. The shelf is null until
 * finishLaunching, so calls that may come earlier test it or m_finishedLaunching.
 */
#include "app/appdelegate.h"

#include "app/bookmarkexchange.h"
#include "app/incomingrouter.h"
#include "app/programcompanions.h"
#include "app/programnotices.h"
#include "app/shortcutbinder.h"
#include "core/ports/defaultsstore.h"
#include "core/ports/dialogs.h"
#include "core/shortcuts/shortcutrecordingstate.h"
#include "platform/windowsystem.h"
#include "ui/help/aboutbox.h"
#include "ui/icons/iconsource.h"
#include "ui/menus/keynametranslator.h"
#include "ui/menus/mainmenu.h"
#include "ui/notifications/notificationmanager.h"
#include "ui/settings/preferencescontroller.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/support/programaccessibility.h"
#include "ui/tray/quickmenu.h"
#include "ui/tray/trayicon.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

// Members are initialised in the order the class declares them, whatever the order written here,
// and several take references to earlier ones: the binder needs the registry, preferences and
// store, and the companions need the parser and notifications. Moving a declaration can therefore
// hand a constructor an object that does not exist yet.
AppDelegate::AppDelegate(Platform platform, Options options, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_keyNames(std::make_unique<KeyNameTranslator>())
    , m_preferences(platform.defaults, platform.loginItems)
    , m_store(LibraryStore::Services{m_preferences, platform.bookmarks, platform.dialogs,
                                     platform.clock},
              LibraryStore::Options{options.dataFolder, options.pollInterval})
    , m_hotKeys(platform.hotKeys, platform.log)
    , m_binder(std::make_unique<ShortcutBinder>(m_hotKeys, m_preferences, m_store))
    , m_parser(platform.bookmarks)
    , m_notifications(std::make_unique<NotificationManager>(platform.notifier, platform.icons,
                                                            options.notificationFolder))
    , m_programCompanions(std::make_unique<ProgramCompanions>(
          AddEditorController::Services{m_store, platform.dialogs, platform.workspace, m_parser,
                                        platform.applications},
          m_preferences, *m_notifications,
          BrowserCapture::Services{platform.frontmost, platform.browserScripting,
                                   platform.accessibility, m_parser}))
    , m_companions(m_programCompanions.get())
    , m_router(std::make_unique<IncomingRouter>(m_store, platform.dialogs, m_parser,
                                                *m_programCompanions))
    , m_trayIcon(std::make_unique<TrayIcon>())
    , m_notices(std::make_unique<ProgramNotices>(platform.notifier))
    , m_exchange(std::make_unique<BookmarkExchange>(BookmarkExchange::Services{
          m_store, m_preferences, platform.browserBookmarks, platform.dialogs}))
{
    QCoreApplication::installTranslator(m_keyNames.get());
    ProgramAccessibility::install();
    platform.icons.setLocator(m_store.locator());
    // Connected before the event loop runs: the first load's merge is told too.
    connect(&m_store, &LibraryStore::conflictCopiesMerged, this,
            [this](const QStringList &copies, const QString &folder) {
                m_notices->conflictCopiesMerged(copies, folder);
            });
    // This can fire before finishLaunching; toggleShelf then finds no shelf and does nothing.
    connect(m_trayIcon.get(), &TrayIcon::activated, this, &AppDelegate::toggleShelf);
    connect(m_trayIcon.get(), &TrayIcon::menuRequested, this, [this](const QPoint &where) {
        QMenu *menu = quickMenu();
        // popup returns at once, so the menu can't be freed here; it has no parent and deletes
        // itself on closing.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(where);
    });
}

AppDelegate::~AppDelegate()
{
    // The box has no parent. If closing has already deleted it, the QPointer is null and this does
    // nothing.
    delete m_about;
    if (m_helpKeyMonitor)
        qApp->removeEventFilter(this);
}

void AppDelegate::setCompanions(Companions &companions)
{
    // The companions stay owned by the caller. The handlers connected in finishLaunching read
    // m_companions when they fire, so they follow a replacement, but the router was given the
    // program's own companions at construction and must be told separately.
    m_companions = &companions;
    m_router->setCompanions(companions);
}

void AppDelegate::finishLaunching()
{
    Appearance::apply(m_preferences.appearance());
    m_mainMenu = std::make_unique<MainMenu>();
    connect(m_mainMenu.get(), &MainMenu::triggered, this, &AppDelegate::run);

    m_shelf = std::make_unique<ShelfController>(
        ShelfController::Services{m_store, m_preferences, m_platform.workspace, m_platform.dialogs,
                                  m_platform.icons, m_platform.windows, m_parser},
        ShelfController::Options{.rebuildWhenIdle = true});
    m_router->setEditorParent(m_shelf->window());
    connect(m_shelf.get(), &ShelfController::addRequested, m_router.get(), &IncomingRouter::handle);
    connect(m_shelf.get(), &ShelfController::pasteRequested, m_router.get(),
            &IncomingRouter::paste);
    connect(m_shelf.get(), &ShelfController::settingsRequested, this, &AppDelegate::showSettings);
    connect(m_shelf.get(), &ShelfController::helpRequested, this, &AppDelegate::showHelp);
    connect(m_shelf.get(), &ShelfController::importRequested, this, [this] { showImport(); });
    connect(m_shelf.get(), &ShelfController::exportRequested, this,
            [this](const QList<Vantle> &vantles) { m_exchange->exportVantles(vantles); });
    connect(&m_shelf->contextMenu(), &VantleContextMenu::editRequested, this,
            [this](const Vantle &vantle) { m_companions->beginEdit(vantle, m_shelf->window()); });
    connect(&m_shelf->contextMenu(), &VantleContextMenu::iconRequested, this,
            [this](const Vantle &vantle) { m_companions->chooseIcon(vantle, m_shelf->window()); });
    m_shelf->setMainMenus(m_mainMenu->menus());

    m_settings = std::make_unique<PreferencesController>(PreferencesController::Services{
        m_preferences, m_store, m_platform.dialogs, m_platform.icons, m_platform.windows});
    m_settings->setShortcutAvailable(
        [this](const KeyboardShortcut &shortcut) { return m_hotKeys.isAvailable(shortcut); });
    m_settings->setUnavailableShortcuts(m_binder->unavailable());
    connect(m_settings.get(), &PreferencesController::importBookmarksRequested, this,
            [this] { showImport(); });
    connect(m_settings.get(), &PreferencesController::exportBookmarksRequested, this,
            [this] { m_exchange->exportLibrary(); });
    connect(m_settings.get(), &PreferencesController::refreshIconsRequested, m_shelf.get(),
            &ShelfController::rebuild);
    connect(m_settings.get(), &PreferencesController::resetShelfPositionRequested, m_shelf.get(),
            &ShelfController::resetDefaultPosition);
    m_programCompanions->setSettings(*m_settings);
    connect(m_binder.get(), &ShortcutBinder::showShelfPressed, m_shelf.get(),
            &ShelfController::toggleShelf);
    connect(m_binder.get(), &ShortcutBinder::addPressed, this, [this] { m_router->beginAdd({}); });
    connect(m_binder.get(), &ShortcutBinder::pastePressed, m_router.get(), &IncomingRouter::paste);
    m_router->setClipboardFollowsKeyboard(m_platform.windows.clipboardFollowsKeyboard());
    // When the router needs the keyboard, a hidden shelf is brought up; toggleShelf here would
    // hide one already in view.
    connect(m_router.get(), &IncomingRouter::keyboardNeeded, this, &AppDelegate::reopen);
    connect(m_binder.get(), &ShortcutBinder::favoritePressed, m_router.get(),
            &IncomingRouter::captureBrowserTab);
    connect(m_binder.get(), &ShortcutBinder::vantlePressed, m_shelf.get(),
            &ShelfController::runVantle);
    connect(m_binder.get(), &ShortcutBinder::shortcutsIgnored, this,
            [this](const QStringList &which) { m_notices->shortcutsIgnored(which); });
    connect(m_binder.get(), &ShortcutBinder::unavailableChanged, this,
            [this](const QSet<QUuid> &ids) { m_companions->setUnavailableShortcuts(ids); });
    connect(&m_preferences, &Preferences::changed, this, &AppDelegate::applyPreferences);

    // A filter on the application object sees events for objects in the main thread before they
    // do, so the help key works in whichever window of the program has the focus. The flag tells
    // the destructor to take the filter off again.
    qApp->installEventFilter(this);
    m_helpKeyMonitor = true;

    // Needs the shelf, menu and connections above. m_finishedLaunching is still false, so this run
    // puts its save off to the event loop.
    applyPreferences();

    connect(&m_store, &LibraryStore::changed, this, [this] {
        m_binder->bindVantleShortcuts();
        m_shelf->rebuild();
        m_companions->refreshDataLinks();
    });
    // Set last: until now reopen ignores requests, and from here on applyPreferences saves at
    // once.
    m_finishedLaunching = true;
}

void AppDelegate::run(MenuCommand command)
{
    switch (command) {
    case MenuCommand::About: showAbout(); break;
    case MenuCommand::Settings: showSettings(); break;
    case MenuCommand::Quit: quit(); break;
    case MenuCommand::ShowShelf: toggleShelf(); break;
    case MenuCommand::AddVantle: m_router->beginAdd({}); break;
    case MenuCommand::PasteVantle: m_router->paste(); break;
    case MenuCommand::Help: showHelp(); break;
    case MenuCommand::LaunchAtLogin: toggleLaunchAtLogin(); break;
    case MenuCommand::ImportBookmarks: showImport(); break;
    case MenuCommand::ExportBookmarks: m_exchange->exportLibrary(); break;
    }
}

void AppDelegate::showAbout()
{
    // One box at a time: a second request brings the open one forward. Once closing deletes it,
    // m_about turns null and the next request makes a new one.
    if (!m_about) {
        m_about = new AboutBox;
        m_about->setAttribute(Qt::WA_DeleteOnClose);
        // An action's shortcut works in windows that hold the action, so the box needs the menu's
        // actions for their keys to work while it has the focus.
        if (m_mainMenu)
            m_about->addActions(m_mainMenu->actions());
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

// Carries the preferences into the running parts, at the end of launching and on later changes. It
// uses m_shelf and m_mainMenu without testing them, so finishLaunching must have built both before
// any call.
void AppDelegate::applyPreferences()
{
    Appearance::apply(m_preferences.appearance());
    m_shelf->setInTaskbar(m_preferences.showDockIcon());
    m_trayIcon->update(m_preferences.showMenuBarIcon(), m_preferences.menuIcon(),
                       m_preferences.menuIconFilled());

    const std::pair<MenuCommand, KeyboardShortcut> fileItems[] = {
        {MenuCommand::ShowShelf, m_preferences.showShortcut()},
        {MenuCommand::AddVantle, m_preferences.addShortcut()},
        {MenuCommand::PasteVantle, m_preferences.pasteShortcut()},
    };
    for (const auto &[command, shortcut] : fileItems)
        MainMenu::apply(shortcut, *m_mainMenu->action(command));

    m_binder->bindApplicationShortcuts();
    m_binder->bindVantleShortcuts();
    m_shelf->rebuild();
    if (m_settings && m_settings->isVisible())
        m_settings->sync();
    if (m_finishedLaunching) {
        m_store.save();
        return;
    }
    // A zero timer fires when control is back in the event loop. Should the delegate be gone by
    // then, the context object cancels the call, and the QPointer would read null.
    const QPointer<AppDelegate> weak(this);
    // At launch the settings reach the file once the tray and the shortcuts
    // are up: the rewrite of a large library is the slowest step of starting.
    QTimer::singleShot(0, this, [weak] {
        if (weak)
            weak->m_store.save();
    });
}

void AppDelegate::registerVantleShortcuts()
{
    m_binder->bindVantleShortcuts(true);
}

void AppDelegate::rebindShortcuts()
{
    m_binder->rebindAll();
}

const QList<quint32> &AppDelegate::vantleHotKeyIDs() const
{
    return m_binder->vantleHotKeyIDs();
}

const QSet<QUuid> &AppDelegate::unavailableShortcuts() const
{
    return m_binder->unavailable();
}

QSystemTrayIcon *AppDelegate::trayIcon() const
{
    return m_trayIcon->icon();
}

void AppDelegate::toggleLaunchAtLogin()
{
    if (const std::optional<QString> error =
            m_preferences.setLaunchAtLogin(!m_preferences.launchAtLogin()))
        m_platform.dialogs.showError(QStringLiteral("Start at Login couldn’t be changed"), *error);
}

// Requests before the end of launching are dropped, as there may be no shelf yet. toggleShelf
// would hide a visible shelf, so isShown is asked first.
void AppDelegate::reopen()
{
    // Starting the program again shows the shelf; it never puts it away.
    if (m_finishedLaunching && !m_shelf->isShown())
        m_shelf->toggleShelf();
}

void AppDelegate::toggleShelf()
{
    if (m_shelf)
        m_shelf->toggleShelf();
}

void AppDelegate::greet(bool trayHostPresent)
{
    if (m_store.items().isEmpty())
        reopen();
    const QString &told = PreferenceKeys::toldNoTrayIcon;
    // An absent value counts as not told. On a first start without a tray, value_or gives false,
    // so the flag is stored and the notice shown; on the next start it reads true and the method
    // returns here.
    if (trayHostPresent || m_platform.defaults.boolean(told).value_or(false))
        return;
    m_platform.defaults.setBoolean(told, true);
    m_notices->noTrayIcon(m_preferences.showShortcut().linuxLabel());
}

std::optional<QString> AppDelegate::showImport(const QString &what)
{
    return m_exchange->showImport(what);
}

void AppDelegate::showSettings()
{
    m_companions->showSettings(m_shelf ? m_shelf->window() : nullptr);
}

QWidget *AppDelegate::keyWindow() const
{
    // The window with the keyboard focus (QApplication's active window can lag
    // behind it after another program had the focus).
    const QWindow *focus = QGuiApplication::focusWindow();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Testing focus first matters when no window has it: a null focus would otherwise equal
        // the null handle of a widget that has no native window yet.
        if (focus && window->windowHandle() == focus && window->isVisible())
            return window;
    }
    return nullptr;
}

void AppDelegate::showHelp()
{
    // Help opens over the focused window, else over the shelf, and without a parent before the
    // shelf exists.
    QWidget *over = keyWindow();
    m_companions->showHelp(over ? over : (m_shelf ? m_shelf->window() : nullptr));
}

void AppDelegate::quit()
{
    QCoreApplication::quit();
}

QMenu *AppDelegate::quickMenu()
{
    // Made anew for each request, so it shows the shortcuts and login setting of that moment
    // without having to follow changes.
    auto *menu = new QuickMenu({.showShortcut = m_preferences.showShortcut(),
                                .addShortcut = m_preferences.addShortcut(),
                                .pasteShortcut = m_preferences.pasteShortcut(),
                                .launchAtLogin = m_preferences.launchAtLogin()});
    connect(menu, &QuickMenu::commandTriggered, this, &AppDelegate::run);
    return menu;
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // A key press reaches the native window object before the widget, so counting widgets alone
    // avoids acting on both. While a shortcut is being recorded, the keys belong to the recorder.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        ShortcutRecordingState::isActive())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The "/" key: with Shift held most layouts report "?".
    const bool slash = key->key() == Qt::Key_Slash || key->key() == Qt::Key_Question;
    // Both modifiers must be held and extra ones are allowed: Ctrl+Shift+Alt leaves exactly
    // Ctrl+Shift after the mask and passes, while Ctrl alone leaves Ctrl and the event goes on to
    // the widget.
    const Qt::KeyboardModifiers needed = Qt::ControlModifier | Qt::ShiftModifier;
    if (!slash || (key->modifiers() & needed) != needed || !keyWindow())
        return false;
    showHelp();
    return true;
}
