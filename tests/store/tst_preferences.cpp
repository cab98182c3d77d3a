/*
 * Checks how the preferences object turns stored keys into typed settings and back, using an
 * in-memory store and a count of its change signal. A test typically writes through a setter or
 * plants a value straight into the store, then compares what a getter answers or what the store
 * now holds. Reads are forgiving: texts they don't know become defaults and numbers outside a
 * range are held to its ends, while the stored value stays as it was. The later tests cover the
 * bulk path, where a whole settings record is captured, applied and captured again. Tests that
 * need preferences build their own fixture, so no state passes from one to the next.
 */
#include "core/json/jsoncodec.h"
#include "core/store/preferences.h"
#include "fakes/fakepreferences.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A preferences object over an empty in-memory store, counting notifications.
struct Fixture : FakePreferences {
    // Counts from construction on. Values planted directly through the fake store don't pass
    // through the setters, so tests can prepare stored data without disturbing this number.
    int notifications = 0;
    Fixture()
    {
        // The base class has already built the preferences object when this body runs. The lambda
        // keeps a pointer to this fixture, so a fixture must stay where it was made: a copy or a
        // move would leave the signal counting into the old object.
        QObject::connect(&preferences, &Preferences::changed, [this] { ++notifications; });
    }
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot with the same name plus _data first to
// fill its table. Renaming one of such a pair without the other leaves QFETCH with no rows to
// read.
class TestPreferences : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void deviceIDIsMadeOnce();
    void storedTexts_data();
    void storedTexts();
    void limits_data();
    void limits();
    void shortcutRule_data();
    void shortcutRule();
    void notifications_data();
    void notifications();
    void searchEngines();
    void colorText_data();
    void colorText();
    void groupColors();
    void accentColorArchive();
    void shelfFrameText();
    void launchAtLogin();
    void captureHasEveryField();
    void captureLimitsAndMapsUnknownTexts();
    void applyWritesRawValuesAndNotifiesOnce();
    void applyThenCaptureGivesEveryFieldBack_data();
    void applyThenCaptureGivesEveryFieldBack();
    void applyShortcuts_data();
    void applyShortcuts();
    void enumerations();
};

// Pins the answers given over an empty store. Other tests lean on these values as fallbacks, for
// example the System appearance and the accent color, so a changed default needs changes there
// too. The device identifier is left unread here, which is why the store can still be expected
// empty at the end.
void TestPreferences::defaults()
{
    Fixture f;
    const Preferences &p = f.preferences;
    QVERIFY(p.showDockIcon());
    QVERIFY(p.showMenuBarIcon());
    QCOMPARE(p.appearance(), AppearanceChoice::System);
    QCOMPARE(p.visualStyle(), VisualStyle::DefaultStyle);
    QCOMPARE(p.startupView(), StartupView::All);
    QCOMPARE(p.presentation(), PresentationMode::Grid);
    QCOMPARE(p.arrangement(), ArrangementMode::Alphabetical);
    QCOMPARE(p.showShortcut(), KeyboardShortcut::showDefault());
    QCOMPARE(p.addShortcut(), KeyboardShortcut::addDefault());
    QCOMPARE(p.pasteShortcut(), KeyboardShortcut::pasteDefault());
    QCOMPARE(p.favoriteShortcut(), KeyboardShortcut::favoriteDefault());
    QVERIFY(!p.showItemType());
    QVERIFY(p.showTypeFilters());
    QVERIFY(p.showTags());
    QVERIFY(p.openTypedURLs());
    QCOMPARE(p.recentSize(), 8);
    QVERIFY(p.sidebarVisible());
    QCOMPARE(p.frameTransparency(), 0.12);
    QCOMPARE(p.shelfSizingMode(), ShelfSizingMode::DefaultBehavior);
    QCOMPARE(p.matrixIconSize(), 30.0);
    QCOMPARE(p.listIconSize(), 22.0);
    QCOMPARE(p.horizontalDensity(), 63.0);
    QCOMPARE(p.verticalDensity(), 63.0);
    QCOMPARE(p.iconLabelFont(), u"System"_s);
    QCOMPARE(p.iconLabelScale(), 1.0);
    QVERIFY(p.groupColors().isEmpty());
    QVERIFY(p.searchEngines().isEmpty());
    QCOMPARE(p.menuIcon(), MenuIconChoice::Link);
    QVERIFY(p.menuIconFilled());
    QCOMPARE(p.lastFilter(), u"all"_s);
    QCOMPARE(p.dataFileBookmark(), std::nullopt);
    QCOMPARE(p.shelfFrame(), std::nullopt);
    QCOMPARE(p.shelfOrigin(), std::nullopt);
    QCOMPARE(p.accentColor(), (RgbColor{0.42, 0.36, 1.0, 1.0}));
    QVERIFY(!p.launchAtLogin());
    QCOMPARE(f.notifications, 0);
    // Reading stores nothing but the device identifier.
    QVERIFY(f.defaults.values().isEmpty());
}

