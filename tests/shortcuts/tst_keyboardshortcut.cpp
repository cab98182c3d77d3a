/*
 * Pins down KeyboardShortcut, a value made of a key code, a modifier mask and a label written in
 * glyphs. The tables cover its rules, namely when it is enabled, conflicts with another or may be
 * global, and its conversions from old text forms and key presses, to key equivalents and Linux
 * wording, and to JSON and back. The label carries much of the meaning: an empty one disables the
 * shortcut whatever its keys are. In the mask 256 stands for ⌘, 512 for ⇧, 2048 for ⌥ and 4096 for
 * ⌃, and combinations are their sums.
 */
#include "core/json/jsoncodec.h"
#include "core/shortcuts/keyboardshortcut.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace Flag = EventModifierFlag;

class TestKeyboardShortcut : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isEnabledFollowsTheLabel();
    void conflicts_data();
    void conflicts();
    void isGlobalSafe_data();
    void isGlobalSafe();
    void namedRecords();
    void fromLegacy_data();
    void fromLegacy();
    void fromKeyPress_data();
    void fromKeyPress();
    void keyEquivalent_data();
    void keyEquivalent();
    void linuxLabel_data();
    void linuxLabel();
    void json();
};

// Key code 0 with no modifiers is a real key, the letter A, so zero values cannot serve as the
// mark of a disabled shortcut. Only the empty label does.
void TestKeyboardShortcut::isEnabledFollowsTheLabel()
{
    QVERIFY((KeyboardShortcut{0, 0, u"A"_s}.isEnabled()));
    QVERIFY(!(KeyboardShortcut{44, 256, QString()}.isEnabled()));
    QVERIFY(!KeyboardShortcut::disabled().isEnabled());
}

// Two shortcuts conflict when both are enabled and agree in key code and modifiers. Labels are not
// compared, and a disabled shortcut conflicts with nothing, not even with another disabled one.
void TestKeyboardShortcut::conflicts_data()
{
    QTest::addColumn<KeyboardShortcut>("a");
    QTest::addColumn<KeyboardShortcut>("b");
    QTest::addColumn<bool>("conflict");

    QTest::newRow("same keys, different labels")
        << KeyboardShortcut{44, 256, u"⌘/"_s} << KeyboardShortcut{44, 256, u"Command slash"_s}
        << true;
    QTest::newRow("different modifiers")
        << KeyboardShortcut::showDefault() << KeyboardShortcut::addDefault() << false;
    QTest::newRow("different key codes")
        << KeyboardShortcut{44, 256, u"⌘/"_s} << KeyboardShortcut{45, 256, u"⌘N"_s} << false;
    QTest::newRow("disabled against disabled")
        << KeyboardShortcut::disabled() << KeyboardShortcut::disabled() << false;
    QTest::newRow("disabled with the same keys")
        << KeyboardShortcut{44, 256, QString()} << KeyboardShortcut::showDefault() << false;
}

void TestKeyboardShortcut::conflicts()
{
    QFETCH(KeyboardShortcut, a);
    QFETCH(KeyboardShortcut, b);
    QFETCH(bool, conflict);
    QCOMPARE(a.conflicts(b), conflict);
    // The relation has to hold in both directions, whichever shortcut is asked.
    QCOMPARE(b.conflicts(a), conflict);
}

// A global shortcut takes its keys away from every program, so it needs Ctrl, Alt or Super unless
// it is a function key. Shift alone does not qualify.
void TestKeyboardShortcut::isGlobalSafe_data()
{
    QTest::addColumn<KeyboardShortcut>("shortcut");
    QTest::addColumn<bool>("safe");

    QTest::newRow("bare Return") << KeyboardShortcut{36, 0, u"↩"_s} << false;
    QTest::newRow("bare Space") << KeyboardShortcut{49, 0, u"Space"_s} << false;
    QTest::newRow("bare letter") << KeyboardShortcut{0, 0, u"A"_s} << false;
    QTest::newRow("Shift alone is typing") << KeyboardShortcut{0, 0x200, u"⇧A"_s} << false;
    // A nonzero mask is not enough: the known bits have to be tested one by one.
    QTest::newRow("a mask of unknown bits only") << KeyboardShortcut{0, 0x4000, u"A"_s} << false;
    QTest::newRow("Ctrl") << KeyboardShortcut{36, 0x100, u"⌘↩"_s} << true;
    QTest::newRow("Alt") << KeyboardShortcut{0, 0x800, u"⌥A"_s} << true;
    // 0x1200 is 0x1000 for Super plus 0x200 for Shift; the Super bit is what makes it acceptable.
    QTest::newRow("Super with Shift") << KeyboardShortcut{0, 0x1200, u"⌃⇧A"_s} << true;
    // The key codes of function keys follow no order, with F1 at 122, F19 at 80 and F20 at 90, so
    // a simple range check on them would not work.
    QTest::newRow("bare F1") << KeyboardShortcut{122, 0, u"F1"_s} << true;
    QTest::newRow("bare F19") << KeyboardShortcut{80, 0, u"F19"_s} << true;
    QTest::newRow("bare F20") << KeyboardShortcut{90, 0, u"F20"_s} << true;
    QTest::newRow("Shift with F6") << KeyboardShortcut{97, 0x200, u"⇧F6"_s} << true;
}

