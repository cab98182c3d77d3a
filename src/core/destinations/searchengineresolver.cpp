/*
 * Finds the engine whose shortcode begins the text, converts the query character by character and
 * puts it into the engine's URL template. Whatever fails gives no value and no reason.
 * conversionPairs and isWebURL also serve the checks of SearchEngineDefinition, so changing what
 * they accept changes which engines count as complete or are marked in the settings.
 */
#include "core/destinations/searchengineresolver.h"

#include "core/support/textunits.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// A token stands for itself, or "char(<n>)" for the one character with code n.
std::optional<QString> tokenText(const QString &token)
{
    // "char(32" lacks the end and stands for itself. Once both ends match the number must parse,
    // so "char(x)" makes the whole conversions text invalid.
    if (!token.startsWith(u"char(") || !token.endsWith(u')'))
        return token;
    // Five characters are "char(" and the sixth is the closing bracket: "char(32)" has 8, so 2 are
    // taken from position 5, giving "32".
    QStringView digits = QStringView(token).sliced(5, token.size() - 6);
    // The standard integer parser: an optional sign, then decimal digits.
    bool negative = false;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-')) {
        negative = digits.front() == u'-';
        digits = digits.sliced(1);
    }
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + static_cast<quint64>(c.unicode() - u'0');
        // Checked after each digit, so the next multiplication by ten cannot overflow 64 bits.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // "-0" is still accepted as code 0.
    if (negative && value != 0)
        return std::nullopt;
    const auto code = static_cast<char32_t>(value);
    // Codes past the end of Unicode and lone surrogates are not characters.
    if (code >= 0x110000 || (code >= 0xD800 && code <= 0xDFFF))
        return std::nullopt;
    return QString::fromUcs4(&code, 1);
}

} // namespace

std::optional<QList<ConversionPair>>
SearchEngineResolver::conversionPairs(const QString &conversions)
{
    const QStringList tokens = TextUnits::splitOnWhiteSpace(conversions);
    if (tokens.size() % 2 != 0)
        return std::nullopt;
    QList<ConversionPair> pairs;
    pairs.reserve(tokens.size() / 2);
    for (qsizetype i = 0; i < tokens.size(); i += 2) {
        const auto source = tokenText(tokens[i]);
        const auto replacement = tokenText(tokens[i + 1]);
        // The source must be one grapheme because url looks the query up one grapheme at a time.
        // The replacement may be longer, as in "char(32) %20".
        if (!source || !replacement || replacement->isEmpty() ||
            TextUnits::graphemeCount(*source) != 1)
            return std::nullopt;
        pairs.append({*source, *replacement});
    }
    return pairs;
}

bool SearchEngineResolver::isWebURL(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

std::optional<QUrl> SearchEngineResolver::url(const QString &text,
                                              const QList<SearchEngineDefinition> &engines)
{
    for (const SearchEngineDefinition &engine : engines) {
        if (!engine.isComplete())
            continue;
        // The space belongs to the prefix, so the shortcode "g" does not catch "go home".
        const QString prefix = engine.normalizedShortcode() + u' ';
        if (!text.startsWith(prefix))
            continue;

        // The first engine whose prefix matches decides.
        const QString query = text.sliced(prefix.size()).trimmed();
        if (query.isEmpty())
            return std::nullopt;

        // Characters are compared as user-perceived characters, and canonically
        // equivalent ones ("é" precomposed or with a combining accent) match.
        const QList<ConversionPair> pairs =
            conversionPairs(engine.conversions).value_or(QList<ConversionPair>());
        QHash<QString, QString> map;
        // A source given twice keeps its last replacement. Keys need the same normal form as the
        // lookup below.
        for (const ConversionPair &pair : pairs)
            map.insert(pair.source.normalized(QString::NormalizationForm_C), pair.replacement);
        QString converted;
        converted.reserve(query.size());
        // One pass over the query, so replacements are not converted again: with the pairs "a b b
        // c", "ab" becomes "bc".
        TextUnits::forEachGrapheme(query, [&](QStringView grapheme) {
            const auto found =
                map.constFind(grapheme.toString().normalized(QString::NormalizationForm_C));
            if (found != map.cend())
                converted += *found;
            else
                converted += grapheme;
        });

        QString address = engine.urlTemplate;
        address.replace(u"{data}"_s, converted);
        const QUrl result(address, QUrl::TolerantMode);
        // Checked after the replacement, because the query is now part of the address and can
        // spoil it.
        if (!isWebURL(result))
            return std::nullopt;
        return result;
    }
    return std::nullopt;
}
