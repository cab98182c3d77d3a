#pragma once

#include "platform/windowsystem.h"

// The window system of a Wayland session: every compositor draws
// translucent windows; windows are placed, kept on desktops and listed in
// taskbars by the compositor alone, so those wishes go unsaid; the keyboard
// is where Qt says it is, and the clipboard is seen only with it.
class WaylandWindowSystem : public WindowSystem {
public:
    bool isCompositing() const override { return true; }
    void setOnAllDesktops(QWindow &) override {}
    void setInTaskbar(QWindow &, bool) override {}
    bool holdsKeyboardFocus(const QWindow &window) const override;
    bool placesWindows() const override { return false; }
    bool clipboardFollowsKeyboard() const override { return true; }
};
