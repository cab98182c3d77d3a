/*
 * Converts parsed JSON elements to Qt values and throws when a value does not fit, so a caller
 * gets either a proper value or a JsonReadError, not a default. The readers check the element's
 * type first, and dates, identifiers and Base64 then pass from stringView to their own parsers.
 * Failures end in fail, which turns the chain of Path objects into text. StringPool is a hash
 * table that hands out shared strings; its keys are views into the parsed document, which must
 * therefore outlive it.
 */
#include "core/json/jsonreader.h"

#include "core/json/base64.h"
#include "core/json/jsonscalars.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace JsonReader {

namespace {

QString typeName(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: return u"an array"_s;
    case simdjson::dom::element_type::OBJECT: return u"an object"_s;
    // simdjson sorts numbers by how they are written: 5 is INT64, 18446744073709551615 is UINT64
    // and 5.0 is DOUBLE. The user sees one name for the three.
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE: return u"a number"_s;
    case simdjson::dom::element_type::STRING: return u"a string"_s;
    case simdjson::dom::element_type::BOOL: return u"true or false"_s;
    case simdjson::dom::element_type::NULL_VALUE: return u"null"_s;
    }
    return u"a value"_s;
}

// Yields messages such as "tags[2]: expected a string, found null". Callers rely on it not
// returning, as their result is unset at that point.
[[noreturn]] void wrongType(Element value, const Path &path, const QString &expected)
{
    fail(path, u"expected %1, found %2"_s.arg(expected, typeName(value)));
}

// A 64-bit hash of a short text, eight bytes a step.
quint64 hashText(std::string_view text)
{
    constexpr quint64 multiplier = 0x9E3779B97F4A7C15ull;
    // Starting from the length separates texts whose packed bytes are equal, such as "a" and a
    // zero byte followed by "a".
    quint64 hash = text.size() * multiplier;
    size_t i = 0;
    // A text of 20 bytes takes two steps here and leaves 4 bytes for `rest`.
    for (; i + 8 <= text.size(); i += 8) {
        quint64 word;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ word) * multiplier;
        hash ^= hash >> 29;
    }
    // Packs the up to seven bytes left over into one word: "abc" becomes 0x616263.
    quint64 rest = 0;
    for (; i < text.size(); ++i)
        rest = rest << 8 | static_cast<unsigned char>(text[i]);
    hash = (hash ^ rest) * multiplier;
    // A multiplication only carries bits upwards; the slot is taken from the
    // low bits, so every bit is mixed down into them.
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    hash *= 0xC4CEB9FE1A85EC53ull;
    return hash ^ hash >> 33;
}

QString quoted(std::string_view text)
{
    // Counted in bytes of UTF-8, not characters: a text of 50 bytes shows its first 40 and an
    // ellipsis.
    constexpr size_t shown = 40;
    QString result =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(text.size(), shown)));
    return u'"' + result + (text.size() > shown ? u"…\""_s : u"\""_s);
}

} // namespace

QString Path::toString() const
{
    if (!m_parent)
        return u"the document"_s;
    QString text;
    // Collect from the leaf up, then write from the root down.
    std::vector<const Path *> chain;
    // Stops before the root, which has no parent and no name. For "items[3].kind" the chain holds
    // kind, 3, items.
    for (const Path *p = this; p && p->m_parent; p = p->m_parent)
        chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path *p = *it;
        if (p->m_isIndex) {
            text += u'[' + QString::number(p->m_index) + u']';
        } else {
            // A dot goes between members only: none before the first, and none before an index.
            if (!text.isEmpty())
                text += u'.';
            text +=
                QString::fromUtf8(p->m_member.data(), static_cast<qsizetype>(p->m_member.size()));
        }
    }
    return text;
}

// The text is made before throwing, while the Path objects on the callers' stacks still exist; the
// exception carries only the finished string.
void fail(const Path &path, const QString &problem)
{
    throw JsonReadError(path.toString() + u": "_s + problem);
}

bool isNull(Element value)
{
    return value.is_null();
}

Object object(Element value, const Path &path)
{
    Object result;
    if (value.get(result) != simdjson::SUCCESS)
        wrongType(value, path, u"an object"_s);
    return result;
}

Array array(Element value, const Path &path)
{
    Array result;
    if (value.get(result) != simdjson::SUCCESS)
        wrongType(value, path, u"an array"_s);
    return result;
}