// The first read creates the identifier and stores it, and the second must return the same text.
// Creating it is silent, since it is not a setting that a view would have to redraw for.
void TestPreferences::deviceIDIsMadeOnce()
{
    Fixture f;
    const QString id = f.preferences.deviceID();
    QCOMPARE(id.size(), 36);
    QCOMPARE(id, id.toUpper());
    QCOMPARE(f.defaults.text(u"deviceID"_s), std::optional<QString>(id));
    QCOMPARE(f.preferences.deviceID(), id);
    QCOMPARE(f.notifications, 0);
}

void TestPreferences::storedTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("reads"); // raw value of what the property answers

    QTest::newRow("Compact List is a list")
        << u"presentation"_s << QVariant(u"Compact List"_s) << u"List"_s;
    QTest::newRow("List is a list") << u"presentation"_s << QVariant(u"List"_s) << u"List"_s;
    // The raw value of the Grid case is "Shelves", not "Grid". The expected column holds the raw
    // value of the answer, so the two texts differ although the grid is what is read.
    QTest::newRow("Grid is the grid") << u"presentation"_s << QVariant(u"Grid"_s) << u"Shelves"_s;
    QTest::newRow("legacy System style is the default")
        << u"visualStyle"_s << QVariant(u"System"_s) << u"Default"_s;
    QTest::newRow("Obsidian style") << u"visualStyle"_s << QVariant(u"Obsidian"_s) << u"Obsidian"_s;
    // This mode still has an enumerator and a raw value, but reading its stored text gives the
    // default mode.
    QTest::newRow("retired sizing mode is the default")
        << u"shelfSizingMode"_s << QVariant(u"Scale Dodazev to Window"_s) << u"Default behavior"_s;
    QTest::newRow("window follows content")
        << u"shelfSizingMode"_s << QVariant(u"Scale Window to Dodazev"_s)
        << u"Scale Window to Dodazev"_s;
    QTest::newRow("unknown appearance") << u"appearance"_s << QVariant(u"Sepia"_s) << u"System"_s;
    QTest::newRow("appearance in the wrong case")
        << u"appearance"_s << QVariant(u"dark"_s) << u"System"_s;
    // A value of the wrong type is treated like an unknown text: the number 3 under a text key
    // reads as the default, System.
    QTest::newRow("appearance stored as a number")
        << u"appearance"_s << QVariant(3.0) << u"System"_s;
    QTest::newRow("arrangement with en dash")
        << u"arrangement"_s << QVariant(u"Group by Tags"_s) << u"Group by Tags"_s;
    // The raw value is written with an en dash, so the hyphen form doesn't match it and the
    // alphabetical default is the answer.
    QTest::newRow("A-Z with a hyphen is unknown")
        << u"arrangement"_s << QVariant(u"A-Z"_s) << u"A–Z"_s;
    QTest::newRow("last view") << u"startupView"_s << QVariant(u"Last View"_s) << u"Last View"_s;
    QTest::newRow("menu icon") << u"menuIcon"_s << QVariant(u"Dot"_s) << u"Dot"_s;
}

void TestPreferences::storedTexts()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, reads);
    Fixture f;
    // The type held by the variant decides how the value is planted, which lets one table hold
    // both texts and the row stored as a number.
    if (stored.metaType() == QMetaType::fromType<QString>())
        f.defaults.setText(key, stored.toString());
    else
        f.defaults.setNumber(key, stored.toDouble());
    const Preferences &p = f.preferences;
    // The last branch answers for whatever key was not matched before it. A row with a new key
    // needs its own branch here, or it would be compared with the menu icon.
    const QString value = key == u"presentation"      ? rawValue(p.presentation())
                          : key == u"visualStyle"     ? rawValue(p.visualStyle())
                          : key == u"shelfSizingMode" ? rawValue(p.shelfSizingMode())
                          : key == u"appearance"      ? rawValue(p.appearance())
                          : key == u"arrangement"     ? rawValue(p.arrangement())
                          : key == u"startupView"     ? rawValue(p.startupView())
                                                      : rawValue(p.menuIcon());
    QCOMPARE(value, reads);
}

