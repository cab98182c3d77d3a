/*
 * Converts a key combination between its forms. A recorded key press becomes a key code, a Carbon
 * mask and a glyph label; the label is later split again to give the menu key and the Linux text.
 * The label is therefore data as well as display, and the key names written while recording must
 * be spelled as in the tables that read them back. Conflicts are decided by code and mask, the
 * label only telling enabled from disabled.
 */
#include "core/shortcuts/keyboardshortcut.h"

#include <QStringList>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

struct NamedKey {
    quint32 keyCode;
    QStringView name;
};

// The codes follow no order, so lookups scan the table. F20 has no entry, which is why
// fromKeyPress refuses it without a modifier although isFunctionKey accepts it.
constexpr std::array<NamedKey, 19> functionKeys{{
    {122, u"F1"},  {120, u"F2"},  {99, u"F3"},   {118, u"F4"},  {96, u"F5"},
    {97, u"F6"},   {98, u"F7"},   {100, u"F8"},  {101, u"F9"},  {109, u"F10"},
    {103, u"F11"}, {111, u"F12"}, {105, u"F13"}, {107, u"F14"}, {113, u"F15"},
    {106, u"F16"}, {64, u"F17"},  {79, u"F18"},  {80, u"F19"},
}};

constexpr std::array<NamedKey, 10> namedKeys{{
    {44, u"/"},
    {49, u"Space"},
    {36, u"↩"},
    {48, u"⇥"},
    {51, u"⌫"},
    {117, u"⌦"},
    {123, u"←"},
    {124, u"→"},
    {126, u"↑"},
    {125, u"↓"},
}};

constexpr QStringView modifierGlyphs = u"⌃⌥⇧⌘";

struct KeyCharacter {
    QStringView name;
    char16_t character;
    QStringView linuxName;
};

// Looked up by the name a label carries, so each name must match its spelling in namedKeys. A key
// without an entry, such as "/", stands for itself in both readers.
constexpr std::array<KeyCharacter, 9> keyCharacters{{
    {u"Space", u' ', u"Space"},
    {u"↩", u'\r', u"Return"},
    {u"⇥", u'\t', u"Tab"},
    {u"⌫", u'\b', u"Backspace"},
    {u"⌦", char16_t(0x7F), u"Del"},
    {u"←", char16_t(0xF702), u"Left"},
    {u"→", char16_t(0xF703), u"Right"},
    {u"↑", char16_t(0xF700), u"Up"},
    {u"↓", char16_t(0xF701), u"Down"},
}};

// Splits a label into its leading modifier glyphs and the key name.
QStringView keyName(QStringView label, QStringView *glyphs = nullptr)
{
    // For "⌥⌘/" the loop stops at 2, giving the glyphs "⌥⌘" and the name "/". Both results are
    // views into the label and must not outlive it.
    qsizetype i = 0;
    while (i < label.size() && modifierGlyphs.contains(label[i]))
        ++i;
    if (glyphs)
        *glyphs = label.first(i);
    return label.sliced(i);
}

// n for "F<n>" with 1 <= n <= 19, else 0.
int functionKeyNumber(QStringView name)
{
    if (!name.startsWith(u'F'))
        return 0;
    // The letter F alone leaves an empty number, which fails to parse and gives 0, so "⌘F" stays a
    // letter shortcut while "⌘F5" gives 5.
    bool ok = false;
    const int n = name.sliced(1).toInt(&ok);
    return ok && n >= 1 && n <= 19 ? n : 0;
}

} // namespace

bool KeyboardShortcut::isFunctionKey(quint32 keyCode)
{
    constexpr quint32 f20 = 90;
    return keyCode == f20 ||
           std::any_of(functionKeys.cbegin(), functionKeys.cend(),
                       [&](const NamedKey &key) { return key.keyCode == keyCode; });
}

bool KeyboardShortcut::isGlobalSafe() const
{
    // The mask is 0x1900. Shift is 0x200, so Shift with a letter gives 0 here and does not count
    // as held.
    constexpr quint32 commanding =
        CarbonModifier::Command | CarbonModifier::Option | CarbonModifier::Control;
    return (modifiers & commanding) != 0 || isFunctionKey(keyCode);
}

bool KeyboardShortcut::conflicts(const KeyboardShortcut &other) const
{
    // Disabled shortcuts all share code 0 and mask 0; without the enabled checks any two of them
    // would conflict.
    return isEnabled() && other.isEnabled() && keyCode == other.keyCode &&
           modifiers == other.modifiers;
}

KeyboardShortcut KeyboardShortcut::fromLegacy(QStringView text, const KeyboardShortcut &fallback)
{
    // The masks are CarbonModifier sums in decimal: 2304 is 0x900, Option and Command; 768 is
    // 0x300, Shift and Command.
    static const std::array<std::pair<QStringView, KeyboardShortcut>, 6> legacy{{
        {u"Command + /", {44, 256, u"⌘/"_s}},
        {u"Option + Command + /", {44, 2304, u"⌥⌘/"_s}},
        {u"Control + Space", {49, 4096, u"⌃Space"_s}},
        {u"Option + Space", {49, 2048, u"⌥Space"_s}},
        {u"Command + Shift + F", {3, 768, u"⇧⌘F"_s}},
        {u"Command + Shift + Space", {49, 768, u"⇧⌘Space"_s}},
    }};
    for (const auto &[legacyText, shortcut] : legacy) {
        if (legacyText == text)
            return shortcut;
    }
    return fallback;
}

