/*
 * Data-driven Qt tests that pin down how typed text becomes a URL, either through a search engine
 * picked by its shortcode or directly as a web address, and how engine definitions are checked and
 * stored as JSON. QtTest runs a test slot once per row of the slot with the same name plus
 * "_data", so the column names and types there must match the QFETCH lines in the test. Expected
 * values are plain strings, and an empty one stands for no URL or no message. The tests share only
 * a helper that builds definitions and one constant template, so they can run in any order.
 */
#include "core/destinations/directurlresolver.h"
#include "core/destinations/searchengineresolver.h"
#include "core/json/jsoncodec.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a definition whose name is filled in and whose conversions are empty unless given, so a
// row spells out only what it tests. The parameters start with the shortcode, while the designated
// initialisers have to follow the declaration order of the members. The id isn't set here.
SearchEngineDefinition engine(const QString &shortcode, const QString &urlTemplate,
                              const QString &conversions = QString(),
                              const QString &name = u"Engine"_s)
{
    return SearchEngineDefinition{.name = name,
                                  .urlTemplate = urlTemplate,
                                  .conversions = conversions,
                                  .shortcode = shortcode};
}

// The marker sits in the middle, so expected URLs also show that the text after it survives the
// replacement.
const QString googleTemplate = u"https://www.google.com/search?q={data}&newwindow=1"_s;

} // namespace

class TestSearchEngines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void conversionPairs_data();
    void conversionPairs();
    void completeness_data();
    void completeness();
    void searchURL_data();
    void searchURL();
    void validation_data();
    void validation();
    void directURL_data();
    void directURL();
    // Has no data slot, so it runs exactly once.
    void json();
};

void TestSearchEngines::conversionPairs_data()
{
    // Each row must stream its values in this order and with these exact types, which is why the
    // rows use QString and QStringList objects instead of plain literals.
    QTest::addColumn<QString>("conversions");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("pairs"); // source, replacement, source, …

    QTest::newRow("empty is valid") << QString() << true << QStringList{};
    QTest::newRow("only white space") << u" \n\t "_s << true << QStringList{};
    // Four tokens give two pairs: a space becomes a plus sign, and a quotation mark becomes %22. A
    // space can only be written as char(32), because white space separates the tokens.
    QTest::newRow("self-test pairs")
        << u"char(32) + \" %22"_s << true << QStringList{u" "_s, u"+"_s, u"\""_s, u"%22"_s};
    QTest::newRow("any white space separates")
        << u"a\tb\n\nc   d"_s << true << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("character code as replacement")
        << u"_ char(9)"_s << true << QStringList{u"_"_s, u"\t"_s};
    QTest::newRow("code with plus sign") << u"char(+65) x"_s << true << QStringList{u"A"_s, u"x"_s};
    // 128512 lies above 16 bits, so the source takes two UTF-16 units and still counts as one
    // character.
    QTest::newRow("astral code") << u"char(128512) smile"_s << true
                                 << QStringList{u"😀"_s, u"smile"_s};
    // A source is one character as the reader sees it, not one code unit: here a letter plus a
    // combining accent, in the next row two regional indicators that take four UTF-16 units.
    QTest::newRow("combining sequence is one character")
        << u"e\u0301 e"_s << true << QStringList{u"e\u0301"_s, u"e"_s};
    QTest::newRow("flag emoji is one character")
        << u"🇨🇦 CA"_s << true << QStringList{u"🇨🇦"_s, u"CA"_s};
    QTest::newRow("one token") << u"char(32)"_s << false << QStringList{};
    QTest::newRow("three tokens") << u"a b c"_s << false << QStringList{};
    QTest::newRow("non-numeric code") << u"char(abc) x"_s << false << QStringList{};
    QTest::newRow("empty code") << u"char() x"_s << false << QStringList{};
    // Surrogates run from 55296 (0xD800) to 57343 (0xDFFF) and aren't characters on their own.
    // This row and the next two test both ends of the range and 57344, the first valid code after
    // it.
    QTest::newRow("surrogate code") << u"char(55296) x"_s << false << QStringList{};
    QTest::newRow("last surrogate code") << u"char(57343) x"_s << false << QStringList{};
    QTest::newRow("first code after the surrogates")
        << u"char(57344) x"_s << true << QStringList{QString(QChar(0xE000)), u"x"_s};
    // 1114112 is 0x110000, one more than the highest Unicode code point.
    QTest::newRow("code beyond Unicode") << u"char(1114112) x"_s << false << QStringList{};
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would become 0, so the row shows
    // that large numbers are refused and not wrapped.
    QTest::newRow("code beyond 32 bits") << u"char(4294967296) x"_s << false << QStringList{};
    QTest::newRow("negative code") << u"char(-5) x"_s << false << QStringList{};
    // The one-character limit holds for sources only; "smile" and "%22" above are longer
    // replacements.
    QTest::newRow("two-character source") << u"ab x"_s << false << QStringList{};
    QTest::newRow("invalid replacement code") << u"x char(zz)"_s << false << QStringList{};
}