void TestPreferences::limits_data()
{
    // A row makes two separate checks. The value in "set" goes through the setter and must arrive
    // in the store as "stored"; then "storedDirectly" is planted past the setter and must come
    // back from the getter as "readsDirectly".
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("set");
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("storedDirectly");
    QTest::addColumn<double>("readsDirectly");

    // Sizes arrive from other computers too: a huge one is held to its limit
    // when read, so it is never captured into the data file as it stands.
    QTest::newRow("tile icon size above") << u"matrixIconSize"_s << 100.0 << 80.0 << 100.0 << 80.0;
    QTest::newRow("tile icon size below") << u"matrixIconSize"_s << 10.0 << 20.0 << 10.0 << 20.0;
    // The value lies above 2 to the power of 64, about 1.84e19, so limiting has to happen on the
    // double. Converting it to a 64-bit integer first would be undefined, and the result could
    // miss the limit of 80.
    QTest::newRow("tile icon size far beyond 64-bit integers")
        << u"matrixIconSize"_s << 2.1234567890123457e19 << 80.0 << 2.1234567890123457e19 << 80.0;
    QTest::newRow("list icon size") << u"listIconSize"_s << 50.0 << 40.0 << 50.0 << 40.0;
    // Covers both ends in one row: the setter raises -1 to 0, and the getter lowers a planted 5 to
    // 1.
    QTest::newRow("transparency below") << u"frameTransparency"_s << -1.0 << 0.0 << 5.0 << 1.0;
    QTest::newRow("horizontal density") << u"horizontalDensity"_s << 120.0 << 100.0 << -5.0 << 0.0;
    QTest::newRow("vertical density") << u"verticalDensity"_s << 150.0 << 100.0 << 101.0 << 100.0;
    // The label scale runs from 0.85 to 1.5, so its lower end is not zero: 0.5 is stored as 0.85
    // and a planted 2.0 reads as 1.5.
    QTest::newRow("label scale") << u"iconLabelScale"_s << 0.5 << 0.85 << 2.0 << 1.5;
}

void TestPreferences::limits()
{
    QFETCH(QString, property);
    QFETCH(double, set);
    QFETCH(double, stored);
    QFETCH(double, storedDirectly);
    QFETCH(double, readsDirectly);
    // Maps a property to its storage key and its setter. The key can differ from the property
    // name: matrixIconSize is stored under shelfIconSize and listIconSize under denseListIconSize.
    // Changing a key here without moving stored data would make existing values unreachable.
    const QHash<QString, std::pair<QString, std::function<void(Preferences &, double)>>> setters{
        {u"matrixIconSize"_s, {u"shelfIconSize"_s, &Preferences::setMatrixIconSize}},
        {u"listIconSize"_s, {u"denseListIconSize"_s, &Preferences::setListIconSize}},
        {u"frameTransparency"_s, {u"frameTransparency"_s, &Preferences::setFrameTransparency}},
        {u"horizontalDensity"_s, {u"horizontalDensity"_s, &Preferences::setHorizontalDensity}},
        {u"verticalDensity"_s, {u"verticalDensity"_s, &Preferences::setVerticalDensity}},
        {u"iconLabelScale"_s, {u"iconLabelScale"_s, &Preferences::setIconLabelScale}},
    };
    const QHash<QString, std::function<double(const Preferences &)>> getters{
        {u"matrixIconSize"_s, &Preferences::matrixIconSize},
        {u"listIconSize"_s, &Preferences::listIconSize},
        {u"frameTransparency"_s, &Preferences::frameTransparency},
        {u"horizontalDensity"_s, &Preferences::horizontalDensity},
        {u"verticalDensity"_s, &Preferences::verticalDensity},
        {u"iconLabelScale"_s, &Preferences::iconLabelScale},
    };
    Fixture f;
    // A property name missing from the map would give an empty function, and calling that throws.
    // New rows therefore need an entry in both maps. The reference binding keeps the returned
    // temporary alive until the test ends.
    const auto &[key, setter] = setters.value(property);
    setter(f.preferences, set);
    QCOMPARE(f.defaults.number(key), std::optional<double>(stored));
    // Goes around the setter, as a value written by something else would, so that the getter's own
    // limit is what gets tested.
    f.defaults.setNumber(key, storedDirectly);
    QCOMPARE(getters.value(property)(f.preferences), readsDirectly);
    QCOMPARE(f.defaults.number(key),
             std::optional<double>(storedDirectly)); // reading does not rewrite
}