Result<KeyboardShortcut> KeyboardShortcut::fromKeyPress(const KeyPress &press)
{
    const quint64 flags = press.modifierFlags;
    quint32 mask = 0;
    // Only these four flags are carried over. Any other bit in the event is dropped, so it cannot
    // make two presses of the same combination differ.
    if (flags & EventModifierFlag::Command)
        mask |= CarbonModifier::Command;
    if (flags & EventModifierFlag::Option)
        mask |= CarbonModifier::Option;
    if (flags & EventModifierFlag::Control)
        mask |= CarbonModifier::Control;
    if (flags & EventModifierFlag::Shift)
        mask |= CarbonModifier::Shift;

    QString name;
    // Function keys are looked up before the modifier check, because a name found here is what
    // lets a bare F5 through.
    for (const NamedKey &key : functionKeys) {
        if (key.keyCode == press.keyCode)
            name = key.name.toString();
    }
    const bool isFunctionKey = !name.isEmpty();
    const quint32 commanding =
        CarbonModifier::Command | CarbonModifier::Option | CarbonModifier::Control;
    if (!(mask & commanding) && !isFunctionKey)
        return Result<KeyboardShortcut>::failure(u"Use Ctrl, Alt, Super, or an F-key"_s);

    if (name.isEmpty()) {
        for (const NamedKey &key : namedKeys) {
            if (key.keyCode == press.keyCode)
                name = key.name.toString();
        }
    }
    // Typed characters serve only keys that no table names, and the key code is the last resort,
    // as in "Key 200". The name is thus never empty, and a recorded shortcut always counts as
    // enabled.
    if (name.isEmpty())
        name = press.charactersIgnoringModifiers.toUpper();
    if (name.isEmpty())
        name = u"Key "_s + QString::number(press.keyCode);

    // The glyph order is fixed, whatever order the keys went down in. operator== compares labels
    // too, so the same combination has to yield the same text.
    QString label;
    if (mask & CarbonModifier::Control)
        label += u'⌃';
    if (mask & CarbonModifier::Option)
        label += u'⌥';
    if (mask & CarbonModifier::Shift)
        label += u'⇧';
    if (mask & CarbonModifier::Command)
        label += u'⌘';
    label += name;
    return KeyboardShortcut{press.keyCode, mask, label};
}

KeyEquivalent KeyboardShortcut::keyEquivalent() const
{
    KeyEquivalent result;
    if (label.isEmpty())
        return result;
    const QStringView name = keyName(label);
    if (const int n = functionKeyNumber(name)) {
        // F1 becomes 0xF704 and F19 becomes 0xF716, continuing right after the arrow characters in
        // keyCharacters.
        result.key = QChar(char16_t(0xF703 + n));
    } else {
        for (const KeyCharacter &key : keyCharacters) {
            if (key.name == name)
                result.key = QChar(key.character);
        }
        // Lower case because Shift is carried in the flags, not in the letter: "⇧⌘F" gives "f"
        // with Shift and Command set.
        if (result.key.isEmpty())
            result.key = name.toString().toLower();
    }
    // The flags come from the stored mask, not from the label's glyphs; linuxLabel does the
    // reverse and sees only the label.
    if (modifiers & CarbonModifier::Command)
        result.modifierFlags |= EventModifierFlag::Command;
    if (modifiers & CarbonModifier::Option)
        result.modifierFlags |= EventModifierFlag::Option;
    if (modifiers & CarbonModifier::Control)
        result.modifierFlags |= EventModifierFlag::Control;
    if (modifiers & CarbonModifier::Shift)
        result.modifierFlags |= EventModifierFlag::Shift;
    return result;
}

QString KeyboardShortcut::linuxLabel(QStringView label)
{
    if (label.isEmpty())
        return QString();
    QStringView glyphs;
    const QStringView name = keyName(label, &glyphs);
    // Command is Ctrl and Control is Super on Linux; the order is the one Qt
    // writes in menus ("Meta+Ctrl+Alt+Shift", where the program calls Meta Super).
    QStringList parts;
    // "⌃⌥⌘V" comes out as "Super+Ctrl+Alt+V".
    if (glyphs.contains(u'⌃'))
        parts << u"Super"_s;
    if (glyphs.contains(u'⌘'))
        parts << u"Ctrl"_s;
    if (glyphs.contains(u'⌥'))
        parts << u"Alt"_s;
    if (glyphs.contains(u'⇧'))
        parts << u"Shift"_s;
    QString key = name.toString();
    for (const KeyCharacter &entry : keyCharacters) {
        if (entry.name == name)
            key = entry.linuxName.toString();
    }
    parts << key;
    return parts.join(u'+');
}
