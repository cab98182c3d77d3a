/*
 * Converts search engine definitions, singly or as a list, to and from JSON objects of five
 * members. The list functions hand each element to the single-engine ones, so both share one form.
 * Reading matches members by name, while writing emits them in a fixed order.
 */
#include "core/json/recordjson.h"

namespace RecordJson {

namespace {
// A name's position here is its case number in readSearchEngine and its bit in `seen`: reorder
// them together.
constexpr JsonReader::MemberTable<5> engineMembers({"id", "name", "urlTemplate", "conversions",
                                                    "shortcode"});
} // namespace

void write(JsonWriter &writer, const SearchEngineDefinition &engine)
{
    writer.beginObject();
    // The writer does not sort, so these calls must stay in name order.
    writer.key("conversions");
    writer.string(engine.conversions);
    writer.key("id");
    writer.uuid(engine.id);
    writer.key("name");
    writer.string(engine.name);
    writer.key("shortcode");
    writer.string(engine.shortcode);
    writer.key("urlTemplate");
    writer.string(engine.urlTemplate);
    writer.endObject();
}

SearchEngineDefinition readSearchEngine(JsonReader::Element value, const JsonReader::Path &path)
{
    SearchEngineDefinition engine{.id = QUuid()};
    quint64 seen = 0;
    for (const auto field : JsonReader::object(value, path)) {
        const int index = engineMembers.indexOf(field.key);
        if (index < 0)
            continue;
        const JsonReader::Path at(path, field.key);
        switch (index) {
        case 0: engine.id = JsonReader::uuid(field.value, at); break;
        case 1: engine.name = JsonReader::string(field.value, at); break;
        case 2: engine.urlTemplate = JsonReader::string(field.value, at); break;
        case 3: engine.conversions = JsonReader::string(field.value, at); break;
        case 4: engine.shortcode = JsonReader::string(field.value, at); break;
        }
        // Shortcode, at index 4, sets 0b10000; a sixth member also needs a sixth bit in the mask
        // below.
        seen |= quint64(1) << index;
    }
    engineMembers.requireAll(seen, 0b11111, path);
    return engine;
}

void write(JsonWriter &writer, const QList<SearchEngineDefinition> &engines)
{
    // An empty list gives "[]" in either layout.
    writer.beginArray();
    for (const SearchEngineDefinition &engine : engines)
        write(writer, engine);
    writer.endArray();
}

QList<SearchEngineDefinition> readSearchEngines(JsonReader::Element value,
                                                const JsonReader::Path &path)
{
    QList<SearchEngineDefinition> engines;
    // Puts the element's position in its path: the third is read under 2.
    size_t index = 0;
    for (const auto element : JsonReader::array(value, path))
        engines.append(readSearchEngine(element, JsonReader::Path(path, index++)));
    return engines;
}

} // namespace RecordJson
