#pragma once

#include "core/json/jsonreader.h"
#include "core/json/jsonwriter.h"
#include "core/model/vantlelibrary.h"

// The JSON form of each record of the data file. Writers emit members sorted by
// name; readers are strict (JsonReader) and ignore members they do not know.
namespace RecordJson {

void write(JsonWriter &writer, const KeyboardShortcut &shortcut);
KeyboardShortcut readKeyboardShortcut(JsonReader::Element value, const JsonReader::Path &path);

void write(JsonWriter &writer, const SearchEngineDefinition &engine);
SearchEngineDefinition readSearchEngine(JsonReader::Element value, const JsonReader::Path &path);
void write(JsonWriter &writer, const QList<SearchEngineDefinition> &engines);
QList<SearchEngineDefinition> readSearchEngines(JsonReader::Element value,
                                                const JsonReader::Path &path);

void write(JsonWriter &writer, const SyncedSettings &settings);
SyncedSettings readSyncedSettings(JsonReader::Element value, const JsonReader::Path &path);

void write(JsonWriter &writer, const Vantle &vantle);
// `pool`, when given, shares recurring texts between the Vantles of one document.
Vantle readVantle(JsonReader::Element value, const JsonReader::Path &path,
                  JsonReader::StringPool *pool = nullptr);

void write(JsonWriter &writer, const VantleLibrary &library);
VantleLibrary readLibrary(JsonReader::Element value, const JsonReader::Path &path);

// A JSON object of strings, members in code-point order of their names.
void write(JsonWriter &writer, const QMap<QString, QString> &map);
QMap<QString, QString> readStringMap(JsonReader::Element value, const JsonReader::Path &path,
                                     JsonReader::StringPool *keyPool = nullptr);

} // namespace RecordJson
