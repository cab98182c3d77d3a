/*
 * Converts a Vantle, and maps from string to string, to and from JSON. The enum, the name table
 * and the bit mask describe the same members and drive the reader: a key becomes an index, the
 * index picks the case, and the mask decides whether null is accepted and whether absence is an
 * error. Map keys are written in code-point order, whatever order the map itself uses. An optional
 * string pool passed by the caller is shared by tags and map keys.
 */
#include "core/json/recordjson.h"

#include <algorithm>

namespace RecordJson {

namespace {

// The enumerators number the entries of `vantleMembers` from 0, and the reader casts a table index
// straight to this type. Both lists must keep the same order, or values would land in the wrong
// fields.
enum VantleMember {
    Id,
    Name,
    Target,
    Kind,
    Tags,
    Notes,
    CreatedAt,
    ModifiedAt,
    LastOpenedAt,
    OpenCount,
    BookmarkData,
    PerMacTargets,
    CustomIconData,
    CustomEmoji,
    CustomSymbolName,
    CustomSymbolColor,
    Favorite,
    OpenWithAppPath,
    OpenFolderInTerminal,
    ManualOrder,
    Shortcut,
};

constexpr JsonReader::MemberTable<21> vantleMembers({
    "id",
    "name",
    "target",
    "kind",
    "tags",
    "notes",
    "createdAt",
    "modifiedAt",
    "lastOpenedAt",
    "openCount",
    "bookmarkData",
    "perMacTargets",
    "customIconData",
    "customEmoji",
    "customSymbolName",
    "customSymbolColor",
    "favorite",
    "openWithAppPath",
    "openFolderInTerminal",
    "manualOrder",
    "shortcut",
});

// Widens to 64 bits before shifting; bit(Id) is 1 and bit(ManualOrder) is 1 shifted left by 19.
constexpr quint64 bit(VantleMember member)
{
    return quint64(1) << member;
}

// The nine members left out here are the optional ones. The mask is used twice in readVantle, to
// let null through for optional members and to find missing required ones, so moving a member in
// or out changes both.
constexpr quint64 requiredVantleMembers = bit(Id) | bit(Name) | bit(Target) | bit(Kind) |
                                          bit(Tags) | bit(Notes) | bit(CreatedAt) |
                                          bit(ModifiedAt) | bit(OpenCount) | bit(PerMacTargets) |
                                          bit(OpenFolderInTerminal) | bit(ManualOrder);

// UTF-16 code units reordered so that comparing them gives code-point order.
char16_t codePointOrder(char16_t c)
{
    // 0xE000 to 0xFFFF move down to 0xD800 to 0xF7FF, closing the gap that the surrogates leave.
    if (c >= 0xE000)
        return static_cast<char16_t>(c - 0x800);
    // Surrogates move up to 0xF800 to 0xFFFF, because a pair stands for a code point beyond
    // U+FFFF. U+1F600 begins with 0xD83D, which becomes 0xF83D and sorts after U+FF5E, which
    // becomes 0xF75E; the raw units would sort the other way round.
    if (c >= 0xD800)
        return static_cast<char16_t>(c + 0x2000);
    return c;
}

// A string that is a prefix of another sorts first. The reordering maps distinct units to distinct
// units, so two different keys never compare as equal.
bool lessByCodePoint(const QString &a, const QString &b)
{
    return std::lexicographical_compare(
        a.cbegin(), a.cend(), b.cbegin(), b.cend(),
        [](QChar x, QChar y) { return codePointOrder(x.unicode()) < codePointOrder(y.unicode()); });
}

} // namespace

void write(JsonWriter &writer, const QMap<QString, QString> &map)
{
    // QMap orders QString keys by raw UTF-16 units, which differs from code-point order once
    // surrogates occur, so a copy of the keys is sorted again.
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end(), lessByCodePoint);
    writer.beginObject();
    for (const QString &key : std::as_const(keys)) {
        writer.key(QStringView(key));
        writer.string(map.value(key));
    }
    writer.endObject();
}

// Accepts any key, and an empty object gives an empty map. `keyPool` may be null, in which case
// each key is decoded from UTF-8 by itself; values never go through the pool.
QMap<QString, QString> readStringMap(JsonReader::Element value, const JsonReader::Path &path,
                                     JsonReader::StringPool *keyPool)
{
    QMap<QString, QString> map;
    for (const auto field : JsonReader::object(value, path)) {
        const QString key =
            keyPool ? keyPool->string(field.key)
                    : QString::fromUtf8(field.key.data(), static_cast<qsizetype>(field.key.size()));
        // If a key comes up twice, insert replaces the earlier value.
        map.insert(key, JsonReader::string(field.value, JsonReader::Path(path, field.key)));
    }
    return map;
}

