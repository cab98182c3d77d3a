#include "core/json/jsonscalars.h"

#include <array>
#include <cstdint>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date and back (H. Hinnant's
// civil-calendar algorithms); QDateTime's own formatting is far slower than
// the data file's hot path allows.
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

constexpr Civil civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

constexpr unsigned daysInMonth(std::int64_t year, unsigned month)
{
    constexpr std::array<unsigned, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

void appendDigits(std::string &out, unsigned value, int width)
{
    char buffer[8];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<size_t>(width));
}

// Reads exactly `width` decimal digits at `pos`.
bool readDigits(std::string_view text, size_t pos, int width, unsigned &value)
{
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + static_cast<size_t>(i)];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

constexpr char upperHex[] = "0123456789ABCDEF";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

constexpr char base64Alphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeBase64Table()
{
    std::array<std::int8_t, 256> table{};
    for (auto &entry : table)
        entry = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(base64Alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto base64Table = makeBase64Table();

} // namespace

namespace JsonScalars {

bool appendDate(std::string &out, const QDateTime &date)
{
    if (!date.isValid())
        return false;
    const std::int64_t msecs = date.toMSecsSinceEpoch();
    // Floor division: the fraction is dropped towards the past, also before 1970.
    std::int64_t secs = msecs / 1000;
    if (msecs % 1000 < 0)
        --secs;
    std::int64_t days = secs / 86400;
    std::int64_t secOfDay = secs % 86400;
    if (secOfDay < 0) {
        secOfDay += 86400;
        --days;
    }
    const Civil civil = civilFromDays(days);
    if (civil.year < 0 || civil.year > 9999)
        return false;
    appendDigits(out, static_cast<unsigned>(civil.year), 4);
    out += '-';
    appendDigits(out, civil.month, 2);
    out += '-';
    appendDigits(out, civil.day, 2);
    out += 'T';
    appendDigits(out, static_cast<unsigned>(secOfDay / 3600), 2);
    out += ':';
    appendDigits(out, static_cast<unsigned>(secOfDay / 60 % 60), 2);
    out += ':';
    appendDigits(out, static_cast<unsigned>(secOfDay % 60), 2);
    out += 'Z';
    return true;
}

std::optional<QDateTime> parseDate(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS followed by "Z" (20 characters) or "+HH:MM" / "-HH:MM" (25).
    if (text.size() != 20 && text.size() != 25)
        return std::nullopt;
    unsigned year, month, day, hour, minute, second;
    if (!readDigits(text, 0, 4, year) || text[4] != '-' || !readDigits(text, 5, 2, month) ||
        text[7] != '-' || !readDigits(text, 8, 2, day) || text[10] != 'T' ||
        !readDigits(text, 11, 2, hour) || text[13] != ':' || !readDigits(text, 14, 2, minute) ||
        text[16] != ':' || !readDigits(text, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;

    std::int64_t offsetSeconds = 0;
    if (text.size() == 20) {
        if (text[19] != 'Z')
            return std::nullopt;
    } else {
        const char sign = text[19];
        unsigned offsetHours, offsetMinutes;
        if ((sign != '+' && sign != '-') || !readDigits(text, 20, 2, offsetHours) ||
            text[22] != ':' || !readDigits(text, 23, 2, offsetMinutes) || offsetHours > 23 ||
            offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = static_cast<std::int64_t>(offsetHours * 3600 + offsetMinutes * 60);
        if (sign == '-')
            offsetSeconds = -offsetSeconds;
    }

    const std::int64_t secs = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                              second - offsetSeconds;
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

void appendUuid(std::string &out, const QUuid &id)
{
    const QByteArray bytes = id.toRfc4122();
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += upperHex[byte >> 4];
        out += upperHex[byte & 0xF];
    }
}

QString uuidText(const QUuid &id)
{
    std::string text;
    appendUuid(text, id);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QUuid> parseUuid(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    QByteArray bytes(16, Qt::Uninitialized);
    int byteIndex = 0;
    for (size_t i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = hexValue(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[byteIndex++] = static_cast<char>(high << 4 | low);
        i += 2;
    }
    return QUuid::fromRfc4122(bytes);
}

void appendBase64(std::string &out, const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t size = static_cast<size_t>(bytes.size());
    out.reserve(out.size() + (size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned triple = data[i] << 16 | data[i + 1] << 8 | data[i + 2];
        out += base64Alphabet[triple >> 18 & 63];
        out += base64Alphabet[triple >> 12 & 63];
        out += base64Alphabet[triple >> 6 & 63];
        out += base64Alphabet[triple & 63];
    }
    if (size - i == 1) {
        const unsigned triple = data[i] << 16;
        out += base64Alphabet[triple >> 18 & 63];
        out += base64Alphabet[triple >> 12 & 63];
        out += "==";
    } else if (size - i == 2) {
        const unsigned triple = data[i] << 16 | data[i + 1] << 8;
        out += base64Alphabet[triple >> 18 & 63];
        out += base64Alphabet[triple >> 12 & 63];
        out += base64Alphabet[triple >> 6 & 63];
        out += '=';
    }
}

std::optional<QByteArray> decodeBase64(std::string_view text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    QByteArray bytes(static_cast<qsizetype>(text.size() / 4 * 3 - padding), Qt::Uninitialized);
    char *out = bytes.data();
    const size_t end = text.size() - padding;
    unsigned accumulator = 0;
    int bits = 0;
    for (size_t i = 0; i < end; ++i) {
        const int value = base64Table[static_cast<unsigned char>(text[i])];
        if (value < 0)
            return std::nullopt;
        accumulator = accumulator << 6 | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            *out++ = static_cast<char>(accumulator >> bits & 0xFF);
        }
    }
    return bytes;
}

} // namespace JsonScalars