void TestPreferences::shortcutRule_data()
{
    QTest::addColumn<QByteArray>("data"); // empty: none stored
    QTest::addColumn<QString>("legacy");  // null: none stored
    QTest::addColumn<KeyboardShortcut>("expected");

    // The modifier number is a sum of flags, as the rows' labels show: Command is 256, Shift 512,
    // Option 2048 and Control 4096. Command with Shift is therefore 256 + 512 = 768. Bytes that
    // can't be decoded don't end the search; the legacy text is tried next.
    QTest::newRow("invalid bytes and a legacy text")
        << "not json"_ba << u"Command + Shift + Space"_s << KeyboardShortcut{49, 768, u"⇧⌘Space"_s};
    // An empty object is valid JSON but not a shortcut record, so it counts as invalid data. With
    // no legacy text either, the default is what remains.
    QTest::newRow("invalid bytes and no legacy text")
        << "{}"_ba << QString() << KeyboardShortcut::showDefault();
    // The two sources disagree on purpose: a readable record must win over a legacy text that
    // could also be understood.
    QTest::newRow("stored record wins") << JsonCodec::encode(KeyboardShortcut{96, 0, u"F5"_s})
                                        << u"Control + Space"_s << KeyboardShortcut{96, 0, u"F5"_s};
    QTest::newRow("legacy text alone")
        << QByteArray() << u"Option + Space"_s << KeyboardShortcut{49, 2048, u"⌥Space"_s};
    QTest::newRow("unknown legacy text")
        << QByteArray() << u"F5 please"_s << KeyboardShortcut::showDefault();
}

void TestPreferences::shortcutRule()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, legacy);
    QFETCH(KeyboardShortcut, expected);
    Fixture f;
    if (!data.isEmpty())
        f.defaults.setBytes(u"showShortcutData"_s, data);
    // Tests for null rather than empty, because a null text in the table means that the legacy key
    // is not planted at all.
    if (!legacy.isNull())
        f.defaults.setText(u"showShortcut"_s, legacy);
    QCOMPARE(f.preferences.showShortcut(), expected);

    // Writing stores JSON under the data key and leaves the legacy key alone.
    f.preferences.setShowShortcut(KeyboardShortcut::help());
    // The legacy text may still be in the store at this point, so this also shows that the newly
    // written record takes precedence over it.
    QCOMPARE(f.preferences.showShortcut(), KeyboardShortcut::help());
    QCOMPARE(f.defaults.text(u"showShortcut"_s),
             legacy.isNull() ? std::nullopt : std::optional<QString>(legacy));
    // The one signal comes from the setter; planting the data and the legacy text went past it.
    QCOMPARE(f.notifications, 1);
}

void TestPreferences::notifications_data()
{
    // The column type is the std::function itself. Lambdas in the rows must be wrapped in that
    // type before they are streamed in, because Qt Test requires the streamed type to match the
    // column exactly.
    QTest::addColumn<std::function<void(Preferences &)>>("write");
    QTest::addColumn<int>("expected");

    using W = std::function<void(Preferences &)>;
    // This row and the next three are state that is saved silently: last filter, data file
    // bookmark, shelf frame and shelf origin. The rows after them are settings that must signal
    // once. A new silent property belongs in the first group, with 0 expected.
    QTest::newRow("lastFilter") << W([](Preferences &p) { p.setLastFilter(u"recent"_s); }) << 0;
    QTest::newRow("dataFileBookmark")
        << W([](Preferences &p) { p.setDataFileBookmark("x"_ba); }) << 0;
    QTest::newRow("shelfFrame") << W([](Preferences &p) { p.setShelfFrame(QRectF(1, 2, 3, 4)); })
                                << 0;
    QTest::newRow("shelfOrigin") << W([](Preferences &p) { p.setShelfOrigin(QPointF(5, 6)); }) << 0;
    QTest::newRow("recentSize 0") << W([](Preferences &p) { p.setRecentSize(0); }) << 1;
    QTest::newRow("showDockIcon") << W([](Preferences &p) { p.setShowDockIcon(false); }) << 1;
    QTest::newRow("appearance") << W([](Preferences &p) {
        p.setAppearance(AppearanceChoice::Dark);
    }) << 1;
    QTest::newRow("groupColor") << W([](Preferences &p) {
        p.setGroupColor(RgbColor{1, 0, 0, 1}, u"k"_s);
    }) << 1;
    QTest::newRow("accentColor") << W([](Preferences &p) {
        p.setAccentColor(RgbColor{0, 1, 0, 1});
    }) << 1;
    QTest::newRow("sizing mode") << W([](Preferences &p) {
        p.setShelfSizingMode(ShelfSizingMode::ScaleDodazev);
    }) << 1;
}

