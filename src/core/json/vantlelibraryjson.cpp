/*
 * Converts a whole VantleLibrary to and from JSON, leaving items and settings to their own
 * functions. Deleted records form one flat array in which identifiers and dates alternate, and
 * reading pairs them up again. The settings may be absent or null; the other four members are
 * required.
 */
#include "core/json/jsonscalars.h"
#include "core/json/recordjson.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace RecordJson {

namespace {

// In the order of the names in `libraryMembers`, whose index is cast to this type.
enum LibraryMember { Version, Items, Deleted, SavedAt, Settings };

constexpr JsonReader::MemberTable<5> libraryMembers({"version", "items", "deleted", "savedAt",
                                                     "settings"});

} // namespace

void write(JsonWriter &writer, const VantleLibrary &library)
{
    writer.beginObject();
    // The records of `deleted` carry no order; they are written by id so that
    // equal libraries give equal files.
    QList<QUuid> deletedIds = library.deleted.keys();
    // Compares the 16 bytes of each id, most significant first, which is the order of their
    // hexadecimal text.
    std::sort(deletedIds.begin(), deletedIds.end(),
              [](const QUuid &a, const QUuid &b) { return a.toRfc4122() < b.toRfc4122(); });
    writer.key("deleted");
    writer.beginArray();
    for (const QUuid &id : std::as_const(deletedIds)) {
        writer.uuid(id);
        writer.date(library.deleted.value(id));
        // Asked only after a complete id and date pair. A false result ends the loop early, but
        // the array and the object are still closed below.
        if (!writer.mayDrain())
            break;
    }
    writer.endArray();
    writer.key("items");
    writer.beginArray();
    for (const Vantle &item : library.items) {
        write(writer, item);
        if (!writer.mayDrain())
            break;
    }
    writer.endArray();
    writer.key("savedAt");
    writer.date(library.savedAt);
    if (library.settings) {
        writer.key("settings");
        write(writer, *library.settings);
    }
    writer.key("version");
    writer.integer(library.version);
    writer.endObject();
}

VantleLibrary readLibrary(JsonReader::Element value, const JsonReader::Path &path)
{
    using namespace JsonReader;
    VantleLibrary library{.savedAt = QDateTime()};
    quint64 seen = 0;
    for (const auto field : object(value, path)) {
        const int index = libraryMembers.indexOf(field.key);
        if (index < 0)
            continue;
        const Path at(path, field.key);
        const Element e = field.value;
        seen |= quint64(1) << index;
        switch (static_cast<LibraryMember>(index)) {
        case Version: library.version = int64(e, at); break;
        case Items: {
            const Array items = array(e, at);
            library.items.reserve(static_cast<qsizetype>(items.size()));
            // One pool serves all items of the array, so tags and `perMacTargets` keys are shared
            // across them.
            StringPool pool;
            size_t i = 0;
            for (const Element item : items)
                library.items.append(readVantle(item, Path(at, i++), &pool));
            break;
        }
        case Deleted: {
            const Array records = array(e, at);
            if (records.size() % 2 != 0)
                fail(at, u"expected identifier and date pairs, found an odd number of elements"_s);
            library.deleted.reserve(static_cast<qsizetype>(records.size() / 2));
            size_t i = 0;
            // Lives outside the loop to carry an id to the next element: for A, d1, B, d2, index 0
            // stores A and index 1 inserts d1 under it. The even count checked above gives each id
            // a date.
            QUuid id;
            for (const Element element : records) {
                const Path elementPath(at, i);
                if (i++ % 2 == 0)
                    id = uuid(element, elementPath);
                else
                    library.deleted.insert(id, date(element, elementPath));
            }
            break;
        }
        case SavedAt: library.savedAt = date(e, at); break;
        case Settings:
            if (!isNull(e))
                library.settings = readSyncedSettings(e, at);
            break;
        }
    }
    // Bits 0 to 3 are Version, Items, Deleted and SavedAt; Settings is bit 4 and may be missing.
    libraryMembers.requireAll(seen, 0b1111, path);
    return library;
}

} // namespace RecordJson
