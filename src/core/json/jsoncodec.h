#pragma once

#include "core/json/jsonwriter.h"
#include "core/model/vantlelibrary.h"
#include "core/support/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace simdjson::dom {
class parser;
}

// Reads and writes the documents of the data file and its parts. One codec
// keeps its parser and buffers between calls, so a long-lived codec (the
// store's) reads and writes a large library without fresh allocations each time.
//
// Reading is strict: one value of the wrong type, a missing required member or
// text that is not valid UTF-8 fails the whole document, with a message naming
// the place. Writing sorts members by name and checks that the result is valid
// UTF-8 before handing it out.
class JsonCodec {
public:
    using Layout = JsonWriter::Layout;

    JsonCodec();
    ~JsonCodec();
    JsonCodec(const JsonCodec &) = delete;
    JsonCodec &operator=(const JsonCodec &) = delete;

    Result<VantleLibrary> decodeLibrary(QByteArrayView json);
    // Reads in place, without a copy, when `json` has room for the parser's
    // padding behind its end (see readingCapacity).
    Result<VantleLibrary> decodeLibrary(const QByteArray &json);

    // Bytes to reserve behind a document read from a file so that decoding
    // needs no copy of it.
    static qsizetype readingPadding();
    // The bytes stay valid until the next call on this codec.
    Result<QByteArrayView> encodeLibrary(const VantleLibrary &library,
                                         Layout layout = Layout::Pretty);
    // Takes the next piece of a document; false to stop.
    using Sink = std::function<bool(QByteArrayView)>;
    // Writes the library to `sink` in pieces of at least `pieceSize` bytes
    // (the last may be smaller), each whole UTF-8 text, without ever holding
    // all of it. None on success, else the error; a sink that refuses a piece
    // is given no more.
    std::optional<QString> encodeLibrary(const VantleLibrary &library, Layout layout,
                                         size_t pieceSize, const Sink &sink);

    Result<Vantle> decodeVantle(QByteArrayView json);
    Result<KeyboardShortcut> decodeKeyboardShortcut(QByteArrayView json);
    Result<QList<SearchEngineDefinition>> decodeSearchEngines(QByteArrayView json);
    Result<SyncedSettings> decodeSyncedSettings(QByteArrayView json);

    // Single records, for the preferences and for tests.
    static QByteArray encode(const Vantle &vantle, Layout layout = Layout::Pretty);
    static QByteArray encode(const KeyboardShortcut &shortcut);
    static QByteArray encode(const QList<SearchEngineDefinition> &engines);
    static QByteArray encode(const SyncedSettings &settings, Layout layout = Layout::Pretty);

private:
    template <typename T, typename Read> Result<T> decode(QByteArrayView json, Read read);
    template <typename T, typename Read>
    Result<T> decodePadded(const char *data, size_t size, Read read);

    std::unique_ptr<simdjson::dom::parser> m_parser;
    std::unique_ptr<char[]> m_input;
    size_t m_inputCapacity = 0;
    JsonBuffer m_output;
};
