/*
 * Picks the hot-key implementation that fits the running session and says how far its keys reach.
 * createHotKeySystem() tries X11, then KDE's service, then GNOME's shortcuts, and ends with an
 * object that refuses, so the caller gets no null pointer. hotKeyReach() judges by the concrete
 * type of the object, so an implementation without a case of its own there counts as Desktop.
 */
#include "platform/linux/hotkeysystems.h"

#include "platform/linux/gnomekeybindingshotkeysystem.h"
#include "platform/linux/kglobalaccelhotkeysystem.h"
#include "platform/linux/xcbhotkeysystem.h"
#include "platform/unavailablehotkeysystem.h"

#include <QGuiApplication>

std::unique_ptr<HotKeySystem> createHotKeySystem()
{
    // Ask for the X11 interface only on the X11 platform: elsewhere it answers
    // with a connection that is not one.
    const bool onX11 = qGuiApp && QGuiApplication::platformName() == u"xcb";
    const auto *x11 =
        onX11 ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // On X11 a failed connection ends at UnavailableHotKeySystem, because both desktop services
    // below are tried only when !onX11.
    if (connection && !xcb_connection_has_error(connection)) {
        if (const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data)
            return std::make_unique<XcbHotKeySystem>(connection, screen->root);
    }
    // Elsewhere (Wayland), the desktop's own shortcut service where it has one.
    if (!onX11 && KGlobalAccelHotKeySystem::isOffered(QDBusConnection::sessionBus()))
        return std::make_unique<KGlobalAccelHotKeySystem>();
    if (!onX11 && GnomeKeybindingsHotKeySystem::isOffered())
        return std::make_unique<GnomeKeybindingsHotKeySystem>(
            QCoreApplication::applicationFilePath());
    return std::make_unique<UnavailableHotKeySystem>();
}

HotKeyReach hotKeyReach(const HotKeySystem &system)
{
    if (dynamic_cast<const UnavailableHotKeySystem *>(&system))
        return HotKeyReach::Nowhere;
    // Consent can change while the program runs, so the answer holds only until the next
    // setAllowed().
    if (const auto *gnome = dynamic_cast<const GnomeKeybindingsHotKeySystem *>(&system))
        return gnome->isAllowed() ? HotKeyReach::Desktop : HotKeyReach::Nowhere;
    const bool x11InWayland = dynamic_cast<const XcbHotKeySystem *>(&system) &&
                              (qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland" ||
                               !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
    return x11InWayland ? HotKeyReach::XWindowsOnly : HotKeyReach::Desktop;
}
