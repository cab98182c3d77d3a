#pragma once

#include "core/ports/hotkeysystem.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>

#include <xcb/xcb.h>

typedef struct _XCBKeySymbols xcb_key_symbols_t;

// Hot keys on X11: each registration grabs its key on the root window for
// every combination of the NumLock and CapsLock states, so the shortcut works
// whatever the lock keys say. Key presses of grabbed keys are picked out of
// Qt's event stream by a native event filter; the handler runs from the event
// loop right after, once Qt has taken the press's time as the program's latest
// user time, so a window the handler activates may take the focus.
class XcbHotKeySystem : public HotKeySystem, public QAbstractNativeEventFilter {
public:
    // `connection` is the application's own (Qt's), whose events the filter sees.
    XcbHotKeySystem(xcb_connection_t *connection, xcb_window_t root);
    ~XcbHotKeySystem() override;

    // Refused carries the X error code (10, BadAccess, when another client
    // holds the combination); NoSuchKey when this keyboard map has no key for
    // the macOS key code.
    Registration registerHotKey(quint32 signature, quint32 id, quint32 keyCode,
                                quint32 modifiers) override;
    void unregisterHotKey(quint32 id) override;
    void setHandler(Handler handler) override { m_handler = std::move(handler); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        quint32 signature;
        xcb_keycode_t keycode;
        quint16 modifiers;
    };

    // The lock-state variants of a modifier set.
    QList<quint16> variants(quint16 modifiers) const;
    void ungrab(const Grab &grab);
    quint16 findNumLockMask() const;

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    xcb_key_symbols_t *m_symbols;
    quint16 m_numLockMask;
    QHash<quint32, Grab> m_grabs;
    Handler m_handler;
    // Queued handler calls die with this object.
    QObject m_context;
};
