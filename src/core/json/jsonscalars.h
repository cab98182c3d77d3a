#pragma once

#include <QDateTime>
#include <QUuid>

#include <optional>
#include <string>
#include <string_view>

// Text forms of the scalar values of the data file: dates and identifiers (bytes
// are in base64.h).
namespace JsonScalars {

// "2024-05-01T10:00:00Z": UTC, whole seconds (the fraction is dropped, rounding
// towards the past). Writes dateSize characters and answers the end; null (and
// nothing written) for an invalid date. An instant outside the years 0000-9999
// is written as the nearest one inside them.
constexpr size_t dateSize = 20;
char *writeDate(char *out, const QDateTime &date);
bool appendDate(std::string &out, const QDateTime &date);

// The internet date-and-time form with "Z" or a numeric offset ("+02:00"); no
// fraction of a second, nothing before or after. An offset that carries the
// instant outside the years 0000-9999 gives the nearest instant inside them.
std::optional<QDateTime> parseDate(std::string_view text);

// 36 characters, hyphenated, upper-case hexadecimal digits.
constexpr size_t uuidSize = 36;
char *writeUuid(char *out, const QUuid &id);
void appendUuid(std::string &out, const QUuid &id);
QString uuidText(const QUuid &id);

// 36 characters, hyphenated, hexadecimal digits in either case.
std::optional<QUuid> parseUuid(std::string_view text);

} // namespace JsonScalars
