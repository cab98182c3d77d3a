#include "core/json/jsonwriter.h"

#include "core/json/jsonscalars.h"

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

JsonWriter::JsonWriter(std::string &out, Layout layout)
    : m_out(out)
    , m_layout(layout)
{}

void JsonWriter::newline()
{
    m_out += '\n';
    m_out.append(m_hasElements.size() * 2, ' ');
}

void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_hasElements.empty())
        return;
    if (m_hasElements.back())
        m_out += ',';
    m_hasElements.back() = true;
    if (m_layout == Layout::Pretty)
        newline();
}

void JsonWriter::beginObject()
{
    beforeValue();
    m_out += '{';
    m_hasElements.push_back(false);
}

void JsonWriter::endObject()
{
    const bool hadElements = m_hasElements.back();
    m_hasElements.pop_back();
    if (hadElements && m_layout == Layout::Pretty)
        newline();
    m_out += '}';
}

void JsonWriter::beginArray()
{
    beforeValue();
    m_out += '[';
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
    m_out += '"';
    m_out += name;
    m_out += m_layout == Layout::Pretty ? "\" : " : "\":";
    m_afterKey = true;
}

void JsonWriter::key(QStringView name)
{
    beforeValue();
    appendEscaped(name);
    m_out += m_layout == Layout::Pretty ? " : " : ":";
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
    m_out += '"';
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case u'"': m_out += "\\\""; break;
            case u'\\': m_out += "\\\\"; break;
            case u'/': m_out += "\\/"; break;
            case u'\n': m_out += "\\n"; break;
            case u'\r': m_out += "\\r"; break;
            case u'\t': m_out += "\\t"; break;
            case u'\b': m_out += "\\b"; break;
            case u'\f': m_out += "\\f"; break;
            default:
                if (c < 0x20) {
                    m_out += "\\u00";
                    m_out += hex[c >> 4];
                    m_out += hex[c & 0xF];
                } else {
                    m_out += static_cast<char>(c);
                }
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
            m_out += static_cast<char>(0xC0 | code >> 6);
            m_out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            m_out += static_cast<char>(0xE0 | code >> 12);
            m_out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            m_out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            m_out += static_cast<char>(0xF0 | code >> 18);
            m_out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            m_out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            m_out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    m_out += '"';
}

void JsonWriter::integer(qint64 value)
{
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::unsignedInteger(quint64 value)
{
    beforeValue();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::number(double value)
{
    beforeValue();
    if (!std::isfinite(value)) {
        fail(u"a number that is not finite cannot be written"_s);
        m_out += '0';
        return;
    }
    // Shortest text that reads back to the same double; integral values have no
    // fraction ("30", not "30.0").
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::boolean(bool value)
{
    beforeValue();
    m_out += value ? "true" : "false";
}

void JsonWriter::null()
{
    beforeValue();
    m_out += "null";
}

void JsonWriter::date(const QDateTime &date)
{
    beforeValue();
    m_out += '"';
    if (!JsonScalars::appendDate(m_out, date))
        fail(u"a date outside the years 0000 to 9999 cannot be written"_s);
    m_out += '"';
}

void JsonWriter::uuid(const QUuid &id)
{
    beforeValue();
    m_out += '"';
    JsonScalars::appendUuid(m_out, id);
    m_out += '"';
}

void JsonWriter::base64(const QByteArray &bytes)
{
    beforeValue();
    m_out += '"';
    JsonScalars::appendBase64(m_out, bytes);
    m_out += '"';
}

void JsonWriter::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
}