// Members are written in ascending order of their names, and unset optional ones are left out. The
// twelve required ones are written even when empty or zero, because readVantle insists on finding
// them.
void write(JsonWriter &writer, const Vantle &v)
{
    writer.beginObject();
    if (v.bookmarkData) {
        writer.key("bookmarkData");
        writer.base64(*v.bookmarkData);
    }
    writer.key("createdAt");
    writer.date(v.createdAt);
    if (v.customEmoji) {
        writer.key("customEmoji");
        writer.string(*v.customEmoji);
    }
    if (v.customIconData) {
        writer.key("customIconData");
        writer.base64(*v.customIconData);
    }
    if (v.customSymbolColor) {
        writer.key("customSymbolColor");
        writer.string(*v.customSymbolColor);
    }
    if (v.customSymbolName) {
        writer.key("customSymbolName");
        writer.string(*v.customSymbolName);
    }
    // Tests whether the value is set, not whether it is true: a stored false is written as false.
    if (v.favorite) {
        writer.key("favorite");
        writer.boolean(*v.favorite);
    }
    writer.key("id");
    writer.uuid(v.id);
    writer.key("kind");
    writer.string(v.kind.rawValue());
    if (v.lastOpenedAt) {
        writer.key("lastOpenedAt");
        writer.date(*v.lastOpenedAt);
    }
    writer.key("manualOrder");
    writer.integer(v.manualOrder);
    writer.key("modifiedAt");
    writer.date(v.modifiedAt);
    writer.key("name");
    writer.string(v.name);
    writer.key("notes");
    writer.string(v.notes);
    writer.key("openCount");
    writer.integer(v.openCount);
    writer.key("openFolderInTerminal");
    writer.boolean(v.openFolderInTerminal);
    if (v.openWithAppPath) {
        writer.key("openWithAppPath");
        writer.string(*v.openWithAppPath);
    }
    writer.key("perMacTargets");
    // An empty map still gives an empty object, as the member is required on reading.
    write(writer, v.perMacTargets);
    if (v.shortcut) {
        writer.key("shortcut");
        write(writer, *v.shortcut);
    }
    writer.key("tags");
    writer.beginArray();
    for (const QString &tag : v.tags)
        writer.string(tag);
    writer.endArray();
    writer.key("target");
    writer.string(v.target);
    writer.endObject();
}

Vantle readVantle(JsonReader::Element value, const JsonReader::Path &path,
                  JsonReader::StringPool *pool)
{
    using namespace JsonReader;
    // The defaults of a new Vantle (a fresh id, the current time) would only be
    // overwritten: leave them out.
    Vantle v{.id = QUuid(),
             .kind = VantleKind::Unknown,
             .createdAt = QDateTime(),
             .modifiedAt = QDateTime()};
    quint64 seen = 0;
    for (const auto field : object(value, path)) {
        const int index = vantleMembers.indexOf(field.key);
        if (index < 0)
            continue;
        const Path at(path, field.key);
        const Element e = field.value;
        // Marked before the null test, which matters only for optional members; those are not in
        // the required mask.
        seen |= quint64(1) << index;
        // Optional members that are null read as unset; required ones must hold a value.
        const bool optional = !(requiredVantleMembers & (quint64(1) << index));
        if (optional && isNull(e))
            continue;
        switch (static_cast<VantleMember>(index)) {
        case Id: v.id = uuid(e, at); break;
        case Name: v.name = string(e, at); break;
        case Target: v.target = string(e, at); break;
        case Kind: {
            const std::string_view raw = stringView(e, at);
            const auto kind = VantleKind::fromRawValue(raw);
            // The match is exact, so "Web" fails while "unknown" is a valid kind. The dereference
            // below depends on `fail` not returning.
            if (!kind)
                fail(at,
                     QStringLiteral("\"%1\" is not one of web, folder, file, email, app, unknown")
                         .arg(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()))));
            v.kind = *kind;
            break;
        }
        case Tags: {
            const Array tags = array(e, at);
            v.tags.reserve(static_cast<qsizetype>(tags.size()));
            size_t i = 0;
            for (const Element tag : tags) {
                const Path tagPath(at, i++);
                // Tags tend to recur between items, so the text is taken from the pool when the
                // caller supplies one.
                v.tags.append(pool ? pool->string(tag, tagPath) : string(tag, tagPath));
            }
            break;
        }
        case Notes: v.notes = string(e, at); break;
        case CreatedAt: v.createdAt = date(e, at); break;
        case ModifiedAt: v.modifiedAt = date(e, at); break;
        case LastOpenedAt: v.lastOpenedAt = date(e, at); break;
        case OpenCount: v.openCount = int64(e, at); break;
        case BookmarkData: v.bookmarkData = base64(e, at); break;
        case PerMacTargets: v.perMacTargets = readStringMap(e, at, pool); break;
        case CustomIconData: v.customIconData = base64(e, at); break;
        case CustomEmoji: v.customEmoji = string(e, at); break;
        case CustomSymbolName: v.customSymbolName = string(e, at); break;
        case CustomSymbolColor: v.customSymbolColor = string(e, at); break;
        case Favorite: v.favorite = boolean(e, at); break;
        case OpenWithAppPath: v.openWithAppPath = string(e, at); break;
        case OpenFolderInTerminal: v.openFolderInTerminal = boolean(e, at); break;
        case ManualOrder: v.manualOrder = int64(e, at); break;
        case Shortcut: v.shortcut = readKeyboardShortcut(e, at); break;
        }
    }
    vantleMembers.requireAll(seen, requiredVantleMembers, path);
    return v;
}

} // namespace RecordJson
