/*
 * Turns JSON text into the application's records and back. For reading, the text is put where
 * simdjson can read past its end, parsed, and the root element handed to a RecordJson reader; a
 * JsonReadError thrown anywhere below comes back as a failed Result. For writing, a JsonWriter
 * fills a buffer, and a library's text is checked before it counts as written. The parser, the
 * input buffer and the output buffer are members reused by successive calls, so one codec serves
 * one call at a time.
 */
#include "core/json/jsoncodec.h"

#include "core/json/recordjson.h"

#include <cstring>
#include <simdjson.h>

using namespace Qt::StringLiterals;

namespace {

// Gives only the middle of a sentence: decodePadded puts "The data cannot be read: " before it and
// a full stop after it.
QString parseErrorMessage(simdjson::error_code error)
{
    switch (error) {
    case simdjson::UTF8_ERROR: return u"the text is not valid UTF-8"_s;
    case simdjson::EMPTY: return u"the file is empty"_s;
    case simdjson::STRING_ERROR: return u"a string holds an invalid escape or character"_s;
    case simdjson::NUMBER_ERROR: return u"a number cannot be read"_s;
    case simdjson::CAPACITY: return u"the document is too large"_s;
    case simdjson::DEPTH_ERROR: return u"the document is nested too deeply"_s;
    default:
        return u"it is not valid JSON ("_s + QString::fromUtf8(simdjson::error_message(error)) +
               u')';
    }
}

bool isValidText(std::string_view text)
{
    return simdjson::validate_utf8(text.data(), text.size());
}

// None when `writer` wrote every value and its output was valid UTF-8, else
// why the library cannot be written.
std::optional<QString> checkWritten(const JsonWriter &writer, bool validText)
{
    if (!writer.ok())
        return u"The library cannot be written: "_s + writer.error() + u'.';
    // The writer never produces invalid UTF-8; this guards the file against a
    // fault in it all the same, since the output replaces the user's data.
    if (!validText)
        return u"The library cannot be written: the text is not valid UTF-8."_s;
    return std::nullopt;
}

template <typename Write> QByteArray writeOne(JsonWriter::Layout layout, Write write)
{
    JsonBuffer out;
    JsonWriter writer(out, layout);
    write(writer);
    // Must be a copy: the view points into `out`, which is freed on return.
    return out.view().toByteArray();
}

} // namespace

JsonCodec::JsonCodec()
    : m_parser(std::make_unique<simdjson::dom::parser>())
{}

// Defined here, where simdjson's parser is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
JsonCodec::~JsonCodec() = default;

template <typename T, typename Read> Result<T> JsonCodec::decode(QByteArrayView json, Read read)
{
    // simdjson reads a little past the end of its input: copy into a padded
    // buffer that is reused from call to call.
    const size_t size = static_cast<size_t>(json.size());
    const size_t needed = size + simdjson::SIMDJSON_PADDING;
    // The old contents need not survive, since the whole document is copied in anew.
    if (needed > m_inputCapacity) {
        m_input = std::make_unique_for_overwrite<char[]>(needed);
        m_inputCapacity = needed;
    }
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (size)
        std::memcpy(m_input.get(), json.data(), size);
    // The buffer is allocated uninitialised and may still hold the tail of a longer, earlier
    // document, so the bytes behind the text are cleared on each call.
    std::memset(m_input.get() + size, 0, simdjson::SIMDJSON_PADDING);
    return decodePadded<T>(m_input.get(), size, read);
}

template <typename T, typename Read>
Result<T> JsonCodec::decodePadded(const char *data, size_t size, Read read)
{
    // A byte-order mark, which some editors put before UTF-8 text, is no part
    // of the document.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        // Only the start moves, so the padding still follows the text: a mark and "{}" are 5
        // bytes, of which the last 2 remain.
        data += 3;
        size -= 3;
    }
    simdjson::dom::element root;
    // The `false` tells simdjson not to make its own padded copy, so the caller must have provided
    // the padding. `root` refers to memory of m_parser and is good only until the next parse.
    const auto error = m_parser->parse(data, size, false).get(root);
    if (error)
        return Result<T>::failure(u"The data cannot be read: "_s + parseErrorMessage(error) + u'.');
    try {
        // The temporary root path lives until this full expression ends, so the paths built below
        // may point to it.
        return read(root, JsonReader::Path());
    } catch (const JsonReader::JsonReadError &readError) {
        return Result<T>::failure(u"The data cannot be read: "_s + readError.message() + u'.');
    }
}

