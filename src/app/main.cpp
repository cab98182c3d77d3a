#include "app/appdelegate.h"
#include "app/applicationactions.h"
#include "app/commandline.h"
#include "app/commandlineclient.h"
#include "app/commandlineserver.h"
#include "app/desktopshortcuts.h"
#include "app/incomingrouter.h"
#include "app/programnotices.h"
#include "app/selftest.h"
#include "core/icons/webiconaddress.h"
#include "core/ports/hotkeysystem.h"
#include "core/support/clock.h"
#include "platform/linux/applicationservice.h"
#include "platform/linux/atspiaccessibilityreader.h"
#include "platform/linux/autostartloginitems.h"
#include "platform/linux/freedesktopnotifier.h"
#include "platform/linux/gioapplicationcatalog.h"
#include "platform/linux/gioworkspace.h"
#include "platform/linux/hotkeysystems.h"
#include "platform/linux/inodebookmarks.h"
#include "platform/linux/jsondefaultsstore.h"
#include "platform/linux/localbrowserbookmarks.h"
#include "platform/linux/nobrowserscripting.h"
#include "platform/linux/statusnotifierhost.h"
#include "platform/linux/syslogsystemlog.h"
#include "platform/linux/terminationsignal.h"
#include "platform/linux/waylandfrontmostapp.h"
#include "platform/linux/waylandwindowsystem.h"
#include "platform/linux/x11frontmostapp.h"
#include "platform/linux/x11windowsystem.h"
#include "ui/dialogs/widgetdialogs.h"
#include "ui/icons/iconprovider.h"
#include "ui/icons/qtimagedecoder.h"
#include "ui/icons/svgrasterizer.h"
#include "ui/notifications/notificationmanager.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QSystemTrayIcon>

#include <cstdio>
#include <cstring>
#include <malloc.h>