void TestPreferences::notifications()
{
    QFETCH(std::function<void(Preferences &)>, write);
    QFETCH(int, expected);
    Fixture f;
    write(f.preferences);
    QCOMPARE(f.notifications, expected);
}

void TestPreferences::searchEngines()
{
    Fixture f;
    const QList<SearchEngineDefinition> engines{
        {.name = u"Docs"_s, .urlTemplate = u"https://d.example/?q={data}"_s, .shortcode = u"d"_s}};
    f.preferences.setSearchEngines(engines);
    QCOMPARE(f.preferences.searchEngines(), engines);
    // The bytes are a valid JSON array, but its object is not an engine definition. The getter
    // answers with an empty list instead of failing or returning a half-filled entry.
    f.defaults.setBytes(u"searchEnginesData"_s, "[{\"id\":1}]"_ba);
    QVERIFY(f.preferences.searchEngines().isEmpty());
}

void TestPreferences::colorText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // The valid rows must all spell the same color, since the test compares their result with one
    // fixed upper-case text.
    QTest::newRow("upper case") << u"#6B5BFF"_s << true;
    QTest::newRow("lower case") << u"#6b5bff"_s << true;
    QTest::newRow("short form") << u"#FFF"_s << false;
    // Seven characters long, like a valid text, so a length check alone would let it through; the
    // missing hash has to be noticed.
    QTest::newRow("no hash") << u"6B5BFF0"_s << false;
    QTest::newRow("not hexadecimal") << u"#GG0000"_s << false;
    // Number parsers commonly accept a leading sign, so the digits have to be checked one by one
    // rather than left to the conversion.
    QTest::newRow("sign inside") << u"#+12345"_s << false;
}

void TestPreferences::colorText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto color = RgbColor::fromHexText(text);
    QCOMPARE(color.has_value(), valid);
    if (valid)
        QCOMPARE(color->hexText(), std::optional<QString>(u"#6B5BFF"_s));
    // Channels are cut to whole steps, not rounded: 0.36 × 255 = 91.8 gives 91, which is 5B, where
    // rounding would give 5C. Likewise 0.42 × 255 = 107.1 gives 107, or 6B.
    QCOMPARE((RgbColor{0.42, 0.36, 1.0, 1}.hexText()), std::optional<QString>(u"#6B5BFF"_s));
}

void TestPreferences::groupColors()
{
    Fixture f;
    f.preferences.setGroupColor(RgbColor{1, 0.5, 0, 1}, u"tag:Work"_s);
    f.preferences.setGroupColor(RgbColor{0, 0, 1, 1}, u"type:web"_s);
    // Group colors are kept as text, so the half channel loses precision: 0.5 × 255 = 127.5 is cut
    // to 127, or 7F.
    QCOMPARE(f.preferences.groupColors().value(u"tag:Work"_s), u"#FF7F00"_s);
    QCOMPARE(f.preferences.groupColor(u"type:web"_s),
             (std::optional<RgbColor>(RgbColor{0, 0, 1, 1})));
    // Passing no color removes the entry for that key and leaves the others in place.
    f.preferences.setGroupColor(std::nullopt, u"tag:Work"_s);
    QCOMPARE(f.preferences.groupColors().keys(), QStringList{u"type:web"_s});
    QCOMPARE(f.preferences.groupColor(u"tag:Work"_s), std::nullopt);
}

