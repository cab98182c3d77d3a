/*
 * Talks to the window manager and the X server over the xcb connection that Qt already holds. Each
 * method first asks connection(); with none it leaves X alone and answers no, does nothing, or
 * asks Qt. Changes travel as properties written on the window, as client messages sent to the root
 * window, or as both. Queries wait for the server's reply, and a reply that never comes counts as
 * no. Nothing is kept between calls.
 */
#include "platform/linux/x11windowsystem.h"

#include "platform/linux/xcbreplies.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace {

// Null on any platform but xcb, so callers test it first. The connection stays Qt's: nobody here
// may close it.
xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

using Xcb::atom;

// A client message to the window manager about one of our windows.
void sendToWindowManager(xcb_connection_t *c, xcb_window_t window, xcb_atom_t type,
                         std::array<uint32_t, 5> data)
{
    // The braces zero the fields not set below, since all 32 bytes of the event go over the wire.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the server read the data as five 32-bit values, which is why the array holds
    // exactly five.
    event.format = 32;
    event.window = window;
    event.type = type;
    std::copy(data.cbegin(), data.cend(), event.data.data32);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // The two masks deliver the event to whoever manages the root's children, which is the window
    // manager, rather than to our window.
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // xcb only buffers requests; without the flush the message could sit here until something else
    // flushes.
    xcb_flush(c);
}

} // namespace

bool X11WindowSystem::isCompositing() const
{
    xcb_connection_t *c = connection();
    if (!c)
        return false;
    // A compositing manager announces itself by owning this selection, where S0 stands for screen
    // 0. Unowned, its owner is XCB_NONE.
    const xcb_atom_t selection = atom(c, "_NET_WM_CM_S0");
    const Xcb::Reply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return reply && reply->owner != XCB_NONE;
}

void X11WindowSystem::setOnAllDesktops(QWindow &window)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    // All bits set is the EWMH value for every desktop, not a desktop number.
    const uint32_t all = 0xFFFFFFFF;
    // winId() creates the native window if there is none yet, so this also works before the first
    // show.
    const auto id = xcb_window_t(window.winId());
    // The property covers a window not mapped yet; the message asks the
    // window manager to move a mapped one.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    // Source 2, a pager-like request: honoured as asked.
    sendToWindowManager(c, id, desktop, {all, 2, 0, 0, 0});
}

void X11WindowSystem::setInTaskbar(QWindow &window, bool inTaskbar)
{
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skips[] = {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                                atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    if (!window.isVisible()) {
        // Not mapped yet: the window's own property is what the window
        // manager reads when it maps it; its other states stay.
        const Xcb::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, false, id, state, XCB_ATOM_ATOM, 0, 64), nullptr));
        std::vector<xcb_atom_t> atoms;
        // A property that was never set comes back with format 0; the list then starts empty.
        if (reply && reply->format == 32) {
            const auto *values =
                static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
            // The length is in bytes and an atom takes four: 12 bytes give 3 atoms.
            atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
        }
        // Both skips go first, so adding them below never makes duplicates, and leaving them out
        // is all that showing the window in the taskbar takes.
        std::erase_if(atoms, [&](xcb_atom_t a) { return a == skips[0] || a == skips[1]; });
        if (!inTaskbar)
            atoms.insert(atoms.end(), std::begin(skips), std::end(skips));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            uint32_t(atoms.size()), atoms.data());
        xcb_flush(c);
        return;
    }
    const uint32_t action = inTaskbar ? 0 : 1; // _NET_WM_STATE_REMOVE, _NET_WM_STATE_ADD
    // One message carries both states, as EWMH allows two per request. The 1 after them names a
    // normal application as the source.
    sendToWindowManager(c, id, state, {action, skips[0], skips[1], 1, 0});
}

bool X11WindowSystem::holdsKeyboardFocus(const QWindow &window) const
{
    xcb_connection_t *c = connection();
    if (!c)
        return QGuiApplication::focusWindow() == &window;
    const Xcb::Reply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return reply && reply->focus == xcb_window_t(window.winId());
}
