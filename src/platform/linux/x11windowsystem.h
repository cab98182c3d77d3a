#pragma once

#include "platform/windowsystem.h"

// EWMH through Qt's own X connection: the compositing manager's selection,
// _NET_WM_DESKTOP and the skip-taskbar and skip-pager states, and the server's
// input focus. On any other Qt platform nothing is composited, desktops are
// left alone and the focus is Qt's.
class X11WindowSystem : public WindowSystem {
public:
    bool isCompositing() const override;
    void setOnAllDesktops(QWindow &window) override;
    void setInTaskbar(QWindow &window, bool inTaskbar) override;
    bool holdsKeyboardFocus(const QWindow &window) const override;
};
