#pragma once

#include "core/ports/frontmostapp.h"

// The window the window manager names active (_NET_ACTIVE_WINDOW), its
// process (_NET_WM_PID) and its class (WM_CLASS), read over an X connection of
// its own, so that it may be asked from any thread. No X display, no window
// manager that says, or a window that closed meanwhile: no application.
class X11FrontmostApp : public FrontmostApp {
public:
    std::optional<FrontmostApplication> frontmost() const override;
};
