#include "app/appdelegate.h"

#include "app/interimcompanions.h"
#include "core/shortcuts/shortcutrecordingstate.h"
#include "platform/dialogs.h"
#include "platform/mimedatapasteboard.h"
#include "ui/icons/symbolcatalog.h"
#include "ui/menus/mainmenu.h"
#include "ui/shelf/appearance.h"
#include "ui/shelf/shelfcontroller.h"
#include "ui/tray/menubaricon.h"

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

namespace {

// The symbol of the tray icon for the menu-icon settings.
QString trayIconSymbol(MenuIconChoice icon, bool filled)
{
    switch (icon) {
    case MenuIconChoice::Link: return QStringLiteral("link");
    case MenuIconChoice::Bookmark:
        return filled ? QStringLiteral("bookmark.fill") : QStringLiteral("bookmark");
    case MenuIconChoice::Star: return filled ? QStringLiteral("star.fill") : QStringLiteral("star");
    case MenuIconChoice::Dot: return QStringLiteral("circle.fill");
    }
    return QStringLiteral("link");
}

} // namespace

AppDelegate::AppDelegate(Platform platform, Options options, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_preferences(platform.defaults, platform.loginItems)
    , m_store(LibraryStore::Services{m_preferences, platform.bookmarks, platform.dialogs,
                                     platform.clock},
              LibraryStore::Options{options.dataFolder, options.pollInterval})
    , m_hotKeys(platform.hotKeys, platform.log)
    , m_parser(platform.bookmarks)
    , m_interim(std::make_unique<InterimCompanions>(m_store, platform.dialogs))
    , m_companions(m_interim.get())
{}

AppDelegate::~AppDelegate()
{
    if (m_helpKeyMonitor)
        qApp->removeEventFilter(this);
}

void AppDelegate::setCompanions(Companions &companions)
{
    m_companions = &companions;
}

void AppDelegate::applicationDidFinishLaunching()
{
    Appearance::apply(m_preferences.appearance());
    buildMainMenu();

    const QPointer<AppDelegate> weak(this);
    m_shelf = std::make_unique<ShelfController>(
        ShelfController::Services{m_store, m_preferences, m_platform.workspace, m_platform.dialogs,
                                  m_platform.icons, m_platform.windows, m_parser},
        ShelfController::Options{.rebuildWhenIdle = true});
    m_shelf->onAdd = [weak](const QList<VantleCandidate> &candidates, bool quick) {
        if (weak)
            weak->handleIncoming(candidates, quick);
    };
    m_shelf->onPreferences = [weak] {
        if (weak)
            weak->showSettings();
    };
    m_shelf->onHelp = [weak] {
        if (weak)
            weak->showHelp();
    };
    m_shelf->setMainMenus(m_mainMenu->menus());
    connect(&m_preferences, &Preferences::changed, this, &AppDelegate::applyPreferences);

    qApp->installEventFilter(this);
    m_helpKeyMonitor = true;

    applyPreferences();

    connect(&m_store, &LibraryStore::changed, this, [this] {
        registerVantleShortcuts();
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
        .showShelf = call(&AppDelegate::showShelf),
        .addVantle = call(&AppDelegate::addVantle),
        .pasteVantle = call(&AppDelegate::pasteVantle),
        .showHelp = call(&AppDelegate::showHelp),
    });
}

void AppDelegate::applyPreferences()
{
    Appearance::apply(m_preferences.appearance());
    m_shelf->setInTaskbar(m_preferences.showDockIcon());
    updateStatusItem();

    const std::pair<const char16_t *, KeyboardShortcut> fileItems[] = {
        {u"Show Dodazev", m_preferences.showShortcut()},
        {u"Add Vantle…", m_preferences.addShortcut()},
        {u"Paste Vantle from Clipboard", m_preferences.pasteShortcut()},
    };
    for (const auto &[title, shortcut] : fileItems) {
        if (QAction *action = m_mainMenu->item(QStringLiteral("File"), QString::fromUtf16(title)))
            MainMenu::apply(shortcut, *action);
    }

    const QPointer<AppDelegate> weak(this);
    m_hotKeys.registerShortcut(GlobalHotKeyRegistry::showShelfId, m_preferences.showShortcut(),
                               [weak] {
                                   if (weak)
                                       weak->m_shelf->showShelf();
                               });
    m_hotKeys.registerShortcut(GlobalHotKeyRegistry::addId, m_preferences.addShortcut(), [weak] {
        if (weak)
            weak->beginAdd({});
    });
    m_hotKeys.registerShortcut(GlobalHotKeyRegistry::pasteId, m_preferences.pasteShortcut(),
                               [weak] {
                                   if (weak)
                                       weak->pasteVantle();
                               });
    m_hotKeys.registerShortcut(GlobalHotKeyRegistry::favoriteId, m_preferences.favoriteShortcut(),
                               [weak] {
                                   if (weak)
                                       weak->favoriteFromBrowser();
                               });
    registerVantleShortcuts();
    m_shelf->rebuild();
    if (m_finishedLaunching) {
        m_store.save();
        return;
    }
    // At launch the settings reach the file once the tray and the shortcuts
    // are up: the rewrite of a large library is the slowest step of starting.
    QTimer::singleShot(0, this, [weak] {
        if (weak)
            weak->m_store.save();
    });
}

void AppDelegate::updateStatusItem()
{
    if (!m_preferences.showMenuBarIcon()) {
        m_statusItem.reset();
        return;
    }
    if (!m_statusItem) {
        m_statusItem = std::make_unique<QSystemTrayIcon>();
        m_statusItem->setToolTip(QStringLiteral("Dodazev"));
        connect(m_statusItem.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Context) {
                        QMenu *menu = quickMenu();
                        menu->setAttribute(Qt::WA_DeleteOnClose);
                        menu->popup(QCursor::pos());
                    } else if (reason == QSystemTrayIcon::Trigger ||
                               reason == QSystemTrayIcon::DoubleClick) {
                        showShelf();
                    }
                });
    }
    const MenuIconChoice choice = m_preferences.menuIcon();
    const QString symbol = trayIconSymbol(choice, m_preferences.menuIconFilled());
    const double ratio = qApp->devicePixelRatio();
    QIcon icon;
    if (const std::optional<QImage> image =
            MenuBarIcon::image(symbol, choice == MenuIconChoice::Dot, ratio)) {
        // A template: drawn in the text colour of the desktop's palette.
        const QColor tint = QGuiApplication::palette().color(QPalette::WindowText);
        icon = QIcon(QPixmap::fromImage(SymbolCatalog::tinted(*image, tint)));
    }
    m_statusItem->setIcon(icon);
    m_statusItem->show();
}

