#pragma once

#include <QtGlobal>

#include <optional>

// Shortcut records store macOS virtual key codes (positions on a US keyboard)
// and Carbon modifier masks; X11 grabs keys by keysym and modifier bits.
namespace MacOSKeyMap {

// The X keysym at the key's US position, or none for a key code without one.
std::optional<quint32> keysym(quint32 macKeyCode);

// X modifier bits: Command is Control, Option is Mod1 (Alt), Control is Mod4
// (Super), Shift is Shift.
quint16 x11Modifiers(quint32 carbonModifiers);

} // namespace MacOSKeyMap