qsizetype JsonCodec::readingPadding()
{
    // A 1000-byte document needs a capacity of 1000 plus this value to be read in place by
    // decodeLibrary.
    return simdjson::SIMDJSON_PADDING;
}

Result<VantleLibrary> JsonCodec::decodeLibrary(const QByteArray &json)
{
    // Both sizes are signed: an array over foreign memory reports capacity 0, the difference is
    // then zero or negative, and the copying way is taken.
    if (json.capacity() - json.size() >= readingPadding())
        return decodePadded<VantleLibrary>(json.constData(), static_cast<size_t>(json.size()),
                                           RecordJson::readLibrary);
    // The explicit view selects the other overload; passing `json` itself would call this function
    // again without end.
    return decodeLibrary(QByteArrayView(json));
}

// Goes through the copy, since a view tells nothing about the memory behind its end.
Result<VantleLibrary> JsonCodec::decodeLibrary(QByteArrayView json)
{
    return decode<VantleLibrary>(json, RecordJson::readLibrary);
}

Result<Vantle> JsonCodec::decodeVantle(QByteArrayView json)
{
    return decode<Vantle>(json, [](JsonReader::Element value, const JsonReader::Path &path) {
        return RecordJson::readVantle(value, path);
    });
}

Result<KeyboardShortcut> JsonCodec::decodeKeyboardShortcut(QByteArrayView json)
{
    return decode<KeyboardShortcut>(json, RecordJson::readKeyboardShortcut);
}

Result<QList<SearchEngineDefinition>> JsonCodec::decodeSearchEngines(QByteArrayView json)
{
    return decode<QList<SearchEngineDefinition>>(json, RecordJson::readSearchEngines);
}

Result<SyncedSettings> JsonCodec::decodeSyncedSettings(QByteArrayView json)
{
    return decode<SyncedSettings>(json, RecordJson::readSyncedSettings);
}

Result<QByteArrayView> JsonCodec::encodeLibrary(const VantleLibrary &library, Layout layout)
{
    JsonWriter writer(m_output, layout);
    RecordJson::write(writer, library);
    if (const auto error = checkWritten(writer, isValidText(m_output.text())))
        return Result<QByteArrayView>::failure(*error);
    return m_output.view();
}

std::optional<QString> JsonCodec::encodeLibrary(const VantleLibrary &library, Layout layout,
                                                size_t pieceSize, const Sink &sink)
{
    JsonWriter writer(m_output, layout);
    bool validText = true;
    writer.setDrain(pieceSize, [&](std::string_view piece) {
        // Each piece is checked on its own before the sink sees it, so invalid text is not handed
        // over. A character split between two pieces would fail here.
        validText = isValidText(piece);
        return validText &&
               sink(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    RecordJson::write(writer, library);
    // Comes before the check below, because the last piece can still change `validText`.
    const bool handedOver = writer.drain();
    // Invalid text also makes the drain answer false, so this error is looked at first; the
    // message about stopping is left for a sink that refused.
    if (auto error = checkWritten(writer, validText))
        return error;
    if (!handedOver)
        return u"The library cannot be written: writing it was stopped."_s;
    return std::nullopt;
}

QByteArray JsonCodec::encode(const Vantle &vantle, Layout layout)
{
    return writeOne(layout, [&](JsonWriter &writer) { RecordJson::write(writer, vantle); });
}

QByteArray JsonCodec::encode(const KeyboardShortcut &shortcut)
{
    return writeOne(Layout::Compact,
                    [&](JsonWriter &writer) { RecordJson::write(writer, shortcut); });
}

QByteArray JsonCodec::encode(const QList<SearchEngineDefinition> &engines)
{
    return writeOne(Layout::Compact,
                    [&](JsonWriter &writer) { RecordJson::write(writer, engines); });
}

QByteArray JsonCodec::encode(const SyncedSettings &settings, Layout layout)
{
    return writeOne(layout, [&](JsonWriter &writer) { RecordJson::write(writer, settings); });
}
