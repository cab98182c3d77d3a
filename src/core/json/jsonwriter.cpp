#include "core/json/jsonwriter.h"

#include "core/json/base64.h"
#include "core/json/jsonscalars.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// Copies the leading run of UTF-16 units that are written as they are
// (printable ASCII other than '"', '\\' and '/'), eight at a time, narrowed
// to bytes. Returns how many units were copied; the rest takes the slow path.
size_t copyPlainRun(const char16_t *p, size_t count, char *out)
{
    size_t done = 0;
#if defined(__SSE2__)
    // 0x20 <= c < 0x80 as one unsigned comparison, made signed for SSE2.
    const __m128i low = _mm_set1_epi16(0x20);
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i limit = _mm_set1_epi16(static_cast<short>(0x8060));
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    const __m128i slash = _mm_set1_epi16('/');
    for (; done + 8 <= count; done += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + done));
        const __m128i inRange =
            _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(units, low), bias), limit);
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
            _mm_cmpeq_epi16(units, slash));
        const int plain = _mm_movemask_epi8(_mm_andnot_si128(special, inRange));
        // Eight bytes are stored either way (the caller reserved room for
        // them); only the units before the first other one count.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + done), _mm_packus_epi16(units, units));
        if (plain != 0xFFFF)
            return done + static_cast<size_t>(std::countr_one(static_cast<unsigned>(plain)) / 2);
    }
#else
    Q_UNUSED(p);
    Q_UNUSED(count);
    Q_UNUSED(out);
#endif
    return done;
}

// Written as it is: printable ASCII other than '"', '\\' and '/'.
bool isPlain(char16_t c)
{
    return c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\' && c != u'/';
}

} // namespace

JsonWriter::JsonWriter(JsonBuffer &out, Layout layout)
    : m_out(out)
    , m_layout(layout)
{
    m_out.clear();
}

void JsonWriter::setDrain(size_t pieceSize, Drain drain)
{
    m_pieceSize = pieceSize;
    m_drain = std::move(drain);
}

bool JsonWriter::drain()
{
    // A value that could not be written spoils the document: none of it goes
    // out after that.
    if (!m_stopped && (!ok() || !m_drain(m_out.text())))
        m_stopped = true;
    m_out.clear();
    return !m_stopped;
}

void JsonWriter::newline(bool comma)
{
    // The comma, the line break and the indent in one step.
    const size_t indent = m_hasElements.size() * 2;
    char *const start = m_out.reserve(indent + 2);
    char *out = start;
    if (comma)
        *out++ = ',';
    *out++ = '\n';
    std::memset(out, ' ', indent);
    m_out.commit(static_cast<size_t>(out - start) + indent);
}

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasElements.empty())
        return;
    const bool comma = m_hasElements.back();
    m_hasElements.back() = true;
    if (m_layout == Layout::Compact) {
        if (comma)
            put(',');
        return;
    }
    newline(comma);
}

void JsonWriter::beginObject()
{
    beforeValue();
    put('{');
    m_hasElements.push_back(false);
}

void JsonWriter::endObject()
{
    const bool hadElements = m_hasElements.back() != 0;
    m_hasElements.pop_back();
    if (hadElements && m_layout == Layout::Pretty)
        newline(false);
    put('}');
}

void JsonWriter::beginArray()
{
    beforeValue();
    put('[');
    m_hasElements.push_back(false);
}

void JsonWriter::endArray()
{
    endObject();
    m_out.back() = ']';
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    const bool pretty = m_layout == Layout::Pretty;
    char *out = m_out.reserve(name.size() + 5);
    *out = '"';
    std::memcpy(out + 1, name.data(), name.size());
    // Four bytes either way (a fixed-size copy); only the separator's own count.
    std::memcpy(out + 1 + name.size(), pretty ? "\" : " : "\":  ", 4);
    m_out.commit(name.size() + (pretty ? 5 : 3));
    m_afterKey = true;
}

void JsonWriter::key(QStringView name)
{
    beforeValue();
    appendEscaped(name);
    put(m_layout == Layout::Pretty ? std::string_view(" : ") : std::string_view(":"));
    m_afterKey = true;
}

void JsonWriter::string(QStringView text)
{
    beforeValue();
    appendEscaped(text);
}

