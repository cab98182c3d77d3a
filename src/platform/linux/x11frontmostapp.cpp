/*
 * Asks the X server, over a connection opened for each call, which window is active and what it
 * is. frontmost() reads the active window from a property of the root window, then uses the
 * helpers to get that window's class, process id, title and place. The window may close between
 * two requests, so the helpers answer with an empty value and leave it to frontmost() to judge
 * what is left.
 */
#include "platform/linux/x11frontmostapp.h"

#include "platform/linux/xcbreplies.h"

#include <QCoreApplication>

#include <cstring>

namespace {

struct Disconnect {
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

using Xcb::atom;
using Xcb::Reply;

// The property's value; none when the window is gone (the error is taken
// here, not left to end the connection) or has no such property.
Reply<xcb_get_property_reply_t> property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t longs)
{
    xcb_generic_error_t *error = nullptr;
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, longs), &error));
    std::free(error);
    // A property of another type than the one asked for comes back without a value, so the length
    // test turns it away as well.
    if (!reply || reply->type == XCB_ATOM_NONE || xcb_get_property_value_length(reply.get()) <= 0)
        return nullptr;
    return reply;
}

std::optional<uint32_t> cardinal(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type)
{
    // One unit of four bytes holds the number; the format check makes it right to read it as
    // uint32_t.
    const Reply<xcb_get_property_reply_t> reply = property(c, window, name, type, 1);
    if (!reply || reply->format != 32)
        return std::nullopt;
    return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
}

// WM_CLASS holds the instance name, then the class, each ending in a NUL.
QString windowClass(xcb_connection_t *c, xcb_window_t window)
{
    // Lengths are asked for in units of four bytes, so 256 allows 1024 bytes.
    const Reply<xcb_get_property_reply_t> reply =
        property(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
    if (!reply || reply->format != 8)
        return QString();
    const auto *bytes = static_cast<const char *>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    // For "xterm", NUL, "XTerm", NUL the length is 12 and instanceEnd is 5: the class starts at
    // byte 6 with 6 bytes left, of which strnlen counts 5.
    const int instanceEnd = int(strnlen(bytes, size_t(length)));
    // Either there is no NUL or nothing follows it, so there is no class to read.
    if (instanceEnd + 1 >= length)
        return QString();
    const char *className = bytes + instanceEnd + 1;
    return QString::fromLatin1(className,
                               int(strnlen(className, size_t(length - instanceEnd - 1))));
}

QString windowTitle(xcb_connection_t *c, xcb_window_t window)
{
    Reply<xcb_get_property_reply_t> reply =
        property(c, window, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"), 1024);
    if (reply && reply->format == 8) {
        return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                 xcb_get_property_value_length(reply.get()));
    }
    // The older property serves windows without a UTF-8 title; its STRING type is Latin-1.
    reply = property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 1024);
    if (reply && reply->format == 8) {
        return QString::fromLatin1(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                   xcb_get_property_value_length(reply.get()));
    }
    return QString();
}

// The window's place in root coordinates (where the window manager put it).
std::optional<QRect> windowGeometry(xcb_connection_t *c, xcb_window_t window, xcb_window_t root)
{
    xcb_generic_error_t *error = nullptr;
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), &error));
    std::free(error);
    // Cleared so that the second free cannot meet the pointer just freed.
    error = nullptr;
    // A window's own x and y count from its parent, which may be the window manager's frame, so
    // its corner (0, 0) is translated to the root instead.
    const Reply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root, 0, 0), &error));
    std::free(error);
    if (!geometry || !origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

} // namespace

std::optional<FrontmostApplication> X11FrontmostApp::frontmost() const
{
    int screenNumber = 0;
    const Connection c(xcb_connect(nullptr, &screenNumber));
    // xcb_connect returns an object even when it fails, so the error has to be asked for;
    // Connection disconnects it either way.
    if (xcb_connection_has_error(c.get()))
        return std::nullopt;
    // The screen DISPLAY names, as the program's own windows use.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    // With DISPLAY set to ":0.1", screenNumber is 1 and the iterator steps once.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return std::nullopt;
    const xcb_window_t root = screens.data->root;
    const std::optional<uint32_t> active =
        cardinal(c.get(), root, atom(c.get(), "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    // A missing property and a None in it both mean that no active window is known.
    if (!active || *active == XCB_WINDOW_NONE)
        return std::nullopt;
    const std::optional<uint32_t> pid =
        cardinal(c.get(), *active, atom(c.get(), "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    FrontmostApplication app;
    app.identifier = windowClass(c.get(), *active);
    // Zero stands for a window that names no process.
    app.processId = pid.value_or(0);
    app.windowTitle = windowTitle(c.get(), *active);
    app.windowGeometry = windowGeometry(c.get(), *active, root);
    app.isThisApplication = pid && qint64(*pid) == QCoreApplication::applicationPid();
    // A window that closed a moment ago answers nothing at all.
    if (app.identifier.isEmpty() && !pid)
        return std::nullopt;
    return app;
}
