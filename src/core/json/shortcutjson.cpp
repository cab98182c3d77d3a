/*
 * Converts a KeyboardShortcut to and from a JSON object. Reading looks up each key's position in a
 * member table, stores the value in the matching field and sets a bit at that position; the
 * collected bits then show whether a member was missing.
 */
#include "core/json/recordjson.h"

namespace RecordJson {

namespace {
// A name's position here is both its case label and its bit in `seen`, so reordering the names
// means changing the switch too.
constexpr JsonReader::MemberTable<3> shortcutMembers({"keyCode", "modifiers", "label"});
} // namespace

void write(JsonWriter &writer, const KeyboardShortcut &shortcut)
{
    writer.beginObject();
    writer.key("keyCode");
    writer.unsignedInteger(shortcut.keyCode);
    writer.key("label");
    writer.string(shortcut.label);
    writer.key("modifiers");
    writer.unsignedInteger(shortcut.modifiers);
    writer.endObject();
}

KeyboardShortcut readKeyboardShortcut(JsonReader::Element value, const JsonReader::Path &path)
{
    KeyboardShortcut shortcut;
    quint64 seen = 0;
    for (const auto field : JsonReader::object(value, path)) {
        const int index = shortcutMembers.indexOf(field.key);
        if (index < 0)
            continue;
        const JsonReader::Path at(path, field.key);
        switch (index) {
        case 0: shortcut.keyCode = JsonReader::uint32(field.value, at); break;
        case 1: shortcut.modifiers = JsonReader::uint32(field.value, at); break;
        case 2: shortcut.label = JsonReader::string(field.value, at); break;
        }
        seen |= quint64(1) << index;
    }
    shortcutMembers.requireAll(seen, 0b111, path);
    return shortcut;
}

} // namespace RecordJson
