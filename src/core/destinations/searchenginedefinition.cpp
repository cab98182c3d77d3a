/*
 * Checks the fields of one user-defined search engine. isComplete tells whether the engine can be
 * used for searching, while fieldIssue words the problem of a single field and also looks at the
 * other engines. Both leave the judgement of conversions to SearchEngineResolver, so they accept
 * just what the resolver can apply.
 */
#include "core/destinations/searchenginedefinition.h"

#include "core/destinations/searchengineresolver.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

bool isOneToken(const QString &trimmed)
{
    return !trimmed.isEmpty() &&
           std::none_of(trimmed.cbegin(), trimmed.cend(), [](QChar c) { return c.isSpace(); });
}

const auto dataMarker = u"{data}"_s;

} // namespace

QString SearchEngineDefinition::normalizedShortcode() const
{
    return shortcode.trimmed();
}

bool SearchEngineDefinition::isComplete() const
{
    return !name.trimmed().isEmpty() && isOneToken(normalizedShortcode()) &&
           urlTemplate.contains(dataMarker) &&
           SearchEngineResolver::conversionPairs(conversions).has_value();
}

std::optional<QString>
SearchEngineDefinition::fieldIssue(SearchEngineField field,
                                   const QList<SearchEngineDefinition> &engines) const
{
    // The fields are not trimmed here, so a single space in one of them is enough to have the
    // others checked.
    if (name.isEmpty() && shortcode.isEmpty() && urlTemplate.isEmpty() && conversions.isEmpty())
        return std::nullopt;
    switch (field) {
    case SearchEngineField::Name:
        if (name.trimmed().isEmpty())
            return u"Enter an engine name."_s;
        break;
    case SearchEngineField::Shortcode: {
        const QString code = normalizedShortcode();
        if (!isOneToken(code))
            return u"Shortcodes must be one non-space token."_s;
        for (const SearchEngineDefinition &other : engines) {
            // The id keeps the definition from clashing with itself in the list. Trimmed codes are
            // compared with letter case: "g" and " g " clash, "g" and "G" do not.
            if (other.id != id && other.normalizedShortcode() == code)
                return u"That shortcode is already in use."_s;
        }
        break;
    }
    case SearchEngineField::UrlTemplate: {
        if (!urlTemplate.contains(dataMarker))
            return u"The URL template must contain {data}."_s;
        // The template is judged as the address a query of "sample" would give, since the braces
        // of the marker could make the URL invalid, for instance in the host.
        QString sample = urlTemplate;
        sample.replace(dataMarker, u"sample"_s);
        if (!SearchEngineResolver::isWebURL(QUrl(sample, QUrl::TolerantMode)))
            return u"Enter a valid HTTP or HTTPS URL template."_s;
        break;
    }
    case SearchEngineField::Conversions:
        if (!SearchEngineResolver::conversionPairs(conversions))
            return u"Conversions must be source and replacement pairs separated by spaces."_s;
        break;
    }
    return std::nullopt;
}
