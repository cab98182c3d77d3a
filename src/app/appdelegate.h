#pragma once

#include "core/destinations/destinationparser.h"
#include "core/shortcuts/globalhotkeyregistry.h"
#include "core/store/librarystore.h"
#include "core/store/preferences.h"
#include "ui/menus/menucommand.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <chrono>
#include <memory>

class AboutBox;
class AccessibilityReader;
class ApplicationCatalog;
class BookmarkExchange;
class Bookmarks;
class BrowserBookmarks;
class BrowserScripting;
class Clock;
class Companions;
class DefaultsStore;
class Dialogs;
class FrontmostApp;
class HotKeySystem;
class IconSource;
class IncomingRouter;
class KeyNameTranslator;
class LoginItems;
class MainMenu;
class NotificationManager;
class Notifier;
class PreferencesController;
class ProgramNotices;
class ProgramCompanions;
class QMenu;
class QSystemTrayIcon;
class ShelfController;
class ShortcutBinder;
class SystemLog;
class TrayIcon;
class WindowSystem;
class Workspace;

// The hub of the running program. Owns, in start-up order, the preferences,
// the library store, the hot-key registry, the shelf, the menus and the tray
// icon; applies the preferences whenever they change, registers the global
// shortcuts and runs what the menus and shortcuts ask for. Incoming
// destinations go through its router.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    // The platform services, owned by the caller (the real ones in the
    // program, fakes in tests).
    struct Platform {
        DefaultsStore &defaults;
        LoginItems &loginItems;
        Bookmarks &bookmarks;
        Dialogs &dialogs;
        const Clock &clock;
        HotKeySystem &hotKeys;
        SystemLog &log;
        Workspace &workspace;
        WindowSystem &windows;
        IconSource &icons;
        const ApplicationCatalog &applications;
        Notifier &notifier;
        // Reading the front browser tab; used away from the windows' thread.
        const FrontmostApp &frontmost;
        BrowserScripting &browserScripting;
        AccessibilityReader &accessibility;
        // The browsers' bookmarks, read away from the windows' thread.
        const BrowserBookmarks &browserBookmarks;
    };
    struct Options {
        QString dataFolder; // where the default data file lives
        std::chrono::milliseconds pollInterval{5000};
        // Where notification pictures are kept; none: no pictures.
        QString notificationFolder;
    };

    AppDelegate(Platform platform, Options options, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Replaces the editor, notifications, capture, settings and help (tests).
    void setCompanions(Companions &companions);

    void finishLaunching();
    // Right after launching, when the program was started without files or
    // an action: an empty library brings up the shelf with its first steps,
    // and a desktop without a tray is told, once, how to come back.
    void greet(bool trayHostPresent);
    bool finishedLaunching() const { return m_finishedLaunching; }
    // The desktop asked to bring the program up (a launcher, a second start).
    void reopen();

    void applyPreferences();
    void registerVantleShortcuts();
    // Every global shortcut again (the desktop's answers changed).
    void rebindShortcuts();
    void run(MenuCommand command);
    void toggleLaunchAtLogin();
    void toggleShelf();
    void showSettings();
    void showHelp();
    void showAbout();
    // The import window for `what` (see BookmarkExchange::showImport); none
    // when it opened, else why not.
    std::optional<QString> showImport(const QString &what = QString());
    void quit();

    // A new quick menu; the caller owns it.
    QMenu *quickMenu();

    IncomingRouter &incoming() { return *m_router; }
    LibraryStore &store() { return m_store; }
    Preferences &preferences() { return m_preferences; }
    GlobalHotKeyRegistry &hotKeys() { return m_hotKeys; }
    ShelfController *shelf() const { return m_shelf.get(); }
    MainMenu *mainMenu() const { return m_mainMenu.get(); }
    PreferencesController *settings() const { return m_settings.get(); }
    BookmarkExchange &bookmarkExchange() { return *m_exchange; }
    // None while the settings hide it.
    QSystemTrayIcon *trayIcon() const;
    const TrayIcon &tray() const { return *m_trayIcon; }
    const QList<quint32> &vantleHotKeyIDs() const;
    const QSet<QUuid> &unavailableShortcuts() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *keyWindow() const;

    Platform m_platform;
    // Qt's menus say "Super" for the key they call Meta.
    std::unique_ptr<KeyNameTranslator> m_keyNames;
    Preferences m_preferences;
    LibraryStore m_store;
    GlobalHotKeyRegistry m_hotKeys;
    std::unique_ptr<ShortcutBinder> m_binder;
    DestinationParser m_parser;
    std::unique_ptr<NotificationManager> m_notifications;
    std::unique_ptr<ProgramCompanions> m_programCompanions;
    Companions *m_companions;
    std::unique_ptr<IncomingRouter> m_router;
    std::unique_ptr<MainMenu> m_mainMenu;
    std::unique_ptr<ShelfController> m_shelf;
    std::unique_ptr<TrayIcon> m_trayIcon;
    std::unique_ptr<PreferencesController> m_settings;
    std::unique_ptr<ProgramNotices> m_notices;
    std::unique_ptr<BookmarkExchange> m_exchange;
    QPointer<AboutBox> m_about;
    bool m_helpKeyMonitor = false;
    bool m_finishedLaunching = false;
};
