/*
 * Translates macOS virtual key codes and Carbon modifiers to X11 and Qt terms, and Qt keys back to
 * macOS codes. The X11 keysym is the link between the two sides: fromQtKey() goes from Qt key to
 * keysym to code, and qtCombination() from code to keysym to Qt key. Both directions read the same
 * constant tables, so a key missing from keysyms cannot be translated either way. Characters
 * follow the US layout, and a key without a match gives nullopt or an empty string.
 */
#include "platform/linux/macoskeymap.h"

#include "core/shortcuts/keyboardshortcut.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <utility>

namespace {

// macOS virtual key code -> keysym.
constexpr std::pair<quint32, quint32> keysyms[] = {
    // Letters
    {0x00, XK_a},
    {0x0B, XK_b},
    {0x08, XK_c},
    {0x02, XK_d},
    {0x0E, XK_e},
    {0x03, XK_f},
    {0x05, XK_g},
    {0x04, XK_h},
    {0x22, XK_i},
    {0x26, XK_j},
    {0x28, XK_k},
    {0x25, XK_l},
    {0x2E, XK_m},
    {0x2D, XK_n},
    {0x1F, XK_o},
    {0x23, XK_p},
    {0x0C, XK_q},
    {0x0F, XK_r},
    {0x01, XK_s},
    {0x11, XK_t},
    {0x20, XK_u},
    {0x09, XK_v},
    {0x0D, XK_w},
    {0x07, XK_x},
    {0x10, XK_y},
    {0x06, XK_z},
    // Digits
    {0x1D, XK_0},
    {0x12, XK_1},
    {0x13, XK_2},
    {0x14, XK_3},
    {0x15, XK_4},
    {0x17, XK_5},
    {0x16, XK_6},
    {0x1A, XK_7},
    {0x1C, XK_8},
    {0x19, XK_9},
    // Punctuation by US position
    {0x18, XK_equal},
    {0x1B, XK_minus},
    {0x1E, XK_bracketright},
    {0x21, XK_bracketleft},
    {0x27, XK_apostrophe},
    {0x29, XK_semicolon},
    {0x2A, XK_backslash},
    {0x2B, XK_comma},
    {0x2C, XK_slash},
    {0x2F, XK_period},
    {0x32, XK_grave},
    {0x0A, XK_section},
    // Named keys
    {0x24, XK_Return},
    {0x30, XK_Tab},
    {0x31, XK_space},
    {0x33, XK_BackSpace},
    {0x35, XK_Escape},
    {0x75, XK_Delete},
    {0x72, XK_Insert},
    {0x73, XK_Home},
    {0x77, XK_End},
    {0x74, XK_Page_Up},
    {0x79, XK_Page_Down},
    {0x7B, XK_Left},
    {0x7C, XK_Right},
    {0x7D, XK_Down},
    {0x7E, XK_Up},
    // Function keys
    {0x7A, XK_F1},
    {0x78, XK_F2},
    {0x63, XK_F3},
    {0x76, XK_F4},
    {0x60, XK_F5},
    {0x61, XK_F6},
    {0x62, XK_F7},
    {0x64, XK_F8},
    {0x65, XK_F9},
    {0x6D, XK_F10},
    {0x67, XK_F11},
    {0x6F, XK_F12},
    {0x69, XK_F13},
    {0x6B, XK_F14},
    {0x71, XK_F15},
    {0x6A, XK_F16},
    {0x40, XK_F17},
    {0x4F, XK_F18},
    {0x50, XK_F19},
    // Keypad
    {0x52, XK_KP_0},
    {0x53, XK_KP_1},
    {0x54, XK_KP_2},
    {0x55, XK_KP_3},
    {0x56, XK_KP_4},
    {0x57, XK_KP_5},
    {0x58, XK_KP_6},
    {0x59, XK_KP_7},
    {0x5B, XK_KP_8},
    {0x5C, XK_KP_9},
    {0x41, XK_KP_Decimal},
    {0x43, XK_KP_Multiply},
    {0x45, XK_KP_Add},
    {0x4B, XK_KP_Divide},
    {0x4C, XK_KP_Enter},
    {0x4E, XK_KP_Subtract},
    {0x51, XK_KP_Equal},
    {0x47, XK_Clear},
    {0x5A, XK_F20},
    {0x6E, XK_Menu},
};

// Qt keys of the keys that type nothing -> keysym.
constexpr std::pair<int, quint32> namedQtKeys[] = {
    {Qt::Key_Return, XK_Return},
    {Qt::Key_Enter, XK_Return},
    {Qt::Key_Tab, XK_Tab},
    {Qt::Key_Backtab, XK_Tab},
    {Qt::Key_Space, XK_space},
    {Qt::Key_Backspace, XK_BackSpace},
    {Qt::Key_Escape, XK_Escape},
    {Qt::Key_Delete, XK_Delete},
    {Qt::Key_Insert, XK_Insert},
    {Qt::Key_Home, XK_Home},
    {Qt::Key_End, XK_End},
    {Qt::Key_PageUp, XK_Page_Up},
    {Qt::Key_PageDown, XK_Page_Down},
    {Qt::Key_Left, XK_Left},
    {Qt::Key_Right, XK_Right},
    {Qt::Key_Down, XK_Down},
    {Qt::Key_Up, XK_Up},
    {Qt::Key_Clear, XK_Clear},
    {Qt::Key_Menu, XK_Menu},
};

// Shifted characters of the US layout -> the character of their key.
constexpr std::pair<char, char> unshifted[] = {
    {'!', '1'},  {'@', '2'}, {'#', '3'},  {'$', '4'}, {'%', '5'}, {'^', '6'}, {'&', '7'},
    {'*', '8'},  {'(', '9'}, {')', '0'},  {'_', '-'}, {'+', '='}, {'{', '['}, {'}', ']'},
    {'|', '\\'}, {':', ';'}, {'"', '\''}, {'<', ','}, {'>', '.'}, {'?', '/'}, {'~', '`'},
};

// Keypad characters -> keysym.
constexpr std::pair<char, quint32> keypadKeys[] = {
    {'0', XK_KP_0},   {'1', XK_KP_1},      {'2', XK_KP_2},        {'3', XK_KP_3},
    {'4', XK_KP_4},   {'5', XK_KP_5},      {'6', XK_KP_6},        {'7', XK_KP_7},
    {'8', XK_KP_8},   {'9', XK_KP_9},      {'.', XK_KP_Decimal},  {'*', XK_KP_Multiply},
    {'+', XK_KP_Add}, {'/', XK_KP_Divide}, {'-', XK_KP_Subtract}, {'=', XK_KP_Equal},
};

// Searches the table backwards, from keysym to code. Code 0 is the letter A, so "not found" has to
// be nullopt rather than 0.
std::optional<quint32> macKeyCode(quint32 keysym)
{
    for (const auto &[code, sym] : keysyms) {
        if (sym == keysym)
            return code;
    }
    return std::nullopt;
}

// The keysym and the character of a Qt key, before the keypad is considered.
std::optional<std::pair<quint32, QString>> qtKeySym(int qtKey, bool keypad)
{
    // Both Qt and X11 number the function keys consecutively, so the distance from F1 carries
    // over: Key_F3 is 2 past Key_F1 and gives XK_F1 + 2 = XK_F3.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20)
        return std::pair{quint32(XK_F1 + (qtKey - Qt::Key_F1)), QString()};
    // Must come before namedQtKeys, where Key_Enter stands for the main Return key.
    if (keypad && qtKey == Qt::Key_Enter)
        return std::pair{quint32(XK_KP_Enter), QString()};
    for (const auto &[key, sym] : namedQtKeys) {
        if (key == qtKey)
            return std::pair{sym, sym == XK_space ? QStringLiteral(" ") : QString()};
    }
    // Qt's key values in this range equal Latin-1 characters. The gap from 0x7f to 0xa0 holds
    // control characters and the no-break space, which are no keys here.
    if (qtKey < 0x21 || qtKey > 0xff || (qtKey > 0x7e && qtKey < 0xa1))
        return std::nullopt;
    char character = static_cast<char>(qtKey);
    // A keypad character without an entry, such as a comma, falls through and is treated as the
    // main keyboard's key.
    if (keypad) {
        for (const auto &[typed, sym] : keypadKeys) {
            if (typed == character)
                return std::pair{sym, QString(QLatin1Char(character))};
        }
    }
    // Leads a shifted character to the key that types it: '?' becomes '/'. No result is itself a
    // shifted character in the table, so going on with the loop cannot change it twice.
    for (const auto &[shifted, plain] : unshifted) {
        if (shifted == character)
            character = plain;
    }
    // Qt names letters by their capitals, while keysyms lists the small ones: Key_A (0x41) becomes
    // 'a' (0x61).
    if (character >= 'A' && character <= 'Z')
        character = static_cast<char>(character - 'A' + 'a');
    // Latin-1 keysyms are the characters themselves.
    return std::pair{quint32(static_cast<unsigned char>(character)),
                     QString(QLatin1Char(character))};
}

} // namespace

