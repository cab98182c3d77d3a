#pragma once

#include <memory>

class HotKeySystem;

// The hot-key system of this session: X11 grabs when Qt runs on X11 (XWayland
// included), otherwise one that refuses every registration. Needs the
// QGuiApplication to exist.
std::unique_ptr<HotKeySystem> createHotKeySystem();