void TestSearchEngines::conversionPairs()
{
    QFETCH(QString, conversions);
    QFETCH(bool, valid);
    QFETCH(QStringList, pairs);
    const auto parsed = SearchEngineResolver::conversionPairs(conversions);
    QCOMPARE(parsed.has_value(), valid);
    // The comparison above leaves the function on a mismatch, so past this return the optional is
    // known to hold a value and can be dereferenced.
    if (!valid)
        return;
    QStringList flat;
    for (const ConversionPair &pair : *parsed)
        flat << pair.source << pair.replacement;
    QCOMPARE(flat, pairs);
}

void TestSearchEngines::completeness_data()
{
    QTest::addColumn<SearchEngineDefinition>("definition");
    QTest::addColumn<bool>("complete");

    QTest::newRow("complete") << engine(u"g"_s, googleTemplate) << true;
    // Trimming comes before the check for a single token, so " g " passes while "g x" below
    // doesn't.
    QTest::newRow("shortcode with spaces around is trimmed")
        << engine(u" g "_s, googleTemplate) << true;
    QTest::newRow("blank name") << engine(u"g"_s, googleTemplate, QString(), u"  "_s) << false;
    QTest::newRow("empty shortcode") << engine(u""_s, googleTemplate) << false;
    QTest::newRow("two-word shortcode") << engine(u"g x"_s, googleTemplate) << false;
    QTest::newRow("template without marker")
        << engine(u"g"_s, u"https://example.com/?q="_s) << false;
    // Conversions may be empty, but if present they must parse into whole pairs; otherwise the
    // definition as a whole is incomplete.
    QTest::newRow("conversions with one token")
        << engine(u"g"_s, googleTemplate, u"char(32)"_s) << false;
}

void TestSearchEngines::completeness()
{
    QFETCH(SearchEngineDefinition, definition);
    QFETCH(bool, complete);
    QCOMPARE(definition.isComplete(), complete);
}