int main(int argc, char **argv)
{
    // The self-test runs before any application object exists: it needs no
    // display and touches no file or preference.
    if (SelfTest::isRequested(argc, argv))
        return SelfTest::run(stdout, stderr);
    // The icon picker draws an SVG picture the user chose in a process of its own.
    if (argc == 2 && std::strcmp(argv[1], SvgRasterizer::argument) == 0)
        return SvgRasterizer::run();
    // Help, the version and mistyped options are answered here: no window,
    // no bus, and a running Dodazev is left alone.
    if (const std::optional<int> answered = CommandLine::answer(argc, argv, stdout, stderr))
        return *answered;
    // The library's commands: a script's, with no window and no program
    // started; nor is one started to hide its shelf.
    if (CommandLine::isLibraryCommand(argc, argv))
        return CommandLineClient::run(argc, argv, stdout, stderr);
    if (CommandLine::isHide(argc, argv))
        return CommandLineClient::hide(argc, argv, stderr);

    // Large allocations come from the heap and freed memory stays there: the
    // store reads and writes the whole library with buffers of its size, and
    // memory the program has touched before is much cheaper than new pages.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);

    // In a Wayland session Dodazev is a Wayland program (Qt would pick X11 on
    // some desktops), unless told otherwise; without Qt's Wayland plugin it
    // goes on as an X11 one.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland" &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dodazev"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));
    QApplication::setDesktopFileName(QStringLiteral("com.morvane.Dodazev"));
    // The installed icon names the windows on X11 (Wayland takes it from the
    // desktop entry); run from a build folder, they have none.
    if (QIcon::hasThemeIcon(QStringLiteral("com.morvane.Dodazev")))
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.morvane.Dodazev")));
    // Dodazev lives in the tray and keeps running with no window open.
    QApplication::setQuitOnLastWindowClosed(false);

    // One Dodazev a session: a second start hands its files (or just the wish
    // to see the shelf) to the first and ends.
    const std::optional<CommandLine::Action> action = CommandLine::action(argc, argv);
    const QList<QUrl> urls =
        action ? QList<QUrl>()
               : ApplicationService::urlsFromArguments(QApplication::arguments().mid(1));
    ApplicationService service;
    if (service.registerOnSessionBus() == ApplicationService::Registration::NameTaken) {
        if (action) {
            const QString problem =
                ApplicationService::forwardAction(action->name, action->parameter);
            if (problem.isEmpty())
                return 0;
            std::fprintf(stderr, "dodazev: %s\n", problem.toLocal8Bit().constData());
            return 1;
        }
        if (ApplicationService::forward(urls))
            return 0;
        std::fputs("Dodazev is already running but did not answer.\n", stderr);
        return 1;
    }

    JsonDefaultsStore defaults(JsonDefaultsStore::standardPath());
    AutostartLoginItems loginItems(QApplication::applicationFilePath());
    InodeBookmarks bookmarks;
    WidgetDialogs dialogs;
    SystemClock clock;
    const std::unique_ptr<HotKeySystem> hotKeys = createHotKeySystem();
    DesktopShortcuts::applyGnomeConsent(*hotKeys, defaults);
    SyslogSystemLog log;
    GioWorkspace workspace;
    X11WindowSystem x11Windows;
    WaylandWindowSystem waylandWindows;
    const bool onX11 = QGuiApplication::platformName() == u"xcb";
    WindowSystem &windows = onX11 ? static_cast<WindowSystem &>(x11Windows)
                                  : static_cast<WindowSystem &>(waylandWindows);
    const QtImageDecoder decoder;
    IconProvider icons(decoder, WebIconAddress::standardFolder());
    GioApplicationCatalog applications;
    FreedesktopNotifier notifier;
    // Off X11, the window in front is asked of the compositor and the
    // accessibility tree.
    X11FrontmostApp x11Frontmost;
    WaylandFrontmostApp waylandFrontmost;
    const FrontmostApp &frontmost =
        onX11 ? static_cast<const FrontmostApp &>(x11Frontmost) : waylandFrontmost;
    NoBrowserScripting browserScripting;
    AtspiAccessibilityReader accessibility;
    LocalBrowserBookmarks browserBookmarks;

    AppDelegate delegate(
        AppDelegate::Platform{defaults, loginItems, bookmarks, dialogs, clock, *hotKeys, log,
                              workspace, windows, icons, applications, notifier, frontmost,
                              browserScripting, accessibility, browserBookmarks},
        AppDelegate::Options{.dataFolder = LibraryStore::standardDefaultFolder(),
                             .notificationFolder = NotificationManager::standardFolder()});
    service.onActivate = [&delegate] {
        delegate.reopen();
    };
    service.onOpen = [&delegate](const QList<QUrl> &opened) {
        delegate.incoming().openURLs(opened,
                                     QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier);
    };
    service.actionProblem = [&delegate](const QString &name, const QVariantList &parameter) {
        return ApplicationActions::problem(name, parameter, &delegate.store());
    };
    const DestinationParser commandParser(bookmarks);
    service.onCommand = [&](const QStringList &arguments, const QString &folder,
                            const ApplicationService::CommandReply &reply) {
        CommandLineServer::serve(
            {delegate.store(), delegate.preferences(), workspace, commandParser}, arguments, folder,
            reply);
    };
    service.onAction = [&delegate](const QString &name, const QVariantList &parameter) {
        ApplicationActions::run(delegate, name, parameter);
    };
    // Ended by the session or `kill`: like Quit, so that the library's pending
    // save reaches the file while the delegate and its store close.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &app, &QCoreApplication::quit);
    // Pictures still being decoded are given up: nothing of theirs is kept.
    // The name goes first: a command from now on works on the file itself,
    // after this program's last save, under the store's lock.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&service] {
        service.leaveSessionBus();
        QtImageDecoder::abandonAll();
    });
    delegate.finishLaunching();
    DesktopShortcuts desktopShortcuts(delegate, dialogs, defaults, *hotKeys,
                                      QApplication::applicationFilePath());
    ProgramNotices notices(notifier);
    desktopShortcuts.tellOnce(notices);
    if (!urls.isEmpty())
        delegate.incoming().openURLs(urls, false);
    if (!action && urls.isEmpty())
        delegate.greet(StatusNotifierHost::isPresent() || QSystemTrayIcon::isSystemTrayAvailable());
    if (action) {
        const QString problem =
            ApplicationActions::problem(action->name, action->parameter, &delegate.store());
        if (problem.isEmpty())
            ApplicationActions::run(delegate, action->name, action->parameter);
        else
            std::fprintf(stderr, "dodazev: %s\n", problem.toLocal8Bit().constData());
    }
    app.exec();
    return 0;
}