void TestKeyboardShortcut::isGlobalSafe()
{
    QFETCH(KeyboardShortcut, shortcut);
    QFETCH(bool, safe);
    QCOMPARE(shortcut.isGlobalSafe(), safe);
}

// Fixes the built-in shortcuts to the number. For example, 6400 in the paste shortcut is 4096 +
// 2048 + 256, that is ⌃⌥⌘, and 2304 is 2048 + 256, that is ⌥⌘.
void TestKeyboardShortcut::namedRecords()
{
    QCOMPARE(KeyboardShortcut::showDefault(), (KeyboardShortcut{44, 256, u"⌘/"_s}));
    QCOMPARE(KeyboardShortcut::addDefault(), (KeyboardShortcut{44, 2304, u"⌥⌘/"_s}));
    QCOMPARE(KeyboardShortcut::pasteDefault(), (KeyboardShortcut{9, 6400, u"⌃⌥⌘V"_s}));
    QCOMPARE(KeyboardShortcut::favoriteDefault(), (KeyboardShortcut{2, 2304, u"⌥⌘D"_s}));
    QCOMPARE(KeyboardShortcut::help(), (KeyboardShortcut{44, 768, u"⇧⌘/"_s}));
    QCOMPARE(KeyboardShortcut::disabled(), (KeyboardShortcut{0, 0, QString()}));
}

// Old settings text must match exactly, including case and spaces; anything else yields the
// caller's fallback rather than an error or a disabled shortcut.
void TestKeyboardShortcut::fromLegacy_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<KeyboardShortcut>("expected");

    // Its values match none of the real results, so a row cannot pass by accident. It must stay
    // equal to the fallback that fromLegacy() below hands over.
    const KeyboardShortcut fallback{1, 2, u"fallback"_s};
    QTest::newRow("Command + /") << u"Command + /"_s << KeyboardShortcut{44, 256, u"⌘/"_s};
    QTest::newRow("Option + Command + /")
        << u"Option + Command + /"_s << KeyboardShortcut{44, 2304, u"⌥⌘/"_s};
    QTest::newRow("Control + Space")
        << u"Control + Space"_s << KeyboardShortcut{49, 4096, u"⌃Space"_s};
    QTest::newRow("Option + Space")
        << u"Option + Space"_s << KeyboardShortcut{49, 2048, u"⌥Space"_s};
    // The label does not follow the word order of the text: Shift comes last in the words but
    // first in the glyphs.
    QTest::newRow("Command + Shift + F")
        << u"Command + Shift + F"_s << KeyboardShortcut{3, 768, u"⇧⌘F"_s};
    QTest::newRow("Command + Shift + Space")
        << u"Command + Shift + Space"_s << KeyboardShortcut{49, 768, u"⇧⌘Space"_s};
    QTest::newRow("lower case gives the fallback") << u"command + /"_s << fallback;
    QTest::newRow("empty text gives the fallback") << QString() << fallback;
    QTest::newRow("trailing space gives the fallback") << u"Command + / "_s << fallback;
}

void TestKeyboardShortcut::fromLegacy()
{
    QFETCH(QString, text);
    QFETCH(KeyboardShortcut, expected);
    QCOMPARE(KeyboardShortcut::fromLegacy(text, KeyboardShortcut{1, 2, u"fallback"_s}), expected);
}