void TestPreferences::accentColorArchive()
{
    Fixture f;
    // These channels need full double precision to survive. Stored as hex text, 0.1 would be cut
    // to 25 of 255 and come back as about 0.098, so the accent color needs a more exact form than
    // group colors do.
    const RgbColor color{0.1, 0.2, 0.30000000000000004, 1};
    f.preferences.setAccentColor(color);
    QCOMPARE(f.preferences.accentColor(), color);
    // Data that can't be decoded reads as the default accent, not as the color set before it.
    f.defaults.setBytes(u"accentColor"_s, "bplist00 not ours"_ba);
    QCOMPARE(f.preferences.accentColor(), (RgbColor{0.42, 0.36, 1.0, 1.0}));
}

void TestPreferences::shelfFrameText()
{
    Fixture f;
    // The stored text holds the origin first and then the size. Whole numbers are written without
    // a decimal part, while 120.5 keeps its fraction and -40 its sign.
    f.preferences.setShelfFrame(QRectF(120.5, -40, 900, 545));
    QCOMPARE(f.defaults.text(u"localShelfFrame"_s),
             std::optional<QString>(u"{{120.5, -40}, {900, 545}}"_s));
    QCOMPARE(f.preferences.shelfFrame(), std::optional<QRectF>(QRectF(120.5, -40, 900, 545)));
    // Clearing the frame removes the key itself rather than storing an empty text, so a later read
    // finds nothing.
    f.preferences.setShelfFrame(std::nullopt);
    QVERIFY(!f.defaults.text(u"localShelfFrame"_s));
    // Origin needs both keys.
    f.defaults.setNumber(u"shelfOriginX"_s, 10);
    QCOMPARE(f.preferences.shelfOrigin(), std::nullopt);
    f.defaults.setNumber(u"shelfOriginY"_s, 20);
    QCOMPARE(f.preferences.shelfOrigin(), std::optional<QPointF>(QPointF(10, 20)));
}

void TestPreferences::launchAtLogin()
{
    Fixture f;
    // The setter returns an error text, and no value means success. Callers have to look at the
    // result to learn that the change was refused.
    QCOMPARE(f.preferences.setLaunchAtLogin(true), std::nullopt);
    QVERIFY(f.preferences.launchAtLogin());
    QCOMPARE(f.notifications, 1);
    // Makes the fake login service refuse the next change. The setter must hand back this reason
    // unchanged and send no signal, so the count stays at the 1 from the successful call.
    f.login.refusal = u"no autostart folder"_s;
    QCOMPARE(f.preferences.setLaunchAtLogin(false),
             std::optional<QString>(u"no autostart folder"_s));
    QCOMPARE(f.notifications, 1);
}

void TestPreferences::captureHasEveryField()
{
    Fixture f;
    // The capture is taken over an empty store, so optional fields must be filled with defaults as
    // well. Adding a field to the record changes the member count checked at the end and also
    // calls for a value in the full record of the round-trip test.
    const SyncedSettings s = f.preferences.syncedSettings();
    QCOMPARE(s.appearance, u"System"_s);
    QCOMPARE(s.arrangement, u"A–Z"_s);
    QCOMPARE(s.shelfSizingMode, std::optional<QString>(u"Default behavior"_s));
    QCOMPARE(s.showShortcut, u"⌘/"_s);
    // The default add shortcut uses Option and Command: 2048 + 256 = 2304.
    QCOMPARE(s.addShortcutModifiers, std::optional<quint32>(2304));
    // The tile size is captured under two names, and both must carry the same number.
    QCOMPARE(s.matrixIconSize, s.shelfIconSize);
    QCOMPARE(s.listIconSize, std::optional<double>(22));
    // A list that is present but empty is expected here, which is different from the field being
    // absent.
    QVERIFY(s.searchEngines && s.searchEngines->isEmpty());
    // All 36 members are written.
    QCOMPARE(QJsonDocument::fromJson(JsonCodec::encode(s)).object().size(), 36);
}

