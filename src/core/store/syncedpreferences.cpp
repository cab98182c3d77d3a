/*
 * Copies settings between this computer's preferences and the record that travels in the library
 * document. Capturing reads through Preferences and turns enumerated values into their raw texts;
 * applying writes straight to the DefaultsStore by key. Applying overwrites the settings that are
 * always present and leaves the stored value alone where an optional one is absent. The show and
 * add shortcuts are written each time, with missing parts filled in from defaults.
 */
#include "core/store/syncedpreferences.h"

#include "core/json/jsoncodec.h"
#include "core/ports/defaultsstore.h"
#include "core/store/preferencekeys.h"
#include "core/store/preferences.h"

namespace {

// Used only where a document gives a key code for the show shortcut but no modifiers.
constexpr quint32 showModifiers = CarbonModifier::Command;
constexpr quint32 addModifiers = CarbonModifier::Option | CarbonModifier::Command;

} // namespace

// The designated initializers must keep the order in which SyncedSettings declares its fields. The
// accent's alpha is left out, as the record has no field for it.
SyncedSettings SyncedPreferences::capture(const Preferences &p)
{
    const RgbColor accent = p.accentColor();
    const KeyboardShortcut show = p.showShortcut();
    const KeyboardShortcut add = p.addShortcut();
    // Each icon size is read once and fills two fields: the tile size matrixIconSize and
    // shelfIconSize, the list size listIconSize and denseListIconSize.
    const double tileSize = p.matrixIconSize();
    const double listSize = p.listIconSize();
    return SyncedSettings{.appearance = rawValue(p.appearance()),
                          .visualStyle = rawValue(p.visualStyle()),
                          .accentRed = accent.red,
                          .accentGreen = accent.green,
                          .accentBlue = accent.blue,
                          .startupView = rawValue(p.startupView()),
                          .presentation = rawValue(p.presentation()),
                          .arrangement = rawValue(p.arrangement()),
                          .showItemType = p.showItemType(),
                          .showTypeFilters = p.showTypeFilters(),
                          .showTags = p.showTags(),
                          .recentSize = p.recentSize(),
                          .sidebarVisible = p.sidebarVisible(),
                          .frameTransparency = p.frameTransparency(),
                          .menuIcon = rawValue(p.menuIcon()),
                          .menuIconFilled = p.menuIconFilled(),
                          .showShortcut = show.label,
                          .addShortcut = add.label,
                          .showShortcutKeyCode = show.keyCode,
                          .showShortcutModifiers = show.modifiers,
                          .addShortcutKeyCode = add.keyCode,
                          .addShortcutModifiers = add.modifiers,
                          .shelfSizingMode = rawValue(p.shelfSizingMode()),
                          .matrixIconSize = tileSize,
                          .listIconSize = listSize,
                          .favoriteShortcut = p.favoriteShortcut(),
                          .pasteShortcut = p.pasteShortcut(),
                          .horizontalDensity = p.horizontalDensity(),
                          .verticalDensity = p.verticalDensity(),
                          .iconLabelFont = p.iconLabelFont(),
                          .iconLabelScale = p.iconLabelScale(),
                          .groupColors = p.groupColors(),
                          .shelfIconSize = tileSize,
                          .denseListIconSize = listSize,
                          .searchEngines = p.searchEngines(),
                          .openTypedURLs = p.openTypedURLs()};
}