// Turns a key press into a shortcut, with the event flags translated into the mask and the label
// built from glyphs and key name. Presses without ⌘, ⌥ or ⌃ are refused unless a function key is
// pressed.
void TestKeyboardShortcut::fromKeyPress_data()
{
    QTest::addColumn<KeyPress>("press");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<KeyboardShortcut>("expected");

    // Only fills the column, since rows that are refused compare the error text instead.
    const KeyboardShortcut refused;
    QTest::newRow("F5 without modifiers")
        << KeyPress{96, 0, u"\uF708"_s} << true << KeyboardShortcut{96, 0, u"F5"_s};
    // No characters come with this press, so the name F19 has to be derived from key code 80.
    QTest::newRow("F19 with Shift")
        << KeyPress{80, Flag::Shift, QString()} << true << KeyboardShortcut{80, 512, u"⇧F19"_s};
    QTest::newRow("A alone is refused") << KeyPress{0, 0, u"a"_s} << false << refused;
    QTest::newRow("Shift+A is refused") << KeyPress{0, Flag::Shift, u"a"_s} << false << refused;
    // 6912 is 4096 + 2048 + 512 + 256. The flags are combined in another order than the glyphs
    // appear in, which shows that the label order is fixed.
    QTest::newRow("all four modifiers, glyphs in fixed order")
        << KeyPress{40, Flag::Command | Flag::Shift | Flag::Option | Flag::Control, u"k"_s} << true
        << KeyboardShortcut{40, 6912, u"⌃⌥⇧⌘K"_s};
    QTest::newRow("Option+Command+/") << KeyPress{44, Flag::Option | Flag::Command, u"/"_s} << true
                                      << KeyboardShortcut{44, 2304, u"⌥⌘/"_s};
    QTest::newRow("Command+Space")
        << KeyPress{49, Flag::Command, u" "_s} << true << KeyboardShortcut{49, 256, u"⌘Space"_s};
    QTest::newRow("Command+Return")
        << KeyPress{36, Flag::Command, u"\r"_s} << true << KeyboardShortcut{36, 256, u"⌘↩"_s};
    QTest::newRow("Control+Left arrow") << KeyPress{123, Flag::Control, u"\uF702"_s} << true
                                        << KeyboardShortcut{123, 4096, u"⌃←"_s};
    // One character may become two, so the label cannot be assumed to end in a single letter.
    QTest::newRow("characters are upper-cased as Unicode")
        << KeyPress{41, Flag::Option, u"ß"_s} << true << KeyboardShortcut{41, 2048, u"⌥SS"_s};
    QTest::newRow("no characters gives the key code")
        << KeyPress{10, Flag::Command, QString()} << true
        << KeyboardShortcut{10, 256, u"⌘Key 10"_s};
    // The extra bits must neither end up in the mask, which stays at 256, nor alter the label.
    QTest::newRow("other flags are ignored")
        << KeyPress{3, Flag::Command | 0x10000 | 0x800000, u"f"_s} << true
        << KeyboardShortcut{3, 256, u"⌘F"_s};
}

void TestKeyboardShortcut::fromKeyPress()
{
    QFETCH(KeyPress, press);
    QFETCH(bool, accepted);
    QFETCH(KeyboardShortcut, expected);
    const auto result = KeyboardShortcut::fromKeyPress(press);
    QCOMPARE(result.ok(), accepted);
    // The result holds either a shortcut or an error, so it may be dereferenced only when the
    // press was accepted.
    if (accepted)
        QCOMPARE(*result, expected);
    else
        QCOMPARE(result.error(), u"Use Ctrl, Alt, Super, or an F-key"_s);
}

// The key is taken from the label: letters become lower case, and named keys become the character
// that stands for them. Function keys count up from U+F704 for F1, so F12 is 0xF704 + 11 = 0xF70F.
void TestKeyboardShortcut::keyEquivalent_data()
{
    QTest::addColumn<KeyboardShortcut>("shortcut");
    QTest::addColumn<QString>("key");
    QTest::addColumn<quint64>("flags");

    QTest::newRow("⌥⌘/") << KeyboardShortcut::addDefault() << u"/"_s
                         << (Flag::Option | Flag::Command);
    QTest::newRow("⌃⌥⌘V") << KeyboardShortcut::pasteDefault() << u"v"_s
                          << (Flag::Control | Flag::Option | Flag::Command);
    QTest::newRow("F12 alone") << KeyboardShortcut{111, 0, u"F12"_s} << QString(QChar(0xF70F))
                               << quint64(0);
    QTest::newRow("F1 is the first function character")
        << KeyboardShortcut{122, 0, u"F1"_s} << QString(QChar(0xF704)) << quint64(0);
    // F20 gets no function character; its name is lower-cased like any other text.
    QTest::newRow("⌘F20 is outside the function keys")
        << KeyboardShortcut{90, 256, u"⌘F20"_s} << u"f20"_s << Flag::Command;
    QTest::newRow("⌘Space") << KeyboardShortcut{49, 256, u"⌘Space"_s} << u" "_s << Flag::Command;
    QTest::newRow("⇧⌘↩") << KeyboardShortcut{36, 768, u"⇧⌘↩"_s} << u"\r"_s
                         << (Flag::Shift | Flag::Command);
    QTest::newRow("⌘⌦") << KeyboardShortcut{117, 256, u"⌘⌦"_s} << u"\x7f"_s << Flag::Command;
    QTest::newRow("⌃↓") << KeyboardShortcut{125, 4096, u"⌃↓"_s} << QString(QChar(0xF701))
                        << Flag::Control;
    // Key code 0 is the letter A, yet the result is k because the label says K.
    QTest::newRow("the label decides, not the key code")
        << KeyboardShortcut{0, 256, u"⌘K"_s} << u"k"_s << Flag::Command;
    // Without a label the flags are empty too, although the mask still holds 256.
    QTest::newRow("empty label") << KeyboardShortcut{44, 256, QString()} << QString() << quint64(0);
}

