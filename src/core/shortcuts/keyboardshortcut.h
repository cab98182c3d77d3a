#pragma once

#include "core/support/result.h"

#include <QString>
#include <QStringView>

// Modifier masks in the Carbon encoding, as stored in shortcut records.
namespace CarbonModifier {
constexpr quint32 Command = 0x100;
constexpr quint32 Shift = 0x200;
constexpr quint32 Option = 0x800;
constexpr quint32 Control = 0x1000;
} // namespace CarbonModifier

// Modifier flags of a key event and of a menu key equivalent, in the AppKit
// encoding the recorder and the menus speak.
namespace EventModifierFlag {
constexpr quint64 Shift = 0x20000;
constexpr quint64 Control = 0x40000;
constexpr quint64 Option = 0x80000;
constexpr quint64 Command = 0x100000;
} // namespace EventModifierFlag

// A key press as the shortcut recorder sees it.
struct KeyPress {
    quint32 keyCode = 0;       // virtual key code (layout-independent position)
    quint64 modifierFlags = 0; // EventModifierFlag bits
    QString charactersIgnoringModifiers;
};

// What a menu item shows and answers to for a shortcut.
struct KeyEquivalent {
    QString key;               // one character, or a lower-cased key name
    quint64 modifierFlags = 0; // EventModifierFlag bits

    friend bool operator==(const KeyEquivalent &, const KeyEquivalent &) = default;
};

// One key combination: key code, Carbon modifier mask and the label shown for it
// ("⌥⌘/"). An empty label means no shortcut.
struct KeyboardShortcut {
    quint32 keyCode = 0;
    quint32 modifiers = 0;
    QString label;

    bool isEnabled() const { return !label.isEmpty(); }
    // Both enabled with the same key code and modifier mask; labels do not matter.
    bool conflicts(const KeyboardShortcut &other) const;
    // Whether the whole desktop may lose this combination to a global grab:
    // Command, Option or Control is held (Ctrl, Alt or Super here; Shift alone
    // is typing), or the key is a function key. A bare Return or letter held
    // globally would be taken from every other program.
    bool isGlobalSafe() const;
    // A function key, F1-F20.
    static bool isFunctionKey(quint32 keyCode);

    friend bool operator==(const KeyboardShortcut &, const KeyboardShortcut &) = default;

    static KeyboardShortcut showDefault()
    {
        return {44, CarbonModifier::Command, QStringLiteral("⌘/")};
    }
    static KeyboardShortcut addDefault()
    {
        return {44, CarbonModifier::Option | CarbonModifier::Command, QStringLiteral("⌥⌘/")};
    }
    static KeyboardShortcut pasteDefault()
    {
        return {9, CarbonModifier::Control | CarbonModifier::Option | CarbonModifier::Command,
                QStringLiteral("⌃⌥⌘V")};
    }
    static KeyboardShortcut favoriteDefault()
    {
        return {2, CarbonModifier::Option | CarbonModifier::Command, QStringLiteral("⌥⌘D")};
    }
    static KeyboardShortcut help()
    {
        return {44, CarbonModifier::Shift | CarbonModifier::Command, QStringLiteral("⇧⌘/")};
    }
    static KeyboardShortcut disabled() { return {0, 0, QString()}; }

    // One of the fixed texts older versions stored ("Command + /"), compared
    // exactly; any other text gives `fallback`.
    static KeyboardShortcut fromLegacy(QStringView text, const KeyboardShortcut &fallback);

    // Records a key press; refused (with the recorder's hint as the message)
    // unless Command, Option or Control is held or the key is F1-F19.
    static Result<KeyboardShortcut> fromKeyPress(const KeyPress &press);

    // The menu key equivalent, derived from the label.
    KeyEquivalent keyEquivalent() const;

    // What a Linux user sees for a stored label: "⌥⌘/" is "Ctrl+Alt+/".
    static QString linuxLabel(QStringView label);
    QString linuxLabel() const { return linuxLabel(label); }
};