void TestPreferences::captureLimitsAndMapsUnknownTexts()
{
    Fixture f;
    f.defaults.setNumber(u"horizontalDensity"_s, -5);
    f.defaults.setNumber(u"iconLabelScale"_s, 0.5);
    f.defaults.setNumber(u"frameTransparency"_s, 1.7);
    f.defaults.setText(u"appearance"_s, u"Sepia"_s);
    f.defaults.setText(u"visualStyle"_s, u"System"_s);
    f.defaults.setText(u"presentation"_s, u"Compact List"_s);
    f.defaults.setText(u"shelfSizingMode"_s, u"Scale Dodazev to Window"_s);
    // Capture goes by what the getters would answer, not by the raw store: -5 becomes 0, 0.5
    // becomes 0.85, 1.7 becomes 1, and old or unknown texts become current raw values. A bad local
    // value is thus not passed on.
    const SyncedSettings s = f.preferences.syncedSettings();
    QCOMPARE(s.horizontalDensity, std::optional<double>(0));
    QCOMPARE(s.iconLabelScale, std::optional<double>(0.85));
    QCOMPARE(s.frameTransparency, 1.0);
    QCOMPARE(s.appearance, u"System"_s);
    QCOMPARE(s.visualStyle, u"Default"_s);
    QCOMPARE(s.presentation, u"List"_s);
    QCOMPARE(s.shelfSizingMode, std::optional<QString>(u"Default behavior"_s));
}

// Applying is the opposite of capturing in one respect: it stores texts and numbers as received,
// even out of range, and leaves the limiting to later reads. However many fields change, one
// signal is sent for the whole record.
void TestPreferences::applyWritesRawValuesAndNotifiesOnce()
{
    Fixture f;
    SyncedSettings s = f.preferences.syncedSettings();
    s.appearance = u"Sepia"_s;
    s.frameTransparency = 1.7;
    s.matrixIconSize = 50;
    s.shelfIconSize = std::nullopt;
    s.groupColors = QMap<QString, QString>{{u"untagged"_s, u"#00FF00"_s}};
    // Planted after the capture and before the apply. As the record has no shelfIconSize, this 33
    // must survive, and the 50 in matrixIconSize must not replace it.
    f.defaults.setNumber(u"shelfIconSize"_s, 33);
    f.preferences.apply(s);
    QCOMPARE(f.notifications, 1);
    QCOMPARE(f.defaults.text(u"appearance"_s), std::optional<QString>(u"Sepia"_s));
    QCOMPARE(f.preferences.appearance(), AppearanceChoice::System);
    QCOMPARE(f.defaults.number(u"frameTransparency"_s), std::optional<double>(1.7));
    QCOMPARE(f.preferences.frameTransparency(), 1.0);
    QCOMPARE(f.preferences.matrixIconSize(), 33.0); // matrixIconSize is never applied
    QCOMPARE(f.preferences.groupColors().value(u"untagged"_s), u"#00FF00"_s);
    // The store still holds "Sepia", yet a new capture reports System, the value in effect.
    QCOMPARE(f.preferences.syncedSettings().appearance, u"System"_s);
}

void TestPreferences::applyThenCaptureGivesEveryFieldBack_data()
{
    QTest::addColumn<bool>("first");

    // Neighbouring flags differ in both rows, and every flag is off its
    // default in one of them: a crossed wire shows either way.
    QTest::newRow("flags alternating from on") << true;
    QTest::newRow("flags alternating from off") << false;
}

void TestPreferences::applyThenCaptureGivesEveryFieldBack()
{
    QFETCH(bool, first);
    // The values must survive limiting, so the numbers lie inside their ranges and the sizing mode
    // is not the retired one. matrixIconSize and shelfIconSize are both 44 because capture reports
    // one stored size in both; different numbers could not come back equal. Most other values are
    // off their defaults, so a field that is skipped on the way shows up.
    SyncedSettings s{
        .appearance = rawValue(AppearanceChoice::Dark),
        .visualStyle = rawValue(VisualStyle::Cleaner),
        .accentRed = 0.25,
        .accentGreen = 0.5,
        .accentBlue = 0.75,
        .startupView = rawValue(StartupView::Recent),
        .presentation = rawValue(PresentationMode::List),
        .arrangement = rawValue(ArrangementMode::Tags),
        .showItemType = first,
        .showTypeFilters = !first,
        .showTags = first,
        .recentSize = 13,
        .sidebarVisible = !first,
        .frameTransparency = 0.37,
        .menuIcon = rawValue(MenuIconChoice::Dot),
        .menuIconFilled = first,
        .showShortcut = u"⌥⌘R"_s,
        .addShortcut = u"⇧⌘B"_s,
        .showShortcutKeyCode = 15,
        .showShortcutModifiers = 2304,
        .addShortcutKeyCode = 11,
        .addShortcutModifiers = 768,
        .shelfSizingMode = rawValue(ShelfSizingMode::ScaleWindow),
        .matrixIconSize = 44,
        .listIconSize = 31,
        .favoriteShortcut = KeyboardShortcut{3, 6144, u"⌃⌥F"_s},
        .pasteShortcut = KeyboardShortcut{9, 4352, u"⌃⌘V"_s},
        .horizontalDensity = 21,
        .verticalDensity = 79,
        .iconLabelFont = u"DejaVu Serif"_s,
        .iconLabelScale = 1.25,
        .groupColors = QMap<QString, QString>{{u"tag:Work"_s, u"#123456"_s}},
        .shelfIconSize = 44,
        .denseListIconSize = 31,
        .searchEngines =
            QList<SearchEngineDefinition>{{.name = u"Qt"_s,
                                           .urlTemplate = u"https://doc.qt.io/?q={data}"_s,
                                           .conversions = QString(),
                                           .shortcode = u"qt"_s}},
        .openTypedURLs = !first};
    Fixture f;
    f.preferences.apply(s);
    // Compares whole records, so a field dropped by either direction or swapped with a neighbor
    // fails the test.
    QCOMPARE(f.preferences.syncedSettings(), s);
}

