#include "core/json/jsonreader.h"

#include "core/json/base64.h"
#include "core/json/jsonscalars.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace JsonReader {

namespace {

QString typeName(Element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::ARRAY: return u"an array"_s;
    case simdjson::dom::element_type::OBJECT: return u"an object"_s;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64:
    case simdjson::dom::element_type::DOUBLE: return u"a number"_s;
    case simdjson::dom::element_type::STRING: return u"a string"_s;
    case simdjson::dom::element_type::BOOL: return u"true or false"_s;
    case simdjson::dom::element_type::NULL_VALUE: return u"null"_s;
    }
    return u"a value"_s;
}

[[noreturn]] void wrongType(Element value, const Path &path, const QString &expected)
{
    fail(path, u"expected %1, found %2"_s.arg(expected, typeName(value)));
}

QString quoted(std::string_view text)
{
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
    for (const Path *p = this; p && p->m_parent; p = p->m_parent)
        chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Path *p = *it;
        if (p->m_isIndex) {
            text += u'[' + QString::number(p->m_index) + u']';
        } else {
            if (!text.isEmpty())
                text += u'.';
            text +=
                QString::fromUtf8(p->m_member.data(), static_cast<qsizetype>(p->m_member.size()));
        }
    }
    return text;
}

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
    const auto found = m_strings.find(text);
    if (found != m_strings.end())
        return found->second;
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    m_strings.emplace(text, result);
    return result;
}

qint64 int64(Element value, const Path &path)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64: return value.get_int64().value_unsafe();
    case simdjson::dom::element_type::UINT64: fail(path, u"the number is too large"_s);
    case simdjson::dom::element_type::DOUBLE: {
        // A number with an exact integral value, such as 1.0, is accepted;
        // 2^63 and above is not representable.
        const double d = value.get_double().value_unsafe();
        if (std::trunc(d) != d)
            fail(path, u"expected a whole number"_s);
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            fail(path, u"the number is too large"_s);
        return static_cast<qint64>(d);
    }
    default: wrongType(value, path, u"a whole number"_s);
    }
}

quint32 uint32(Element value, const Path &path)
{
    const qint64 result = int64(value, path);
    if (result < 0 || result > std::numeric_limits<quint32>::max())
        fail(path, u"expected a whole number from 0 to 4294967295"_s);
    return static_cast<quint32>(result);
}

double number(Element value, const Path &path)
{
    double result;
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
    return std::move(*result);
}

} // namespace JsonReader
