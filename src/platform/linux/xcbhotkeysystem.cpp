#include "platform/linux/xcbhotkeysystem.h"

#include "platform/linux/macoskeymap.h"

#include <QCoreApplication>
#include <QList>

#include <X11/keysym.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb_keysyms.h>

namespace {

constexpr quint16 lockMask = XCB_MOD_MASK_LOCK;
// Shift, Control and Mod1 to Mod5: the bits a shortcut can hold.
constexpr quint16 modifierBits = 0xFF;

template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

XcbHotKeySystem::XcbHotKeySystem(xcb_connection_t *connection, xcb_window_t root)
    : m_connection(connection)
    , m_root(root)
    , m_symbols(xcb_key_symbols_alloc(connection))
    , m_numLockMask(findNumLockMask())
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbHotKeySystem::~XcbHotKeySystem()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const Grab &grab : std::as_const(m_grabs))
        ungrab(grab);
    xcb_flush(m_connection);
    xcb_key_symbols_free(m_symbols);
}

quint16 XcbHotKeySystem::findNumLockMask() const
{
    // The modifier whose keys include Num_Lock; Mod2 on nearly every setup.
    quint16 mask = XCB_MOD_MASK_2;
    XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection),
                                       nullptr),
        &std::free);
    XcbReply<xcb_keycode_t> numLockCodes(xcb_key_symbols_get_keycode(m_symbols, XK_Num_Lock),
                                         &std::free);
    if (!reply || !numLockCodes)
        return mask;
    const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            for (const xcb_keycode_t *n = numLockCodes.get(); code && *n != XCB_NO_SYMBOL; ++n) {
                if (*n == code)
                    return quint16(1 << modifier);
            }
        }
    }
    return mask;
}

QList<quint16> XcbHotKeySystem::variants(quint16 modifiers) const
{
    return {modifiers, quint16(modifiers | lockMask), quint16(modifiers | m_numLockMask),
            quint16(modifiers | lockMask | m_numLockMask)};
}

HotKeySystem::Registration XcbHotKeySystem::registerHotKey(quint32 signature, quint32 id,
                                                           quint32 keyCode, quint32 modifiers)
{
    unregisterHotKey(id);
    const auto keysym = MacOSKeyMap::keysym(keyCode);
    if (!keysym)
        return {Status::NoSuchKey};
    XcbReply<xcb_keycode_t> keycodes(xcb_key_symbols_get_keycode(m_symbols, *keysym), &std::free);
    if (!keycodes || *keycodes == XCB_NO_SYMBOL)
        return {Status::NoSuchKey};
    const Grab grab{signature, *keycodes, MacOSKeyMap::x11Modifiers(modifiers)};
    for (const Grab &held : std::as_const(m_grabs)) {
        if (held.keycode == grab.keycode && held.modifiers == grab.modifiers)
            return {Status::AlreadyHeld};
    }

    // Grab every lock-state variant, then check each request: X answers a
    // refused grab only with an error.
    QList<xcb_void_cookie_t> cookies;
    for (const quint16 variant : variants(grab.modifiers))
        cookies << xcb_grab_key_checked(m_connection, 1, m_root, variant, grab.keycode,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    std::optional<int> refusal;
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        XcbReply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie), &std::free);
        if (error && !refusal)
            refusal = error->error_code;
    }
    if (refusal) {
        // Release whatever variants did succeed; ungrabbing a key held by
        // another client changes nothing for that client.
        ungrab(grab);
        xcb_flush(m_connection);
        return {Status::Refused, *refusal};
    }
    m_grabs.insert(id, grab);
    return {};
}

void XcbHotKeySystem::ungrab(const Grab &grab)
{
    for (const quint16 variant : variants(grab.modifiers))
        xcb_ungrab_key(m_connection, grab.keycode, m_root, variant);
}

void XcbHotKeySystem::unregisterHotKey(quint32 id)
{
    const auto found = m_grabs.constFind(id);
    if (found == m_grabs.cend())
        return;
    ungrab(*found);
    xcb_flush(m_connection);
    m_grabs.erase(found);
}

bool XcbHotKeySystem::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_handler)
        return false;
    auto *event = static_cast<xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    auto *press = reinterpret_cast<xcb_key_press_event_t *>(event);
    const quint16 modifiers = press->state & modifierBits & ~(lockMask | m_numLockMask);
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it->keycode != press->detail || it->modifiers != modifiers)
            continue;
        // Qt learns the time of a key press only after the filters let it
        // through, and X ignores a focus request older than the last focus
        // change. So the press goes on to Qt, which records its time, aimed at
        // no window so that no widget also sees it as typing; the handler runs
        // once Qt is done with it. (Qt's xcb layer, 6.4 and later, records the
        // time of every key press before looking for its window; the release
        // that follows reaches the focused window and means nothing there.)
        press->event = XCB_WINDOW_NONE;
        QMetaObject::invokeMethod(
            &m_context,
            [this, signature = it->signature, id = it.key()] {
                if (m_handler)
                    m_handler(signature, id);
            },
            Qt::QueuedConnection);
        return false;
    }
    return false;
}
