/*
 * Tests the state behind the icon picker without a window. IconPickerState::from() turns a
 * Vantle's custom icon fields and an accent colour into a starting mode; typed emoji, grid
 * choices, accepted images and downloads then change that state, and applied() returns a Vantle
 * with the result written into its icon fields. The table-driven tests cover the starting mode,
 * the saved fields, the typed emoji and the accepted addresses. The others walk one state through
 * a sequence in which later checks rely on earlier steps.
 */
#include "core/icons/iconpickerstate.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Mode = IconPickerState::Mode;

// Handed to applied() in place of a real renderer. The bytes spell out the emoji, so "🦊" gives
// "png of 🦊" and a test can tell which emoji was asked for.
std::optional<QByteArray> fakeEmojiPNG(const QString &emoji)
{
    return u"png of "_s.append(emoji).toUtf8();
}

} // namespace

class TestIconPickerState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensInTheVantlesMode_data()
    {
        QTest::addColumn<Vantle>("vantle");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("imageName");
        QTest::newRow("no custom icon") << Vantle{.kind = VantleKind::Web} << Mode::Automatic
                                        << IconPickerState::automaticStatus << u"Choose image"_s;
        // Both fields are set, and the emoji decides the mode. The image name follows the stored
        // bytes rather than the mode, so it still reads "Custom image".
        QTest::newRow("an emoji with its picture is emoji, not image")
            << Vantle{.kind = VantleKind::Web, .customIconData = "png"_ba, .customEmoji = u"🦊"_s}
            << Mode::Emoji << QString() << u"Custom image"_s;
        // The emoji text alone is not enough: without picture bytes the state opens as if nothing
        // had been customised.
        QTest::newRow("an emoji without its picture is automatic")
            << Vantle{.kind = VantleKind::Web, .customEmoji = u"🦊"_s} << Mode::Automatic
            << IconPickerState::automaticStatus << u"Choose image"_s;
        QTest::newRow("a symbol") << Vantle{.kind = VantleKind::Web,
                                            .customSymbolName = u"leaf.fill"_s}
                                  << Mode::Symbol << QString() << u"Choose image"_s;
        QTest::newRow("an image") << Vantle{.kind = VantleKind::Web, .customIconData = "png"_ba}
                                  << Mode::Image << QString() << u"Custom image"_s;
    }
    void opensInTheVantlesMode()
    {
        QFETCH(Vantle, vantle);
        QFETCH(Mode, mode);
        QFETCH(QString, status);
        QFETCH(QString, imageName);
        const IconPickerState state = IconPickerState::from(vantle, u"#6B5BFF"_s);
        QCOMPARE(state.mode(), mode);
        QCOMPARE(state.status, status);
        QCOMPARE(state.imageName, imageName);
        // The wells are off in Automatic only, while the colour needs Symbol: an emoji or image
        // row expects wells on and colour off.
        QCOMPARE(state.wellsEnabled(), mode != Mode::Automatic);
        QCOMPARE(state.colorEnabled(), mode == Mode::Symbol);
    }

    void theColourIsTheSymbolsOrTheAccent()
    {
        QCOMPARE(IconPickerState::from(Vantle{.kind = VantleKind::Web}, u"#6B5BFF"_s).colorHex,
                 u"#6B5BFF"_s);
        // The accent is a fallback. A colour stored with the symbol wins over it, so #00FF00 comes
        // out although #6B5BFF went in.
        QCOMPARE(IconPickerState::from(Vantle{.kind = VantleKind::Web,
                                              .customSymbolName = u"globe"_s,
                                              .customSymbolColor = u"#00FF00"_s},
                                       u"#6B5BFF"_s)
                     .colorHex,
                 u"#00FF00"_s);
        // A Vantle without a symbol of its own still gets one preselected, ready for a switch to
        // Symbol mode.
        QCOMPARE(IconPickerState::from(Vantle{.kind = VantleKind::Web}, u"#6B5BFF"_s).symbol,
                 u"star.fill"_s);
    }

    // What Save writes into the four fields, by the mode it is in.
    void saveWritesTheFourFields_data()
    {
        QTest::addColumn<Mode>("mode");
        // An empty optional means the field must end up unset, which is not the same as holding
        // empty bytes or an empty string.
        QTest::addColumn<std::optional<QByteArray>>("data");
        QTest::addColumn<std::optional<QString>>("emoji");
        QTest::addColumn<std::optional<QString>>("symbol");
        QTest::addColumn<std::optional<QString>>("colour");
        QTest::newRow("emoji: the emoji and its picture")
            << Mode::Emoji << std::optional("png of 🦊"_ba) << std::optional(u"🦊"_s)
            << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("symbol: its name and colour")
            << Mode::Symbol << std::optional<QByteArray>() << std::optional<QString>()
            << std::optional(u"leaf.fill"_s) << std::optional(u"#123456"_s);
        QTest::newRow("image: the picture alone")
            << Mode::Image << std::optional("picture"_ba) << std::optional<QString>()
            << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("automatic: nothing")
            << Mode::Automatic << std::optional<QByteArray>() << std::optional<QString>()
            << std::optional<QString>() << std::optional<QString>();
    }
    void saveWritesTheFourFields()
    {
        QFETCH(Mode, mode);
        QFETCH(std::optional<QByteArray>, data);
        QFETCH(std::optional<QString>, emoji);
        QFETCH(std::optional<QString>, symbol);
        QFETCH(std::optional<QString>, colour);
        // Every field set before, so that each one is seen to be cleared.
        const Vantle before{.name = u"Kept"_s,
                            .kind = VantleKind::Web,
                            .customIconData = "old"_ba,
                            .customEmoji = u"👻"_s,
                            .customSymbolName = u"globe"_s,
                            .customSymbolColor = u"#FFFFFF"_s};
        IconPickerState state = IconPickerState::from(before, u"#6B5BFF"_s);
        // The Vantle above has an emoji with its picture, so the state opens in Emoji mode. The
        // Automatic row is reached by this flag alone; the other rows need it off, because grid
        // choices are refused while it is on.
        state.automatic = mode == Mode::Automatic;
        // Set in all four modes, so the rows that expect no colour also show that it is written
        // for a symbol only.
        state.colorHex = u"#123456"_s;
        switch (mode) {
        case Mode::Emoji: state.emojiTyped(u"🦊"_s); break;
        case Mode::Symbol: QVERIFY(state.chooseGridItem(u"symbol:leaf.fill"_s)); break;
        case Mode::Image:
            state.enterImageMode();
            state.acceptImage("picture"_ba, u"a.png"_s);
            break;
        case Mode::Automatic: break;
        }
        QCOMPARE(state.mode(), mode);
        const Vantle after = state.applied(before, fakeEmojiPNG);
        QCOMPARE(after.customIconData, data);
        QCOMPARE(after.customEmoji, emoji);
        QCOMPARE(after.customSymbolName, symbol);
        QCOMPARE(after.customSymbolColor, colour);
        // Fields that have nothing to do with the icon must come through unchanged.
        QCOMPARE(after.name, u"Kept"_s);
    }

    void saveWaitsForAnImage()
    {
        IconPickerState state = IconPickerState::from(
            Vantle{.kind = VantleKind::Web, .customSymbolName = u"globe"_s}, {});
        // The symbol from the Vantle can be saved as it is. Entering image mode below takes that
        // away until picture bytes have been accepted.
        QVERIFY(state.saveEnabled());
        state.enterImageMode();
        QVERIFY(!state.saveEnabled());
        state.acceptImage("first"_ba, u"a.png"_s);
        QVERIFY(state.saveEnabled());
        // A running download keeps Save off even with an image ready.
        QVERIFY(state.startDownload(u"https://example.com/b.png"_s));
        QVERIFY(!state.saveEnabled());
        // A failed download changes the status but leaves the image accepted before it, so Save
        // comes back without a new choice.
        state.downloadFailed();
        QVERIFY(state.saveEnabled());
        QCOMPARE(state.status, IconPickerState::loadFailed);
        // No bytes stands for a picture that could not be used: the status says so, and "first"
        // stays instead of being overwritten with nothing.
        state.acceptImage(std::nullopt, u"Custom image"_s);
        QCOMPARE(state.status, IconPickerState::unusableImage);
        QCOMPARE(state.imageData, std::optional("first"_ba));
    }

    void theEmojiFieldKeepsOneCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("several emoji") << u"🦊🐼🦁"_s << u"🦊"_s;
        QTest::newRow("spaces around") << u"  🌈 \n"_s << u"🌈"_s;
        // The heart and its U+FE0F selector are two code units but one character, so the cut must
        // fall after the selector, not after the first unit.
        QTest::newRow("an emoji with its presentation selector") << u"❤️🔥"_s << u"❤️"_s;
        // A flag is two regional indicators, each a surrogate pair: four UTF-16 units are kept and
        // the "x" is dropped.
        QTest::newRow("a flag of two letters") << u"🇫🇷x"_s << u"🇫🇷"_s;
        QTest::newRow("emptied: the last one stays") << u"  "_s << u"😀"_s;
    }
    void theEmojiFieldKeepsOneCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        IconPickerState state = IconPickerState::from(
            Vantle{.kind = VantleKind::Web, .customSymbolName = u"globe"_s}, {});
        // Gives the field an emoji to fall back on: the row that types only spaces expects this
        // one to remain.
        state.emojiTyped(u"😀"_s);
        state.emojiTyped(typed);
        QCOMPARE(state.emoji, std::optional(kept));
    }

    void gridChoices()
    {
        IconPickerState state = IconPickerState::from(Vantle{.kind = VantleKind::Web}, {});
        // A Vantle without a custom icon opens as automatic, and there the grid refuses a choice
        // until the flag is cleared.
        QVERIFY(!state.chooseGridItem(u"symbol:globe"_s));
        state.automatic = false;
        state.status = u"something"_s;
        QVERIFY(state.chooseGridItem(u"emoji:🦊"_s));
        QCOMPARE(state.mode(), Mode::Emoji);
        // A choice also clears a message left by an earlier action.
        QVERIFY(state.status.isEmpty());
        QVERIFY(state.chooseGridItem(u"symbol:globe"_s));
        QCOMPARE(state.mode(), Mode::Symbol);
        // Choosing a symbol drops the emoji chosen just before, so the two are not held together.
        QCOMPARE(state.emoji, std::nullopt);
        QVERIFY(state.chooseGridItem(u"more"_s));
        QVERIFY(state.showsEmojiRow());
        QCOMPARE(state.height(), 408);
        QCOMPARE(IconPickerState::gridEmoji().size(), 48);
        // The comparison is by code units, so this finds the sun with its U+FE0F selector; a bare
        // U+2600 in the list would not be counted.
        QCOMPARE(IconPickerState::gridEmoji().count(u"☀\uFE0F"_s), 1);
    }

    void onlyWebAddressesAreLoaded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("starts");
        // Spaces around the address are tolerated, as pasted text often has them.
        QTest::newRow("https") << u" https://example.com/a.png "_s << true;
        QTest::newRow("upper-case scheme") << u"HTTP://example.com/a.png"_s << true;
        QTest::newRow("a file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("no scheme") << u"example.com/a.png"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void onlyWebAddressesAreLoaded()
    {
        QFETCH(QString, text);
        QFETCH(bool, starts);
        IconPickerState state;
        // The counter moves by one when a download starts and stays put when the text is refused,
        // so a refused address counts as no new download.
        const int before = state.generation;
        QCOMPARE(state.startDownload(text).has_value(), starts);
        QCOMPARE(state.generation, starts ? before + 1 : before);
        QCOMPARE(state.status,
                 starts ? IconPickerState::loadingImage : IconPickerState::notAWebAddress);
    }
};

QTEST_GUILESS_MAIN(TestIconPickerState)
#include "tst_iconpickerstate.moc"
