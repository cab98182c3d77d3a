#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QUuid>

#include <optional>
#include <string>
#include <string_view>

// Text forms of the scalar values of the data file: dates, identifiers and bytes.
namespace JsonScalars {

// "2024-05-01T10:00:00Z": UTC, whole seconds (the fraction is dropped, rounding
// towards the past). Appends 20 characters; false for a date outside years 0000-9999.
bool appendDate(std::string &out, const QDateTime &date);

// The internet date-and-time form with "Z" or a numeric offset ("+02:00"); no
// fraction of a second, nothing before or after.
std::optional<QDateTime> parseDate(std::string_view text);

// 36 characters, hyphenated, upper-case hexadecimal digits.
void appendUuid(std::string &out, const QUuid &id);
QString uuidText(const QUuid &id);

// 36 characters, hyphenated, hexadecimal digits in either case.
std::optional<QUuid> parseUuid(std::string_view text);

// Standard alphabet, "=" padding, no line breaks.
void appendBase64(std::string &out, const QByteArray &bytes);

// Strict: standard alphabet, length a multiple of four, padding only at the end.
std::optional<QByteArray> decodeBase64(std::string_view text);

} // namespace JsonScalars
