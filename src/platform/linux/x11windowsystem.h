#pragma once

#include "platform/windowsystem.h"

// EWMH through Qt's own X connection: the compositing manager's selection
// and _NET_WM_DESKTOP. On any other Qt platform nothing is composited and
// desktops are left alone.
class X11WindowSystem : public WindowSystem {
public:
    bool isCompositing() const override;
    void setOnAllDesktops(QWindow &window) override;
};