void JsonWriter::appendEscaped(QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    // At most six bytes a UTF-16 unit ("\u001f"), plus the quotes.
    char *const start = m_out.reserve(static_cast<size_t>(text.size()) * 6 + 2);
    char *out = start;
    *out++ = '"';
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const size_t plain = copyPlainRun(p, static_cast<size_t>(end - p), out);
        p += plain;
        out += plain;
        // The last few units, or those before the one that stopped the run.
        while (p < end && isPlain(*p))
            *out++ = static_cast<char>(*p++);
        if (p == end)
            break;
        const char16_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case u'"': *out++ = '\\', *out++ = '"'; break;
            case u'\\': *out++ = '\\', *out++ = '\\'; break;
            case u'/': *out++ = '\\', *out++ = '/'; break;
            case u'\n': *out++ = '\\', *out++ = 'n'; break;
            case u'\r': *out++ = '\\', *out++ = 'r'; break;
            case u'\t': *out++ = '\\', *out++ = 't'; break;
            case u'\b': *out++ = '\\', *out++ = 'b'; break;
            case u'\f': *out++ = '\\', *out++ = 'f'; break;
            default:
                // Every other ASCII unit is plain and was copied above: this
                // is a control character.
                std::memcpy(out, "\\u00", 4);
                out[4] = hex[c >> 4];
                out[5] = hex[c & 0xF];
                out += 6;
            }
            continue;
        }
        char32_t code = c;
        if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
            code = QChar::surrogateToUcs4(c, *p++);
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form; write the replacement character
            // so the document stays valid UTF-8.
            code = 0xFFFD;
        }
        if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | code >> 6);
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            *out++ = static_cast<char>(0xE0 | code >> 12);
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | code >> 18);
            *out++ = static_cast<char>(0x80 | (code >> 12 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code >> 6 & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    *out++ = '"';
    m_out.commit(static_cast<size_t>(out - start));
}

void JsonWriter::integer(qint64 value)
{
    beforeValue();
    char *out = m_out.reserve(24);
    m_out.commit(static_cast<size_t>(std::to_chars(out, out + 24, value).ptr - out));
}

void JsonWriter::unsignedInteger(quint64 value)
{
    beforeValue();
    char *out = m_out.reserve(24);
    m_out.commit(static_cast<size_t>(std::to_chars(out, out + 24, value).ptr - out));
}

void JsonWriter::number(double value)
{
    beforeValue();
    if (!std::isfinite(value)) {
        fail(u"a number that is not finite cannot be written"_s);
        put('0');
        return;
    }
    // Shortest text that reads back to the same double; integral values have no
    // fraction ("30", not "30.0"). From 2^53 on, the shortest text can be a run
    // of digits too long for a 64-bit integer ("21234567890123456512"), which
    // a reader takes for an integer and refuses: those are written with an
    // exponent, which reads as a double.
    constexpr double exactIntegers = 9007199254740992.0; // 2^53
    char *out = m_out.reserve(32);
    const auto written = std::fabs(value) < exactIntegers
                             ? std::to_chars(out, out + 32, value)
                             : std::to_chars(out, out + 32, value, std::chars_format::scientific);
    m_out.commit(static_cast<size_t>(written.ptr - out));
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::null()
{
    beforeValue();
    put(std::string_view("null"));
}

void JsonWriter::date(const QDateTime &date)
{
    beforeValue();
    char *out = m_out.reserve(JsonScalars::dateSize + 2);
    *out = '"';
    if (!JsonScalars::writeDate(out + 1, date)) {
        fail(u"an invalid date cannot be written"_s);
        put(std::string_view("\"\""));
        return;
    }
    out[JsonScalars::dateSize + 1] = '"';
    m_out.commit(JsonScalars::dateSize + 2);
}

void JsonWriter::uuid(const QUuid &id)
{
    beforeValue();
    char *out = m_out.reserve(JsonScalars::uuidSize + 2);
    *out = '"';
    JsonScalars::writeUuid(out + 1, id);
    out[JsonScalars::uuidSize + 1] = '"';
    m_out.commit(JsonScalars::uuidSize + 2);
}

void JsonWriter::base64(const QByteArray &bytes)
{
    beforeValue();
    const size_t size = Base64::encodedSize(static_cast<size_t>(bytes.size()));
    char *out = m_out.reserve(size + 2);
    *out = '"';
    Base64::write(out + 1, bytes);
    out[size + 1] = '"';
    m_out.commit(size + 2);
}

void JsonWriter::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}
