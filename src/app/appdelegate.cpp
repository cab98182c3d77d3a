#include "app/appdelegate.h"

#include "app/interimcompanions.h"
#include "app/shortcutbinder.h"
#include "core/ports/dialogs.h"
#include "core/shortcuts/shortcutrecordingstate.h"
#include "platform/mimedatapasteboard.h"
#include "ui/menus/mainmenu.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/tray/trayicon.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

AppDelegate::AppDelegate(Platform platform, Options options, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_preferences(platform.defaults, platform.loginItems)
    , m_store(LibraryStore::Services{m_preferences, platform.bookmarks, platform.dialogs,
                                     platform.clock},
              LibraryStore::Options{options.dataFolder, options.pollInterval})
    , m_hotKeys(platform.hotKeys, platform.log)
    , m_binder(std::make_unique<ShortcutBinder>(m_hotKeys, m_preferences, m_store))
    , m_parser(platform.bookmarks)
    , m_interim(std::make_unique<InterimCompanions>(m_store, platform.dialogs))
    , m_companions(m_interim.get())
    , m_trayIcon(std::make_unique<TrayIcon>())
{
    connect(m_trayIcon.get(), &TrayIcon::activated, this, &AppDelegate::toggleShelf);
    connect(m_trayIcon.get(), &TrayIcon::menuRequested, this, [this](const QPoint &where) {
        QMenu *menu = quickMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(where);
    });
}

AppDelegate::~AppDelegate()
{
    if (m_helpKeyMonitor)
        qApp->removeEventFilter(this);
}

void AppDelegate::setCompanions(Companions &companions)
{
    m_companions = &companions;
}

void AppDelegate::finishLaunching()
{
    Appearance::apply(m_preferences.appearance());
    buildMainMenu();

    m_shelf = std::make_unique<ShelfController>(
        ShelfController::Services{m_store, m_preferences, m_platform.workspace, m_platform.dialogs,
                                  m_platform.icons, m_platform.windows, m_parser},
        ShelfController::Options{.rebuildWhenIdle = true});
    connect(m_shelf.get(), &ShelfController::addRequested, this, &AppDelegate::handleIncoming);
    connect(m_shelf.get(), &ShelfController::pasteRequested, this, &AppDelegate::pasteVantle);
    connect(m_shelf.get(), &ShelfController::settingsRequested, this, &AppDelegate::showSettings);
    connect(m_shelf.get(), &ShelfController::helpRequested, this, &AppDelegate::showHelp);
    m_shelf->setMainMenus(m_mainMenu->menus());
    connect(m_binder.get(), &ShortcutBinder::showShelfPressed, m_shelf.get(),
            &ShelfController::toggleShelf);
    connect(m_binder.get(), &ShortcutBinder::addPressed, this, &AppDelegate::addVantle);
    connect(m_binder.get(), &ShortcutBinder::pastePressed, this, &AppDelegate::pasteVantle);
    connect(m_binder.get(), &ShortcutBinder::favoritePressed, this,
            &AppDelegate::favoriteFromBrowser);
    connect(m_binder.get(), &ShortcutBinder::vantlePressed, m_shelf.get(),
            &ShelfController::runVantle);
    connect(m_binder.get(), &ShortcutBinder::unavailableChanged, this,
            [this](const QSet<QUuid> &ids) { m_companions->setUnavailableShortcuts(ids); });
    connect(&m_preferences, &Preferences::changed, this, &AppDelegate::applyPreferences);

    qApp->installEventFilter(this);
    m_helpKeyMonitor = true;

    applyPreferences();

    connect(&m_store, &LibraryStore::changed, this, [this] {
        m_binder->bindVantleShortcuts();
        m_shelf->rebuild();
        m_companions->refreshDataLinks();
    });
    m_finishedLaunching = true;
}

void AppDelegate::buildMainMenu()
{
    const QPointer<AppDelegate> weak(this);
    const auto call = [weak](void (AppDelegate::*method)()) {
        return [weak, method] {
            if (weak)
                (weak.data()->*method)();
        };
    };
    m_mainMenu = std::make_unique<MainMenu>(MainMenu::Handlers{
        .about =
            [weak] {
                if (weak)
                    weak->m_platform.dialogs.ask(
                        QStringLiteral("Dodazev"),
                        QStringLiteral("A keyboard-first launcher of saved destinations."),
                        {QStringLiteral("OK")});
            },
        .showSettings = call(&AppDelegate::showSettings),
        .hide =
            [weak] {
                if (weak && weak->m_shelf)
                    weak->m_shelf->hideShelf();
            },
        .quit = call(&AppDelegate::quit),
        .toggleShelf = call(&AppDelegate::toggleShelf),
        .addVantle = call(&AppDelegate::addVantle),
        .pasteVantle = call(&AppDelegate::pasteVantle),
        .showHelp = call(&AppDelegate::showHelp),
    });
}

void AppDelegate::applyPreferences()
{
    Appearance::apply(m_preferences.appearance());
    m_shelf->setInTaskbar(m_preferences.showDockIcon());
    m_trayIcon->update(m_preferences.showMenuBarIcon(), m_preferences.menuIcon(),
                       m_preferences.menuIconFilled());

    const std::pair<const char16_t *, KeyboardShortcut> fileItems[] = {
        {u"Show Dodazev", m_preferences.showShortcut()},
        {u"Add Vantle…", m_preferences.addShortcut()},
        {u"Paste Vantle from Clipboard", m_preferences.pasteShortcut()},
    };
    for (const auto &[title, shortcut] : fileItems) {
        if (QAction *action = m_mainMenu->item(QStringLiteral("File"), QString::fromUtf16(title)))
            MainMenu::apply(shortcut, *action);
    }

    m_binder->bindApplicationShortcuts();
    m_binder->bindVantleShortcuts();
    m_shelf->rebuild();
    if (m_finishedLaunching) {
        m_store.save();
        return;
    }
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

QList<VantleCandidate> AppDelegate::clipboardCandidates() const
{
    const MimeDataPasteboard pasteboard(QGuiApplication::clipboard()->mimeData());
    return m_parser.candidates(pasteboard);
}

void AppDelegate::pasteVantle()
{
    const QList<VantleCandidate> candidates = clipboardCandidates();
    if (candidates.isEmpty()) {
        m_platform.dialogs.beep();
        return;
    }
    handleIncoming(candidates, false);
}

void AppDelegate::openURLs(const QList<QUrl> &urls, bool quick)
{
    QList<VantleCandidate> candidates;
    for (const QUrl &url : urls) {
        if (std::optional<VantleCandidate> candidate = m_parser.candidate(url))
            candidates << *candidate;
    }
    handleIncoming(candidates, quick);
}

void AppDelegate::addAll(const QList<VantleCandidate> &candidates)
{
    const QList<Vantle> added = m_store.add(candidates, {}, QString(), std::nullopt, false);
    m_companions->notifyAdded(added);
}

void AppDelegate::handleIncoming(const QList<VantleCandidate> &candidates, bool quick)
{
    if (!quick) {
        if (candidates.size() <= 10) {
            beginAdd(candidates);
            return;
        }
        const int answer = m_platform.dialogs.ask(
            u"Add " + QString::number(candidates.size()) + u" vantles?",
            QStringLiteral("Create everything immediately with detected names and icons, or open "
                           "one batch editor to apply shared tags and notes."),
            {QStringLiteral("Batch Editor"), QStringLiteral("Auto-create All"),
             QStringLiteral("Cancel")});
        if (answer == 0)
            beginAdd(candidates);
        else if (answer == 1)
            addAll(candidates);
        return;
    }
    if (candidates.isEmpty()) {
        beginAdd({});
        return;
    }
    const bool anyDuplicate =
        std::any_of(candidates.cbegin(), candidates.cend(),
                    [this](const VantleCandidate &c) { return m_store.duplicate(c).has_value(); });
    if (anyDuplicate)
        beginAdd(candidates);
    else
        addAll(candidates);
}

void AppDelegate::beginAdd(const QList<VantleCandidate> &candidates)
{
    m_companions->beginAdd(candidates, m_shelf ? m_shelf->window() : nullptr);
}

void AppDelegate::favoriteFromBrowser()
{
    const Result<VantleCandidate> captured = m_companions->captureBrowserTab();
    if (captured) {
        handleIncoming({*captured}, false);
        return;
    }
    m_platform.dialogs.showError(QStringLiteral("Couldn’t capture this browser tab"),
                                 captured.error());
}

void AppDelegate::toggleLaunchAtLogin()
{
    if (const std::optional<QString> error =
            m_preferences.setLaunchAtLogin(!m_preferences.launchAtLogin()))
        m_platform.dialogs.showError(QStringLiteral("Launch at Login couldn’t be changed"), *error);
}

void AppDelegate::reopen()
{
    if (m_finishedLaunching)
        m_shelf->toggleShelf();
}

void AppDelegate::toggleShelf()
{
    if (m_shelf)
        m_shelf->toggleShelf();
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
        if (focus && window->windowHandle() == focus && window->isVisible())
            return window;
    }
    return nullptr;
}

void AppDelegate::showHelp()
{
    QWidget *over = keyWindow();
    m_companions->showHelp(over ? over : (m_shelf ? m_shelf->window() : nullptr));
}

void AppDelegate::quit()
{
    QCoreApplication::quit();
}

QMenu *AppDelegate::quickMenu()
{
    auto *menu = new QMenu(QStringLiteral("Dodazev"));
    const QPointer<AppDelegate> weak(this);
    const auto add = [&](const QString &title, void (AppDelegate::*method)(),
                         const std::optional<KeyboardShortcut> &shortcut = std::nullopt) {
        QAction *action = menu->addAction(title);
        connect(action, &QAction::triggered, menu, [weak, method] {
            if (weak)
                (weak.data()->*method)();
        });
        if (shortcut && shortcut->isEnabled())
            action->setShortcut(MainMenu::keySequence(*shortcut));
        return action;
    };
    add(QStringLiteral("Show Dodazev"), &AppDelegate::toggleShelf, m_preferences.showShortcut());
    add(QStringLiteral("Add Vantle…"), &AppDelegate::addVantle, m_preferences.addShortcut());
    add(QStringLiteral("Paste Vantle from Clipboard"), &AppDelegate::pasteVantle,
        m_preferences.pasteShortcut());
    menu->addSeparator();
    add(QStringLiteral("Settings…"), &AppDelegate::showSettings);
    add(QStringLiteral("Dodazev Help"), &AppDelegate::showHelp);
    QAction *login = add(QStringLiteral("Launch at Login"), &AppDelegate::toggleLaunchAtLogin);
    login->setCheckable(true);
    login->setChecked(m_preferences.launchAtLogin());
    menu->addSeparator();
    QAction *quitAction = add(QStringLiteral("Quit Dodazev"), &AppDelegate::quit);
    quitAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    return menu;
}

bool AppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        ShortcutRecordingState::isActive())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The "/" key: with Shift held most layouts report "?".
    const bool slash = key->key() == Qt::Key_Slash || key->key() == Qt::Key_Question;
    const Qt::KeyboardModifiers needed = Qt::ControlModifier | Qt::ShiftModifier;
    if (!slash || (key->modifiers() & needed) != needed || !keyWindow())
        return false;
    showHelp();
    return true;
}
