#pragma once

#include "platform/windowsystem.h"

// A desktop with or without a compositor that counts the windows put on
// every desktop.
class FakeWindowSystem : public WindowSystem {
public:
    bool isCompositing() const override { return compositing; }
    void setOnAllDesktops(QWindow &) override { ++allDesktops; }

    bool compositing = true;
    int allDesktops = 0;
};