void SyncedPreferences::apply(const SyncedSettings &s, DefaultsStore &d)
{
    namespace Key = PreferenceKeys;
    d.setText(Key::appearance.key, s.appearance);
    d.setText(Key::visualStyle.key, s.visualStyle);
    // With no alpha in the record, an accent captured at alpha 0.5 comes back with 1. The bytes
    // are in the form that RgbColor::fromArchive reads.
    d.setBytes(Key::accentColor, RgbColor{s.accentRed, s.accentGreen, s.accentBlue, 1}.archived());
    d.setText(Key::startupView.key, s.startupView);
    d.setText(Key::presentation.key, s.presentation);
    d.setText(Key::arrangement.key, s.arrangement);
    d.setBoolean(Key::showItemType.key, s.showItemType);
    d.setBoolean(Key::showTypeFilters.key, s.showTypeFilters);
    d.setBoolean(Key::showTags.key, s.showTags);
    d.setInteger(Key::recentSize.key, s.recentSize);
    d.setBoolean(Key::sidebarVisible.key, s.sidebarVisible);
    d.setNumber(Key::frameTransparency.key, s.frameTransparency);
    d.setText(Key::menuIcon.key, s.menuIcon);
    d.setBoolean(Key::menuIconFilled.key, s.menuIconFilled);
    if (s.shelfSizingMode)
        d.setText(Key::shelfSizingMode.key, *s.shelfSizingMode);
    if (s.horizontalDensity)
        d.setNumber(Key::horizontalDensity.key, *s.horizontalDensity);
    if (s.verticalDensity)
        d.setNumber(Key::verticalDensity.key, *s.verticalDensity);
    if (s.iconLabelScale)
        d.setNumber(Key::iconLabelScale.key, *s.iconLabelScale);
    // The size comes from shelfIconSize alone: a document with only matrixIconSize leaves this
    // computer's size unchanged. The list size below depends on denseListIconSize in the same way.
    if (s.shelfIconSize)
        d.setNumber(Key::matrixIconSize.key, *s.shelfIconSize);
    if (s.denseListIconSize)
        d.setNumber(Key::listIconSize.key, *s.denseListIconSize);
    if (s.iconLabelFont)
        d.setText(Key::iconLabelFont.key, *s.iconLabelFont);
    // A map that is present but empty is still written; only an absent one keeps this computer's
    // colours.
    if (s.groupColors)
        d.setTextMap(Key::groupColors, *s.groupColors);
    if (s.searchEngines)
        d.setBytes(Key::searchEngines, JsonCodec::encode(*s.searchEngines));
    // Tests presence, not the value, so a false in the document is written as false.
    if (s.openTypedURLs)
        d.setBoolean(Key::openTypedURLs.key, *s.openTypedURLs);
    if (s.pasteShortcut)
        d.setBytes(Key::pasteShortcut.key, JsonCodec::encode(*s.pasteShortcut));
    if (s.favoriteShortcut)
        d.setBytes(Key::favoriteShortcut.key, JsonCodec::encode(*s.favoriteShortcut));

    // Documents without the modifiers of the two shortcuts had the original
    // ones: Command for showing, Option-Command for adding.
    const auto appliedShortcut = [](const QString &label, std::optional<quint32> keyCode,
                                    std::optional<quint32> modifiers, quint32 defaultModifiers,
                                    const KeyboardShortcut &fallback) {
        // Without a key code, modifiers that may be present are ignored: fromLegacy gets only the
        // label and the default shortcut to fall back on.
        if (!keyCode)
            return KeyboardShortcut::fromLegacy(label, fallback);
        // A show key code of 5 without modifiers becomes 5 with Command; modifiers given as 0
        // count as present and stay 0.
        return KeyboardShortcut{*keyCode, modifiers.value_or(defaultModifiers), label};
    };
    // No test for presence here: a document without key codes still replaces both shortcuts.
    d.setBytes(Key::showShortcut.key,
               JsonCodec::encode(appliedShortcut(s.showShortcut, s.showShortcutKeyCode,
                                                 s.showShortcutModifiers, showModifiers,
                                                 KeyboardShortcut::showDefault())));
    d.setBytes(Key::addShortcut.key,
               JsonCodec::encode(appliedShortcut(s.addShortcut, s.addShortcutKeyCode,
                                                 s.addShortcutModifiers, addModifiers,
                                                 KeyboardShortcut::addDefault())));
}