void TestPreferences::applyShortcuts_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<std::optional<quint32>>("keyCode");
    QTest::addColumn<std::optional<quint32>>("modifiers");
    QTest::addColumn<KeyboardShortcut>("stored");

    // Without a key code the label is parsed as a legacy text, and the result carries the symbol
    // form of the label.
    QTest::newRow("legacy text") << u"Command + Shift + Space"_s << std::optional<quint32>()
                                 << std::optional<quint32>()
                                 << KeyboardShortcut{49, 768, u"⇧⌘Space"_s};
    QTest::newRow("unknown legacy text")
        << u"F5 please"_s << std::optional<quint32>() << std::optional<quint32>()
        << KeyboardShortcut::showDefault();
    // A key code is enough to keep the received label and code; the absent modifiers come out as
    // 256, the value for Command.
    QTest::newRow("key code without modifiers")
        << u"⌘F"_s << std::optional<quint32>(3) << std::optional<quint32>()
        << KeyboardShortcut{3, 256, u"⌘F"_s};
    QTest::newRow("whole record") << u"⌃⌥K"_s << std::optional<quint32>(40)
                                  << std::optional<quint32>(6144)
                                  << KeyboardShortcut{40, 6144, u"⌃⌥K"_s};
}

void TestPreferences::applyShortcuts()
{
    QFETCH(QString, label);
    QFETCH(std::optional<quint32>, keyCode);
    QFETCH(std::optional<quint32>, modifiers);
    QFETCH(KeyboardShortcut, stored);
    Fixture f;
    // Starts from a complete capture so that the three show shortcut fields are all that varies.
    // They are assigned even when a row has no value, because the captured default codes would
    // otherwise stay in the record and hide the label's effect.
    SyncedSettings s = f.preferences.syncedSettings();
    s.showShortcut = label;
    s.showShortcutKeyCode = keyCode;
    s.showShortcutModifiers = modifiers;
    f.preferences.apply(s);
    QCOMPARE(f.preferences.showShortcut(), stored);
}

void TestPreferences::enumerations()
{
    // The list of cases leaves out the retired ScaleDodazev, although its raw value can still be
    // produced, as checked below. Code that builds choices from this list won't offer it.
    QCOMPARE(allCases<ShelfSizingMode>(),
             (std::vector<ShelfSizingMode>{ShelfSizingMode::DefaultBehavior,
                                           ShelfSizingMode::ScaleWindow}));
    QCOMPARE(allCases<VisualStyle>().size(), size_t(5));
    QCOMPARE(rawValue(ShelfSizingMode::ScaleDodazev), u"Scale Dodazev to Window"_s);
    QCOMPARE(fromRawValue<ArrangementMode>(u"Manual"),
             std::optional<ArrangementMode>(ArrangementMode::Manual));
    // Raw values are matched with their case, so "manual" is not "Manual". This agrees with the
    // stored "dark" that falls back to the default appearance.
    QCOMPARE(fromRawValue<ArrangementMode>(u"manual"), std::nullopt);
}

// Runs with a core application and no GUI, so these tests need no display. The moc output is
// included afterwards because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