namespace MacOSKeyMap {

// Gives the macOS code together with the key's unshifted character, which is empty for keys that
// type nothing. Key_Question becomes '/', then XK_slash, then code 0x2C with "/". A Latin-1 letter
// such as 'é' gets a keysym but has no code in the table, so the result is nullopt.
std::optional<MacKey> fromQtKey(int qtKey, bool keypad)
{
    const auto sym = qtKeySym(qtKey, keypad);
    if (!sym)
        return std::nullopt;
    const std::optional<quint32> code = macKeyCode(sym->first);
    if (!code)
        return std::nullopt;
    return MacKey{*code, sym->second};
}

std::optional<quint32> keysym(quint32 macKeyCode)
{
    for (const auto &[code, sym] : keysyms) {
        if (code == macKeyCode)
            return sym;
    }
    return std::nullopt;
}

// Builds Qt's single integer of key and modifier bits. Command becomes Control and Control becomes
// Meta, as in x11Modifiers(). For 0x2C with Command and Shift the key is '/', Shift turns it into
// '?', and the result is ControlModifier | ShiftModifier | 0x3F.
std::optional<int> qtCombination(quint32 macKeyCode, quint32 carbonModifiers)
{
    const std::optional<quint32> sym = keysym(macKeyCode);
    if (!sym)
        return std::nullopt;
    const bool shift = carbonModifiers & CarbonModifier::Shift;
    int modifiers = 0;
    if (carbonModifiers & CarbonModifier::Command)
        modifiers |= Qt::ControlModifier;
    if (carbonModifiers & CarbonModifier::Option)
        modifiers |= Qt::AltModifier;
    if (carbonModifiers & CarbonModifier::Control)
        modifiers |= Qt::MetaModifier;
    if (shift)
        modifiers |= Qt::ShiftModifier;

    if (*sym >= XK_F1 && *sym <= XK_F20)
        return modifiers | (Qt::Key_F1 + int(*sym - XK_F1));
    // Keypad Enter is not in keypadKeys, and its keysym lies above 0xff, so without this case it
    // would be rejected below.
    if (*sym == XK_KP_Enter)
        return modifiers | Qt::KeypadModifier | Qt::Key_Enter;
    for (const auto &[typed, keypadSym] : keypadKeys) {
        if (keypadSym == *sym)
            return modifiers | Qt::KeypadModifier | int(static_cast<unsigned char>(typed));
    }
    // The first match wins, so the order of namedQtKeys matters: XK_Return gives Key_Return, not
    // Key_Enter, and XK_Tab gives Key_Tab, not Key_Backtab, even with Shift. Space must be found
    // here, as 0x20 is below the range accepted next.
    for (const auto &[key, namedSym] : namedQtKeys) {
        if (namedSym == *sym)
            return modifiers | key;
    }
    if (*sym < 0x21 || *sym > 0xff)
        return std::nullopt;
    char character = static_cast<char>(*sym);
    // Qt expects the character that Shift produces, so Shift with '1' is reported as '!'.
    // ShiftModifier stays set as well.
    if (shift) {
        for (const auto &[shifted, plain] : unshifted) {
            if (plain == character)
                character = shifted;
        }
    }
    // Letters are capitals in Qt's key values with or without Shift; only the modifier bit tells
    // the two apart.
    if (character >= 'a' && character <= 'z')
        character = static_cast<char>(character - 'a' + 'A');
    return modifiers | int(static_cast<unsigned char>(character));
}

QString keysymName(quint32 macKeyCode)
{
    // XKeysymToString() returns a static string that must not be freed, or null for an undefined
    // keysym. Code 0x2C gives "slash".
    const std::optional<quint32> sym = keysym(macKeyCode);
    const char *name = sym ? XKeysymToString(*sym) : nullptr;
    return name ? QString::fromLatin1(name) : QString();
}

// The bit positions are those of the X protocol's modifier mask. Command with Shift gives 4 | 1 =
// 5. Lock states such as Caps Lock (bit 1) are not part of the result.
quint16 x11Modifiers(quint32 carbonModifiers)
{
    constexpr quint16 shiftMask = 1 << 0;
    constexpr quint16 controlMask = 1 << 2;
    constexpr quint16 mod1Mask = 1 << 3;
    constexpr quint16 mod4Mask = 1 << 6;
    quint16 mask = 0;
    if (carbonModifiers & CarbonModifier::Command)
        mask |= controlMask;
    if (carbonModifiers & CarbonModifier::Option)
        mask |= mod1Mask;
    if (carbonModifiers & CarbonModifier::Control)
        mask |= mod4Mask;
    if (carbonModifiers & CarbonModifier::Shift)
        mask |= shiftMask;
    return mask;
}

} // namespace MacOSKeyMap