void TestSearchEngines::searchURL_data()
{
    QTest::addColumn<QList<SearchEngineDefinition>>("engines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url"); // empty: none

    const auto google = engine(u"g"_s, googleTemplate, u"char(32) + \" %22"_s);
    // The %22 made by the conversion appears unchanged in the URL. If it were percent-encoded once
    // more, it would come out as %2522.
    QTest::newRow("the self-test search")
        << QList{google} << u"g \"shoe company\" in northern London, Ontario"_s
        << u"https://www.google.com/search?q=%22shoe+company%22+in+northern+"
           "London,+Ontario&newwindow=1"_s;
    // "garden" begins with the shortcode g, but a space has to follow the shortcode for a match.
    QTest::newRow("shortcode is not a prefix of a word")
        << QList{google} << u"garden tools"_s << QString();
    // The typed text isn't trimmed before matching, unlike the shortcode of a definition.
    QTest::newRow("leading space prevents a match") << QList{google} << u" g shoes"_s << QString();
    QTest::newRow("letter case matters") << QList{google} << u"G shoes"_s << QString();
    QTest::newRow("query is trimmed") << QList{google} << u"g   shoes  "_s
                                      << u"https://www.google.com/search?q=shoes&newwindow=1"_s;

    const auto other = engine(u"g"_s, u"https://other.example/?q={data}"_s);
    // The first complete engine with a matching shortcode settles the result, even if the query is
    // empty. The second engine would otherwise take the text.
    QTest::newRow("shortcode and a space only: no URL, no later engine")
        << QList{google, other} << u"g "_s << QString();
    QTest::newRow("only spaces after the shortcode")
        << QList{google, other} << u"g     "_s << QString();
    QTest::newRow("first of two engines with one shortcode")
        << QList{google, other} << u"g x"_s << u"https://www.google.com/search?q=x&newwindow=1"_s;
    // This template has no marker, so the engine is incomplete and doesn't block a later one with
    // the same shortcode.
    const auto incomplete = engine(u"g"_s, u"https://broken.example/"_s);
    QTest::newRow("incomplete engine is skipped")
        << QList{incomplete, other} << u"g x"_s << u"https://other.example/?q=x"_s;

    QTest::newRow("space to %20") << QList{engine(u"w"_s, u"https://w.example/{data}"_s,
                                                  u"char(32) %20"_s)}
                                  << u"w a b"_s << u"https://w.example/a%20b"_s;
    // With the pairs a to 1 and a to 2, each "a" in "banana" becomes 2, giving "b2n2n2".
    QTest::newRow("later pair for the same source wins")
        << QList{engine(u"w"_s, u"https://w.example/{data}"_s, u"a 1 a 2"_s)} << u"w banana"_s
        << u"https://w.example/b2n2n2"_s;
    QTest::newRow("two markers get the query twice")
        << QList{engine(u"w"_s, u"https://w.example/{data}?again={data}"_s)} << u"w q"_s
        << u"https://w.example/q?again=q"_s;
    // Without conversions, the space becomes %20 and the accented letter becomes its two UTF-8
    // bytes, C3 and A9.
    QTest::newRow("other characters are percent-encoded as UTF-8")
        << QList{engine(u"w"_s, u"https://w.example/?q={data}"_s)} << u"w café <b>"_s
        << u"https://w.example/?q=caf%C3%A9%20%3Cb%3E"_s;
    // The pair's source is the precomposed letter, while the text holds "e" plus a combining
    // accent. They must match as equivalent, or the accent would remain in the URL.
    QTest::newRow("canonically equivalent characters are converted")
        << QList{engine(u"w"_s, u"https://w.example/?q={data}"_s, u"\u00e9 e"_s)}
        << u"w cafe\u0301"_s << u"https://w.example/?q=cafe"_s;
    // The marker is there, but only HTTP and HTTPS templates give a URL.
    QTest::newRow("template that is not http")
        << QList{engine(u"f"_s, u"ftp://files.example/{data}"_s)} << u"f x"_s << QString();
    QTest::newRow("no engines") << QList<SearchEngineDefinition>{} << u"g x"_s << QString();
}

void TestSearchEngines::searchURL()
{
    QFETCH(QList<SearchEngineDefinition>, engines);
    QFETCH(QString, text);
    QFETCH(QString, url);
    const auto result = SearchEngineResolver::url(text, engines);
    // The fully encoded form keeps the percent escapes visible; the default form of QUrl may
    // decode some of them and hide a difference.
    QCOMPARE(result ? result->toString(QUrl::FullyEncoded) : QString(), url);
}

