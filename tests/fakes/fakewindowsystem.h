/*
 * Lets a test choose what the desktop can do through plain fields and see what was asked of it.
 */
#pragma once

#include "platform/windowsystem.h"

#include <QGuiApplication>

#include <optional>

// A desktop with or without a compositor that counts the windows put on
// every desktop.
class FakeWindowSystem : public WindowSystem {
public:
    bool isCompositing() const override { return compositing; }
    void setOnAllDesktops(QWindow &) override { ++allDesktops; }
    void setInTaskbar(QWindow &, bool in) override { inTaskbar = in; }
    bool holdsKeyboardFocus(const QWindow &window) const override
    {
        // Not faked: this is Qt's own focus window, so a test has to give the window real focus.
        return QGuiApplication::focusWindow() == &window;
    }

    bool placesWindows() const override { return placing; }
    bool clipboardFollowsKeyboard() const override { return followsKeyboard; }

    bool compositing = true;
    bool placing = true;
    bool followsKeyboard = false;
    int allDesktops = 0;
    // Empty until setInTaskbar() is called, which tells "never asked" from "asked to stay out".
    std::optional<bool> inTaskbar;
};
