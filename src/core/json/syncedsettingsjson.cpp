/*
 * Converts SyncedSettings to and from a JSON object. Writing emits the required members
 * unconditionally and the optional ones only when they are set. Reading turns each key into its
 * position in the member table, and that number selects the switch case, tells required from
 * optional and gives the bit to set in `seen`. The check for missing members comes last, once the
 * whole object has been walked. Shortcuts, colours and search engines are handed to their own
 * write and read functions.
 */
#include "core/json/recordjson.h"

#include <algorithm>

namespace RecordJson {

namespace {

// In field order; the first 18 are required.
constexpr JsonReader::MemberTable<36> settingsMembers({
    "appearance",
    "visualStyle",
    "accentRed",
    "accentGreen",
    "accentBlue",
    "startupView",
    "presentation",
    "arrangement",
    "showItemType",
    "showTypeFilters",
    "showTags",
    "recentSize",
    "sidebarVisible",
    "frameTransparency",
    "menuIcon",
    "menuIconFilled",
    "showShortcut",
    "addShortcut",
    "showShortcutKeyCode",
    "showShortcutModifiers",
    "addShortcutKeyCode",
    "addShortcutModifiers",
    "shelfSizingMode",
    "matrixIconSize",
    "listIconSize",
    "favoriteShortcut",
    "pasteShortcut",
    "horizontalDensity",
    "verticalDensity",
    "iconLabelFont",
    "iconLabelScale",
    "groupColors",
    "shelfIconSize",
    "denseListIconSize",
    "searchEngines",
    "openTypedURLs",
});

// Shifting 1 left by 18 and subtracting 1 sets bits 0 to 17 (0x3FFFF), from "appearance" to
// "addShortcut". Adding a required name shifts the positions after it, so this mask, the
// comparison with 18 in the reader and the case labels have to change together.
constexpr quint64 requiredSettings = (quint64(1) << 18) - 1;

// Writes the key and the value together or neither of them, so an unset setting leaves no member
// behind instead of a null. `writeValue` receives the unwrapped value and has to write exactly one
// JSON value, because the key is already out.
template <typename T, typename Write>
void writeOptional(JsonWriter &writer, std::string_view name, const std::optional<T> &value,
                   Write writeValue)
{
    if (!value)
        return;
    writer.key(name);
    writeValue(*value);
}

} // namespace

void write(JsonWriter &writer, const SyncedSettings &s)
{
    // These lambdas adapt the writer's methods to the callable that writeOptional expects; they
    // hold the writer by reference and are used only within this call.
    const auto number = [&](double v) {
        writer.number(v);
    };
    const auto unsignedInteger = [&](quint32 v) {
        writer.unsignedInteger(v);
    };
    const auto text = [&](const QString &v) {
        writer.string(v);
    };
    // Overload resolution picks the KeyboardShortcut version of write, so a nested shortcut has
    // the same three members as one written alone.
    const auto shortcut = [&](const KeyboardShortcut &v) {
        write(writer, v);
    };

    // The members follow in ascending order of their names, which differs from the order of the
    // table. A new member belongs at its sorted place, with "addShortcut" before
    // "addShortcutKeyCode", for the output to stay ordered.
    writer.beginObject();
    writer.key("accentBlue");
    writer.number(s.accentBlue);
    writer.key("accentGreen");
    writer.number(s.accentGreen);
    writer.key("accentRed");
    writer.number(s.accentRed);
    writer.key("addShortcut");
    writer.string(s.addShortcut);
    writeOptional(writer, "addShortcutKeyCode", s.addShortcutKeyCode, unsignedInteger);
    writeOptional(writer, "addShortcutModifiers", s.addShortcutModifiers, unsignedInteger);
    writer.key("appearance");
    writer.string(s.appearance);
    writer.key("arrangement");
    writer.string(s.arrangement);
    writeOptional(writer, "denseListIconSize", s.denseListIconSize, number);
    writeOptional(writer, "favoriteShortcut", s.favoriteShortcut, shortcut);
    writer.key("frameTransparency");
    writer.number(s.frameTransparency);
    writeOptional(writer, "groupColors", s.groupColors,
                  [&](const QMap<QString, QString> &v) { write(writer, v); });
    writeOptional(writer, "horizontalDensity", s.horizontalDensity, number);
    writeOptional(writer, "iconLabelFont", s.iconLabelFont, text);
    writeOptional(writer, "iconLabelScale", s.iconLabelScale, number);
    writeOptional(writer, "listIconSize", s.listIconSize, number);
    writeOptional(writer, "matrixIconSize", s.matrixIconSize, number);
    writer.key("menuIcon");
    writer.string(s.menuIcon);
    writer.key("menuIconFilled");
    writer.boolean(s.menuIconFilled);
    writeOptional(writer, "openTypedURLs", s.openTypedURLs, [&](bool v) { writer.boolean(v); });
    writeOptional(writer, "pasteShortcut", s.pasteShortcut, shortcut);
    writer.key("presentation");
    writer.string(s.presentation);
    writer.key("recentSize");
    writer.integer(s.recentSize);
    writeOptional(writer, "searchEngines", s.searchEngines,
                  [&](const QList<SearchEngineDefinition> &v) { write(writer, v); });
    writeOptional(writer, "shelfIconSize", s.shelfIconSize, number);
    writeOptional(writer, "shelfSizingMode", s.shelfSizingMode, text);
    writer.key("showItemType");
    writer.boolean(s.showItemType);
    writer.key("showShortcut");
    writer.string(s.showShortcut);
    writeOptional(writer, "showShortcutKeyCode", s.showShortcutKeyCode, unsignedInteger);
    writeOptional(writer, "showShortcutModifiers", s.showShortcutModifiers, unsignedInteger);
    writer.key("showTags");
    writer.boolean(s.showTags);
    writer.key("showTypeFilters");
    writer.boolean(s.showTypeFilters);
    writer.key("sidebarVisible");
    writer.boolean(s.sidebarVisible);
    writer.key("startupView");
    writer.string(s.startupView);
    writeOptional(writer, "verticalDensity", s.verticalDensity, number);
    writer.key("visualStyle");
    writer.string(s.visualStyle);
    writer.endObject();
}

SyncedSettings readSyncedSettings(JsonReader::Element value, const JsonReader::Path &path)
{
    using namespace JsonReader;
    SyncedSettings s;
    quint64 seen = 0;
    for (const auto field : object(value, path)) {
        const int index = settingsMembers.indexOf(field.key);
        // Names outside the table are passed over without an error. Their values are not kept, so
        // they are gone once the settings are written again.
        if (index < 0)
            continue;
        const Path at(path, field.key);
        const Element v = field.value;
        // Optional members (from 18 on) that are null read as absent.
        if (index >= 18 && isNull(v)) {
            // The bit is above 17 and so outside `requiredSettings`; the field itself keeps the
            // value it was constructed with.
            seen |= quint64(1) << index;
            continue;
        }
        // The labels are positions in `settingsMembers`. A null in one of the first 18 members
        // also arrives here and goes to the reader for that type, since only later ones are
        // skipped above.
        switch (index) {
        case 0: s.appearance = string(v, at); break;
        case 1: s.visualStyle = string(v, at); break;
        case 2: s.accentRed = number(v, at); break;
        case 3: s.accentGreen = number(v, at); break;
        case 4: s.accentBlue = number(v, at); break;
        case 5: s.startupView = string(v, at); break;
        case 6: s.presentation = string(v, at); break;
        case 7: s.arrangement = string(v, at); break;
        case 8: s.showItemType = boolean(v, at); break;
        case 9: s.showTypeFilters = boolean(v, at); break;
        case 10: s.showTags = boolean(v, at); break;
        case 11: s.recentSize = int64(v, at); break;
        case 12: s.sidebarVisible = boolean(v, at); break;
        case 13: s.frameTransparency = number(v, at); break;
        case 14: s.menuIcon = string(v, at); break;
        case 15: s.menuIconFilled = boolean(v, at); break;
        case 16: s.showShortcut = string(v, at); break;
        case 17: s.addShortcut = string(v, at); break;
        case 18: s.showShortcutKeyCode = uint32(v, at); break;
        case 19: s.showShortcutModifiers = uint32(v, at); break;
        case 20: s.addShortcutKeyCode = uint32(v, at); break;
        case 21: s.addShortcutModifiers = uint32(v, at); break;
        case 22: s.shelfSizingMode = string(v, at); break;
        case 23: s.matrixIconSize = number(v, at); break;
        case 24: s.listIconSize = number(v, at); break;
        // Assigning to an optional field marks it as set, so a size of 0 in the document stays
        // distinct from an absent one.
        case 25: s.favoriteShortcut = readKeyboardShortcut(v, at); break;
        case 26: s.pasteShortcut = readKeyboardShortcut(v, at); break;
        // A shortcut that is present is checked on its own: readKeyboardShortcut asks for all
        // three of its members, so an empty object is not the same as null here.
        case 27: s.horizontalDensity = number(v, at); break;
        case 28: s.verticalDensity = number(v, at); break;
        case 29: s.iconLabelFont = string(v, at); break;
        case 30: s.iconLabelScale = number(v, at); break;
        case 31: s.groupColors = readStringMap(v, at); break;
        case 32: s.shelfIconSize = number(v, at); break;
        case 33: s.denseListIconSize = number(v, at); break;
        case 34: s.searchEngines = readSearchEngines(v, at); break;
        case 35: s.openTypedURLs = boolean(v, at); break;
        }
        // The 1 must be 64 bits wide before the shift: "openTypedURLs" is at position 35, beyond
        // what a 32-bit integer can hold. The table can grow to 64 names before `seen` runs out of
        // bits.
        seen |= quint64(1) << index;
    }
    // Members may come in any order, so a missing one is known only after the loop.
    settingsMembers.requireAll(seen, requiredSettings, path);
    return s;
}

} // namespace RecordJson
