/*
 * Maps each VantleKind to its stored name, labels and symbol through one constant table. The
 * numeric value of a kind is the row index, and lookups by stored name walk all kinds and compare
 * with their rows.
 */
#include "core/model/vantlekind.h"

using namespace Qt::StringLiterals;

namespace {

struct KindTexts {
    std::string_view rawValue;
    QStringView label;
    QStringView groupLabel;
    QStringView symbol;
};

// Rows must stand in the order of the kinds' numeric values, or a kind would get another one's
// texts.
constexpr std::array<KindTexts, 6> kindTexts{{
    {"web", u"Website", u"Websites", u"globe"},
    {"folder", u"Folder", u"Folders", u"folder.fill"},
    {"file", u"File", u"Files", u"doc.fill"},
    {"email", u"Email", u"Emails", u"envelope.fill"},
    {"app", u"App Link", u"App Links", u"app.badge.fill"},
    {"unknown", u"Link", u"Links", u"link"},
}};

} // namespace

// Compares bytes exactly, including case; an unlisted name gives nullopt, not the "unknown" kind.
std::optional<VantleKind> VantleKind::fromRawValue(std::string_view utf8RawValue)
{
    for (VantleKind kind : allCases()) {
        if (kindTexts[kind.value()].rawValue == utf8RawValue)
            return kind;
    }
    return std::nullopt;
}

// Does the same for UTF-16 text, without building a QString.
std::optional<VantleKind> VantleKind::fromRawValue(QStringView rawValue)
{
    for (VantleKind kind : allCases()) {
        if (rawValue ==
            QLatin1StringView(kindTexts[kind.value()].rawValue.data(),
                              static_cast<qsizetype>(kindTexts[kind.value()].rawValue.size())))
            return kind;
    }
    return std::nullopt;
}

std::string_view VantleKind::rawValueUtf8() const
{
    return kindTexts[m_value].rawValue;
}

QString VantleKind::rawValue() const
{
    const std::string_view raw = rawValueUtf8();
    // Latin-1 decoding is enough because the stored names are plain ASCII.
    return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
}

QString VantleKind::label() const
{
    return kindTexts[m_value].label.toString();
}

QString VantleKind::groupLabel() const
{
    return kindTexts[m_value].groupLabel.toString();
}

QString VantleKind::symbol() const
{
    return kindTexts[m_value].symbol.toString();
}