void TestSearchEngines::validation_data()
{
    QTest::addColumn<SearchEngineDefinition>("definition");
    QTest::addColumn<SearchEngineField>("field");
    QTest::addColumn<QString>("message"); // empty: not marked

    using F = SearchEngineField;
    const auto valid = engine(u"g"_s, googleTemplate);
    // Runs through the four fields for a good definition and for a blank one. The field number in
    // the row name keeps the names distinct.
    for (const F field : {F::Name, F::Shortcode, F::UrlTemplate, F::Conversions}) {
        const QByteArray suffix = QByteArray::number(int(field));
        QTest::newRow(QByteArray("valid, field " + suffix).constData())
            << valid << field << QString();
        // A definition with all four fields blank isn't marked anywhere, although it's far from
        // complete.
        QTest::newRow(QByteArray("just added, field " + suffix).constData())
            << engine(QString(), QString(), QString(), QString()) << field << QString();
    }
    QTest::newRow("blank name") << engine(u"g"_s, googleTemplate, QString(), u" "_s) << F::Name
                                << u"Enter an engine name."_s;
    // Once a name is given, the blank shortcode and template are reported, while blank conversions
    // stay allowed.
    const auto named = engine(QString(), QString(), QString(), u"Named"_s);
    QTest::newRow("named: empty code")
        << named << F::Shortcode << u"Shortcodes must be one non-space token."_s;
    QTest::newRow("named: empty template")
        << named << F::UrlTemplate << u"The URL template must contain {data}."_s;
    QTest::newRow("named: empty conversions are fine") << named << F::Conversions << QString();
    QTest::newRow("shortcode with a space") << engine(u"g g"_s, googleTemplate) << F::Shortcode
                                            << u"Shortcodes must be one non-space token."_s;
    // The test's list also holds an engine with shortcode "d", which " d " equals after trimming.
    // The next row shows that "D" doesn't clash with it.
    QTest::newRow("same shortcode after trimming")
        << engine(u" d "_s, googleTemplate) << F::Shortcode
        << u"That shortcode is already in use."_s;
    QTest::newRow("shortcodes differing in case")
        << engine(u"D"_s, googleTemplate) << F::Shortcode << QString();
    QTest::newRow("no marker") << engine(u"x"_s, u"https://example.com/"_s) << F::UrlTemplate
                               << u"The URL template must contain {data}."_s;
    QTest::newRow("bad conversions")
        << engine(u"x"_s, googleTemplate, u"ab x"_s) << F::Conversions
        << u"Conversions must be source and replacement pairs separated by spaces."_s;
    QTest::newRow("ftp scheme") << engine(u"x"_s, u"ftp://example.com/{data}"_s) << F::UrlTemplate
                                << u"Enter a valid HTTP or HTTPS URL template."_s;
    QTest::newRow("no scheme") << engine(u"x"_s, u"example.com/?q={data}"_s) << F::UrlTemplate
                               << u"Enter a valid HTTP or HTTPS URL template."_s;
    QTest::newRow("no host") << engine(u"x"_s, u"https:///{data}"_s) << F::UrlTemplate
                             << u"Enter a valid HTTP or HTTPS URL template."_s;
    // The query may supply the host itself, so the marker counts as one here, unlike the row above
    // where the host is empty.
    QTest::newRow("the marker is the host")
        << engine(u"x"_s, u"https://{data}"_s) << F::UrlTemplate << QString();
    QTest::newRow("scheme in capitals is fine")
        << engine(u"x"_s, u"HTTPS://example.com/{data}"_s) << F::UrlTemplate << QString();
    // Name, template and conversions are all bad here, but each field is judged by itself, so the
    // good shortcode gets no message.
    QTest::newRow("a bad field leaves the others unmarked")
        << engine(u"x"_s, u"nothing"_s, u"x"_s, u""_s) << F::Shortcode << QString();
}

void TestSearchEngines::validation()
{
    QFETCH(SearchEngineDefinition, definition);
    QFETCH(SearchEngineField, field);
    QFETCH(QString, message);
    // Its shortcode "d" is used by the clash row only, so the other rows can't collide with it by
    // accident.
    const SearchEngineDefinition existing = engine(u"d"_s, u"https://d.example/{data}"_s);
    // The list holds the edited definition itself, which never clashes with itself.
    const QList<SearchEngineDefinition> engines{existing, definition};
    QCOMPARE(definition.fieldIssue(field, engines).value_or(QString()), message);
    // Both engines of a clash are marked.
    if (message == u"That shortcode is already in use.")
        QCOMPARE(existing.fieldIssue(field, engines), message);
}

