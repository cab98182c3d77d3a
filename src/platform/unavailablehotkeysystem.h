#pragma once

#include "core/ports/hotkeysystem.h"

// For sessions without a way to grab keys system-wide (Wayland without
// XWayland): every registration is refused, so the rest of the program runs
// and the shelf is still reached from the tray and the launcher.
class UnavailableHotKeySystem : public HotKeySystem {
public:
    Registration registerHotKey(quint32, quint32, quint32, quint32) override
    {
        return {Status::Unavailable};
    }
    void unregisterHotKey(quint32) override {}
    void setHandler(Handler) override {}
};