// The view points into the parser's memory and ends with the parsed document; `string` makes a
// copy that may be kept.
std::string_view stringView(Element value, const Path &path)
{
    std::string_view result;
    if (value.get(result) != simdjson::SUCCESS)
        wrongType(value, path, u"a string"_s);
    return result;
}

QString string(Element value, const Path &path)
{
    const std::string_view text = stringView(value, path);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString StringPool::string(Element value, const Path &path)
{
    return string(stringView(value, path));
}

QString StringPool::string(std::string_view text)
{
    // Checked before the search, as the text may have to be added. An empty table grows to 64
    // slots, which take 32 texts; the next call makes it 128. The free half also guarantees that
    // the search below ends at an unused slot.
    if (2 * (m_used + 1) > m_slots.size())
        grow();
    const quint64 hash = hashText(text);
    const size_t mask = m_slots.size() - 1;
    // The size is a power of two, so the mask acts as a remainder and the step after the last slot
    // wraps to 0.
    for (size_t i = static_cast<size_t>(hash) & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (!slot.used) {
            // Stores the view itself, not a copy of the bytes.
            slot = Slot{hash, text,
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), true};
            ++m_used;
            return slot.string;
        }
        // Different texts can share a hash, so the text decides; comparing hashes first skips
        // nearly all needless text comparisons.
        if (slot.hash == hash && slot.text == text)
            return slot.string;
    }
}

void StringPool::grow()
{
    const size_t size = std::max<size_t>(64, m_slots.size() * 2);
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    const size_t mask = m_slots.size() - 1;
    for (Slot &slot : old) {
        if (!slot.used)
            continue;
        // The slot depends on the table's size, so each entry is placed anew, from its stored
        // hash. The old entries are all different, so finding a free slot is enough.
        size_t i = static_cast<size_t>(slot.hash) & mask;
        while (m_slots[i].used)
            i = (i + 1) & mask;
        m_slots[i] = std::move(slot);
    }
}

qint64 int64(Element value, const Path &path)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64: return value.get_int64().value_unsafe();
    // simdjson uses this type only for integers above the largest qint64.
    case simdjson::dom::element_type::UINT64: fail(path, u"the number is too large"_s);
    case simdjson::dom::element_type::DOUBLE: {
        // A number with an exact integral value, such as 1.0, is accepted;
        // 2^63 and above is not representable.
        const double d = value.get_double().value_unsafe();
        if (std::trunc(d) != d)
            fail(path, u"expected a whole number"_s);
        // Must precede the cast, since converting a double outside the range is undefined. The
        // lower bound, -2^63, is itself allowed.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            fail(path, u"the number is too large"_s);
        return static_cast<qint64>(d);
    }
    default: wrongType(value, path, u"a whole number"_s);
    }
}

quint32 uint32(Element value, const Path &path)
{
    // Going through int64 accepts 1.0 and rejects 1.5 here too. Without the range check 4294967296
    // would wrap to 0.
    const qint64 result = int64(value, path);
    if (result < 0 || result > std::numeric_limits<quint32>::max())
        fail(path, u"expected a whole number from 0 to 4294967295"_s);
    return static_cast<quint32>(result);
}

double number(Element value, const Path &path)
{
    double result;
    // Integers are accepted as well and converted, so 3 reads as 3.0.
    if (value.get(result) != simdjson::SUCCESS)
        wrongType(value, path, u"a number"_s);
    return result;
}

bool boolean(Element value, const Path &path)
{
    bool result;
    if (value.get(result) != simdjson::SUCCESS)
        wrongType(value, path, u"true or false"_s);
    return result;
}

QDateTime date(Element value, const Path &path)
{
    const std::string_view text = stringView(value, path);
    const auto result = JsonScalars::parseDate(text);
    if (!result)
        fail(path, quoted(text) + u" is not a date like \"2024-05-01T10:00:00Z\""_s);
    return *result;
}

QUuid uuid(Element value, const Path &path)
{
    const std::string_view text = stringView(value, path);
    const auto result = JsonScalars::parseUuid(text);
    if (!result)
        fail(path, quoted(text) + u" is not an identifier (UUID)"_s);
    return *result;
}

QByteArray base64(Element value, const Path &path)
{
    const std::string_view text = stringView(value, path);
    auto result = Base64::decode(text);
    if (!result)
        fail(path, u"the data is not valid Base64"_s);
    // The array sits inside the optional, so it has to be moved out explicitly to avoid a copy.
    return std::move(*result);
}

} // namespace JsonReader