void AppDelegate::registerVantleShortcuts()
{
    for (const quint32 id : std::as_const(m_vantleHotKeyIDs))
        m_hotKeys.unregisterShortcut(id);
    m_vantleHotKeyIDs.clear();

    QList<KeyboardShortcut> taken = {m_preferences.showShortcut(), m_preferences.addShortcut(),
                                     m_preferences.pasteShortcut(),
                                     m_preferences.favoriteShortcut(), KeyboardShortcut::help()};
    QSet<QUuid> unavailable;
    const QPointer<AppDelegate> weak(this);
    const QList<Vantle> &items = m_store.items();
    for (qsizetype n = 0; n < items.size(); ++n) {
        const Vantle &vantle = items[n];
        if (!vantle.shortcut || !vantle.shortcut->isEnabled())
            continue;
        const KeyboardShortcut &shortcut = *vantle.shortcut;
        const bool conflicting =
            std::any_of(taken.cbegin(), taken.cend(),
                        [&](const KeyboardShortcut &other) { return other.conflicts(shortcut); });
        if (conflicting) {
            unavailable.insert(vantle.id);
            continue;
        }
        const quint32 id = GlobalHotKeyRegistry::firstVantleId + quint32(n);
        const bool accepted = m_hotKeys.registerShortcut(id, shortcut, [weak, target = vantle.id] {
            if (weak)
                weak->m_shelf->runVantle(target);
        });
        if (accepted) {
            m_vantleHotKeyIDs << id;
            taken << shortcut;
        } else {
            unavailable.insert(vantle.id);
        }
    }
    m_unavailable = unavailable;
    m_companions->setUnavailableShortcuts(unavailable);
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
        m_shelf->showShelf();
}

void AppDelegate::showShelf()
{
    if (m_shelf)
        m_shelf->showShelf();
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
    add(QStringLiteral("Show Dodazev"), &AppDelegate::showShelf, m_preferences.showShortcut());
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
