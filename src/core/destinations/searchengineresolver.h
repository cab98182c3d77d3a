#pragma once

#include "core/destinations/searchenginedefinition.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// One character conversion of a search engine: every occurrence of `source`
// (one user-perceived character) in the query becomes `replacement`.
struct ConversionPair {
    QString source;
    QString replacement;

    friend bool operator==(const ConversionPair &, const ConversionPair &) = default;
};

// Turns "<shortcode> <query>" typed into the shelf into a search address.
class SearchEngineResolver {
public:
    // The search URL of the first complete engine whose shortcode and one space
    // begin `text`; none when no engine applies or its query is empty.
    static std::optional<QUrl> url(const QString &text,
                                   const QList<SearchEngineDefinition> &engines);

    // Parses a conversions text ("char(32) + \" %22"): white-space separated
    // tokens in source/replacement pairs, "char(<decimal>)" standing for one
    // character. None when the text does not parse; an empty text gives no pairs.
    static std::optional<QList<ConversionPair>> conversionPairs(const QString &conversions);

    // Valid, with scheme http or https in any letter case and a host.
    static bool isWebURL(const QUrl &url);
};
