#include "core/json/jsonscalars.h"

#include <array>
#include <cstdint>
#include <cstring>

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

// "00" to "99": two digits a lookup.
constexpr std::array<char, 200> makeDigitPairs()
{
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}

constexpr auto digitPairs = makeDigitPairs();

// Two digits of `value` (below 100) and then `separator`.
char *writePair(char *out, unsigned value, char separator)
{
    std::memcpy(out, &digitPairs[2 * value], 2);
    out[2] = separator;
    return out + 3;
}

// The instants the written form can hold: 0000-01-01T00:00:00Z to 9999-12-31T23:59:59Z.
constexpr std::int64_t firstWritableSecond = daysFromCivil(0, 1, 1) * 86400;
constexpr std::int64_t lastWritableSecond = daysFromCivil(9999, 12, 31) * 86400 + 86399;

// A date read with an offset can fall a few hours outside the written years
// ("0000-01-01T00:00:00+01:00"); it is kept as the nearest instant that can be
// written, so whatever is read can be saved again.
constexpr std::int64_t writable(std::int64_t secs)
{
    return secs < firstWritableSecond  ? firstWritableSecond
           : secs > lastWritableSecond ? lastWritableSecond
                                       : secs;
}

constexpr char upperHex[] = "0123456789ABCDEF";

constexpr std::array<std::int8_t, 256> makeHexTable()
{
    std::array<std::int8_t, 256> table{};
    for (auto &entry : table)
        entry = -1;
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        table['a' + i] = static_cast<std::int8_t>(10 + i);
        table['A' + i] = static_cast<std::int8_t>(10 + i);
    }
    return table;
}

constexpr auto hexTable = makeHexTable();

int hexValue(char c)
{
    return hexTable[static_cast<unsigned char>(c)];
}

} // namespace

namespace JsonScalars {

char *writeDate(char *out, const QDateTime &date)
{
    if (!date.isValid())
        return nullptr;
    const std::int64_t msecs = date.toMSecsSinceEpoch();
    // Floor division: the fraction is dropped towards the past, also before 1970.
    std::int64_t secs = msecs / 1000;
    if (msecs % 1000 < 0)
        --secs;
    secs = writable(secs);
    std::int64_t days = secs / 86400;
    std::int64_t secOfDay = secs % 86400;
    if (secOfDay < 0) {
        secOfDay += 86400;
        --days;
    }
    const Civil civil = civilFromDays(days);
    const auto year = static_cast<unsigned>(civil.year);
    const auto second = static_cast<unsigned>(secOfDay);
    std::memcpy(out, &digitPairs[2 * (year / 100)], 2);
    out = writePair(out + 2, year % 100, '-');
    out = writePair(out, civil.month, '-');
    out = writePair(out, civil.day, 'T');
    out = writePair(out, second / 3600, ':');
    out = writePair(out, second / 60 % 60, ':');
    out = writePair(out, second % 60, 'Z');
    return out;
}

bool appendDate(std::string &out, const QDateTime &date)
{
    char buffer[dateSize];
    if (!writeDate(buffer, date))
        return false;
    out.append(buffer, dateSize);
    return true;
}

std::optional<QDateTime> parseDate(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS followed by "Z" (20 characters) or "+HH:MM" / "-HH:MM" (25).
    const size_t size = text.size();
    if (size != 20 && size != 25)
        return std::nullopt;
    const char *c = text.data();
    // All the digits are read before anything is tested: on a well-formed date,
    // which is what a data file holds, that takes fewer branches.
    bool bad = false;
    const auto digit = [c, &bad](size_t at) {
        const auto value = static_cast<unsigned>(static_cast<unsigned char>(c[at])) - '0';
        bad |= value > 9;
        return value;
    };
    const auto pair = [&digit](size_t at) {
        return digit(at) * 10 + digit(at + 1);
    };
    const unsigned year = pair(0) * 100 + pair(2);
    const unsigned month = pair(5);
    const unsigned day = pair(8);
    const unsigned hour = pair(11);
    const unsigned minute = pair(14);
    const unsigned second = pair(17);
    bad |= c[4] != '-' || c[7] != '-' || c[10] != 'T' || c[13] != ':' || c[16] != ':';
    if (bad || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59 ||
        (day > 28 && day > daysInMonth(year, month)))
        return std::nullopt;

    std::int64_t offsetSeconds = 0;
    if (size == 20) {
        if (c[19] != 'Z')
            return std::nullopt;
    } else {
        const char sign = c[19];
        const unsigned offsetHours = pair(20);
        const unsigned offsetMinutes = pair(23);
        if (bad || (sign != '+' && sign != '-') || c[22] != ':' || offsetHours > 23 ||
            offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = static_cast<std::int64_t>(offsetHours * 3600 + offsetMinutes * 60);
        if (sign == '-')
            offsetSeconds = -offsetSeconds;
    }

    const std::int64_t secs = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                              second - offsetSeconds;
    // Copying a UTC date and setting its instant takes about half the
    // instructions of making one with fromSecsSinceEpoch, and a data file holds
    // thousands of dates.
    static const QDateTime utc = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    std::optional<QDateTime> result(utc);
    result->setMSecsSinceEpoch(writable(secs) * 1000);
    return result;
}

char *writeUuid(char *out, const QUuid &id)
{
    const auto put = [&out](unsigned value, int hexDigits) {
        for (int i = hexDigits - 1; i >= 0; --i)
            *out++ = upperHex[value >> (i * 4) & 0xF];
    };
    put(id.data1, 8);
    *out++ = '-';
    put(id.data2, 4);
    *out++ = '-';
    put(id.data3, 4);
    *out++ = '-';
    put(id.data4[0], 2);
    put(id.data4[1], 2);
    *out++ = '-';
    for (int i = 2; i < 8; ++i)
        put(id.data4[i], 2);
    return out;
}

void appendUuid(std::string &out, const QUuid &id)
{
    char buffer[uuidSize];
    writeUuid(buffer, id);
    out.append(buffer, uuidSize);
}

QString uuidText(const QUuid &id)
{
    std::string text;
    appendUuid(text, id);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QUuid> parseUuid(std::string_view text)
{
    if (text.size() != uuidSize || text[8] != '-' || text[13] != '-' || text[18] != '-' ||
        text[23] != '-')
        return std::nullopt;
    // Offsets of the 16 digit pairs in "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX".
    static constexpr unsigned char pairs[16] = {0,  2,  4,  6,  9,  11, 14, 16,
                                                19, 21, 24, 26, 28, 30, 32, 34};
    unsigned char bytes[16];
    int invalid = 0;
    for (int i = 0; i < 16; ++i) {
        const int high = hexValue(text[pairs[i]]);
        const int low = hexValue(text[pairs[i] + 1]);
        invalid |= high | low;
        bytes[i] = static_cast<unsigned char>(high << 4 | (low & 0xF));
    }
    if (invalid < 0)
        return std::nullopt;
    const auto word = [&bytes](int at, int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 8 | bytes[at + i];
        return value;
    };
    return QUuid(word(0, 4), static_cast<ushort>(word(4, 2)), static_cast<ushort>(word(6, 2)),
                 bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14],
                 bytes[15]);
}

} // namespace JsonScalars
