#pragma once

class QWindow;

// What the program asks of the desktop's window manager beyond Qt.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A compositor draws translucent windows; without one they are opaque.
    virtual bool isCompositing() const = 0;
    // The window appears on every virtual desktop.
    virtual void setOnAllDesktops(QWindow &window) = 0;
    // Whether the shown window has an entry in the taskbar and the pager.
    virtual void setInTaskbar(QWindow &window, bool inTaskbar) = 0;
    // Whether the window holds the keyboard focus now, as the display server
    // says: Qt hears of the focus leaving a moment late.
    virtual bool holdsKeyboardFocus(const QWindow &window) const = 0;
    // Whether the program may place its windows and cover a screen with one
    // (X11); a Wayland compositor places every window itself.
    virtual bool placesWindows() const { return true; }
    // Whether the clipboard is shown to the program only while one of its
    // windows has the keyboard (Wayland).
    virtual bool clipboardFollowsKeyboard() const { return false; }
};