void TestKeyboardShortcut::keyEquivalent()
{
    QFETCH(KeyboardShortcut, shortcut);
    QFETCH(QString, key);
    QFETCH(quint64, flags);
    QCOMPARE(shortcut.keyEquivalent(), (KeyEquivalent{key, flags}));
}

// ⌘ is shown as Ctrl, while ⌃ becomes Super and not Ctrl. The order changes as well: ⌥⌘/ has Alt
// first, but the text is Ctrl+Alt+/. Glyphs such as ↩ and ← are replaced by words.
void TestKeyboardShortcut::linuxLabel_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("linuxText");

    QTest::newRow("⌥⌘/") << u"⌥⌘/"_s << u"Ctrl+Alt+/"_s;
    QTest::newRow("⌘/") << u"⌘/"_s << u"Ctrl+/"_s;
    QTest::newRow("⌃⌥⌘V") << u"⌃⌥⌘V"_s << u"Super+Ctrl+Alt+V"_s;
    QTest::newRow("⇧⌘/") << u"⇧⌘/"_s << u"Ctrl+Shift+/"_s;
    QTest::newRow("⌃Space") << u"⌃Space"_s << u"Super+Space"_s;
    QTest::newRow("⌘↩") << u"⌘↩"_s << u"Ctrl+Return"_s;
    QTest::newRow("⌥←") << u"⌥←"_s << u"Alt+Left"_s;
    QTest::newRow("F5") << u"F5"_s << u"F5"_s;
    QTest::newRow("no shortcut") << QString() << QString();
}

void TestKeyboardShortcut::linuxLabel()
{
    QFETCH(QString, label);
    QFETCH(QString, linuxText);
    QCOMPARE(KeyboardShortcut::linuxLabel(label), linuxText);
}

void TestKeyboardShortcut::json()
{
    const KeyboardShortcut shortcut = KeyboardShortcut::pasteDefault();
    const QByteArray bytes = JsonCodec::encode(shortcut);
    // The exact bytes matter here: keys in alphabetical order, no spaces, and the glyphs written
    // as plain UTF-8 instead of escapes.
    QCOMPARE(bytes, "{\"keyCode\":9,\"label\":\"⌃⌥⌘V\",\"modifiers\":6400}"_ba);
    JsonCodec codec;
    QCOMPARE(*codec.decodeKeyboardShortcut(bytes), shortcut);
    // A missing label is an error and is not read as a disabled shortcut.
    QVERIFY(!codec.decodeKeyboardShortcut("{\"keyCode\":9,\"modifiers\":6400}").ok());
    // The modifiers must fit 32 bits: 4294967296 is one more than the largest value and is
    // rejected rather than wrapped to 0.
    QVERIFY(
        !codec.decodeKeyboardShortcut("{\"keyCode\":9,\"modifiers\":4294967296,\"label\":\"x\"}")
             .ok());
    // The largest 32-bit value is still accepted, the keys may come in any order, and an unknown
    // key is ignored.
    QCOMPARE(*codec.decodeKeyboardShortcut(
                 "{\"label\":\"x\",\"modifiers\":4294967295,\"keyCode\":0,\"extra\":1}"),
             (KeyboardShortcut{0, 4294967295u, u"x"_s}));
}

QTEST_GUILESS_MAIN(TestKeyboardShortcut)
#include "tst_keyboardshortcut.moc"
