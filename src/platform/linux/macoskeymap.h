#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Shortcut records store macOS virtual key codes (positions on a US keyboard)
// and Carbon modifier masks; X11 grabs keys by keysym and modifier bits.
namespace MacOSKeyMap {

// The X keysym at the key's US position, or none for a key code without one.
std::optional<quint32> keysym(quint32 macKeyCode);

// The keysym's name at the key's US position ("slash", "d", "F5"), as X11,
// sway and GNOME name keys; empty for a key code without one.
QString keysymName(quint32 macKeyCode);

// A key by its US position: the macOS key code and what it types without
// modifiers ("/" for the slash key, empty for keys that type nothing).
struct MacKey {
    quint32 keyCode = 0;
    QString characters;
};

// The key a Qt key event names. A shifted character names its unshifted key
// on the US layout ("?" is the slash key), as stored shortcuts expect; keypad
// keys are told apart by `keypad`. None for a key no code stands for.
std::optional<MacKey> fromQtKey(int qtKey, bool keypad);

// The Qt key code (with Qt::KeypadModifier for keypad keys) and Qt modifier
// bits of a stored combination, as desktops that take shortcuts in Qt's terms
// (KDE's kglobalaccel) expect: a shifted punctuation key is named by the
// character it types on the US layout ("Ctrl+Shift+?" for Command-Shift and
// the slash key), a letter by itself. None for a key code without a key.
std::optional<int> qtCombination(quint32 macKeyCode, quint32 carbonModifiers);

// X modifier bits: Command is Control, Option is Mod1 (Alt), Control is Mod4
// (Super), Shift is Shift.
quint16 x11Modifiers(quint32 carbonModifiers);

} // namespace MacOSKeyMap