void TestSearchEngines::directURL_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url"); // empty: none

    QTest::newRow("bare domain") << u"example.com"_s << u"https://example.com"_s;
    // Spaces around the text are dropped, and HTTPS is put in front when no scheme was typed.
    QTest::newRow("domain with path and query")
        << u" docs.example.org/a/b?q=1 "_s << u"https://docs.example.org/a/b?q=1"_s;
    // One dot at the end is accepted and kept, whereas an empty label between two dots is refused
    // below.
    QTest::newRow("trailing dot") << u"example.com."_s << u"https://example.com."_s;
    // The encoded form shows the host in its ASCII (Punycode) spelling.
    QTest::newRow("international domain") << u"bücher.de"_s << u"https://xn--bcher-kva.de"_s;
    // Without a scheme, a single word isn't taken as a host. With a typed scheme it is, as the row
    // with "intranet" shows, and there the port and plain HTTP are kept too.
    QTest::newRow("single label") << u"localhost"_s << QString();
    QTest::newRow("label starting with a hyphen") << u"-bad.com"_s << QString();
    QTest::newRow("label ending with a hyphen") << u"bad-.com"_s << QString();
    QTest::newRow("empty label") << u"example..com"_s << QString();
    QTest::newRow("underscore in a label") << u"my_site.com"_s << QString();
    // With a scheme in front, the part before the @ would parse as a user name, so such text must
    // be refused and not opened as a host. Typed credentials are refused as well, further down.
    QTest::newRow("e-mail address") << u"ann@example.com"_s << QString();
    QTest::newRow("phrase") << u"example.com is nice"_s << QString();
    QTest::newRow("typed http with single label and port")
        << u"http://intranet:8080/x"_s << u"http://intranet:8080/x"_s;
    // Scheme and host come out in lower case.
    QTest::newRow("typed https") << u"HTTPS://Example.com"_s << u"https://example.com"_s;
    QTest::newRow("user and password") << u"https://ann:pw@example.com"_s << QString();
    QTest::newRow("other scheme") << u"ftp://example.com"_s << QString();
    QTest::newRow("no host") << u"https:///path"_s << QString();
    QTest::newRow("empty") << u"   "_s << QString();
}

void TestSearchEngines::directURL()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    const auto result = DirectURLResolver::url(text);
    QCOMPARE(result ? result->toString(QUrl::FullyEncoded) : QString(), url);
}

void TestSearchEngines::json()
{
    const QList<SearchEngineDefinition> engines{
        SearchEngineDefinition{.id = QUuid::fromString(u"5e4f0a2b-1111-4222-8333-944455556666"_s),
                               .name = u"Google"_s,
                               .urlTemplate = googleTemplate,
                               .conversions = u"char(32) +"_s,
                               .shortcode = u"g"_s}};
    const QByteArray bytes = JsonCodec::encode(engines);
    // Compares the exact bytes: members in alphabetical order, the id in capitals without braces,
    // and slashes escaped. Any change in the output format fails here, even if decoding still
    // works.
    QCOMPARE(
        bytes,
        "[{\"conversions\":\"char(32) +\",\"id\":\"5E4F0A2B-1111-4222-8333-944455556666\",\"name\":"
        "\"Google\",\"shortcode\":\"g\",\"urlTemplate\":\"https:\\/\\/www.google.com\\/"
        "search?q={data}"
        "&newwindow=1\"}]"_ba);
    JsonCodec codec;
    QCOMPARE(*codec.decodeSearchEngines(bytes), engines);
    QByteArray missing = bytes;
    // Removes the member together with its comma, so the text remains valid JSON and the failure
    // comes from the missing member, not from a syntax error.
    missing.replace("\"shortcode\":\"g\",", "");
    const auto failed = codec.decodeSearchEngines(missing);
    QVERIFY(!failed.ok());
    // The message must name the position in the array, here 0 for the first engine, as well as the
    // member.
    QVERIFY2(failed.error().contains(u"[0]: the member \"shortcode\" is missing"_s),
             qPrintable(failed.error()));
}

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestSearchEngines)
#include "tst_searchengines.moc"
