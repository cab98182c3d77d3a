#pragma once

#include <memory>

class HotKeySystem;

// The hot-key system of this session: X11 grabs when Qt runs on X11 (XWayland
// included); elsewhere KDE's shortcut service where the session bus offers
// it, GNOME's custom shortcuts on GNOME (once the user agrees), otherwise one
// that refuses every registration. Needs the
// QGuiApplication to exist.
std::unique_ptr<HotKeySystem> createHotKeySystem();

// How far the hot keys of createHotKeySystem() reach in this session: the
// whole desktop; only while an X window has the keyboard (an X11 program in a
// Wayland session, through XWayland); or nowhere.
enum class HotKeyReach { Desktop, XWindowsOnly, Nowhere };
HotKeyReach hotKeyReach(const HotKeySystem &system);
