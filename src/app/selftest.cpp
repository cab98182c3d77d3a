/*
 * Checks address parsing, the library's JSON round trip and search shortcodes on fixed inputs held
 * in memory. The checks run in order and the first failure ends the run, so later ones may rely on
 * what earlier ones proved. The result is an exit code: 0 when all pass, 1 for a wrong result, 2
 * when the JSON codec reports an error.
 */
#include "app/selftest.h"

#include "core/destinations/destinationparser.h"
#include "core/destinations/searchengineresolver.h"
#include "core/json/jsoncodec.h"
#include "platform/linux/inodebookmarks.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr auto domain = "example.com";

// Returns the exit code 1, so that a check can report and leave in one statement.
int failWith(std::FILE *err, const char *message)
{
    std::fprintf(err, "FAIL: %s\n", message);
    std::fflush(err);
    return 1;
}

} // namespace

namespace SelfTest {

bool isRequested(int argc, char **argv)
{
    // Starts at 1 to skip the program's name. The option counts at any position but must match
    // exactly.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--self-test") == 0)
            return true;
    }
    return false;
}

int run(std::FILE *out, std::FILE *err)
{
    const InodeBookmarks bookmarks;
    const DestinationParser parser(bookmarks);
    const QString host = QString::fromLatin1(domain);

    const auto web = parser.candidate(host);
    if (!web || web->kind != VantleKind::Web || web->target != u"https://"_s + host)
        return failWith(err, "web parsing");

    const auto email = parser.candidate(u"hi@"_s + host);
    if (!email || email->kind != VantleKind::Email)
        return failWith(err, "email parsing");

    // Two lines, a bare host and a mailto: address, must give two candidates.
    if (parser.candidates(host + u"\nmailto:hi@"_s + host).size() != 2)
        return failWith(err, "batch parsing");

    // The tag with a slash and the application path are the values compared after the round trip.
    VantleLibrary library{.version = 1,
                          .items = {Vantle{.name = u"Example"_s,
                                           .target = u"https://"_s + host,
                                           .kind = VantleKind::Web,
                                           .tags = {u"Work/Research"_s},
                                           .openWithAppPath = u"/Applications/Safari.app"_s}},
                          .deleted = {},
                          .savedAt = QDateTime::currentDateTimeUtc(),
                          .settings = std::nullopt};
    JsonCodec codec;
    const auto encoded = codec.encodeLibrary(library, JsonCodec::Layout::Compact);
    const QByteArray bytes = encoded ? encoded->toByteArray() : QByteArray();
    // An encoding error is carried over as the decoding result, so the one test below covers both
    // steps.
    const auto decoded =
        encoded ? codec.decodeLibrary(bytes) : Result<VantleLibrary>::failure(encoded.error());
    if (!decoded) {
        // The fixed record above cannot fail to encode or decode; if it does,
        // the codec itself is broken.
        std::fprintf(err, "internal fault: the JSON round trip raised an error: %s\n",
                     decoded.error().toUtf8().constData());
        std::fflush(err);
        return 2;
    }
    // The emptiness test comes first because first() needs an item. The next check relies on it
    // too.
    if (decoded->items.isEmpty() || decoded->items.first().tags != QStringList{u"Work/Research"_s})
        return failWith(err, "JSON round trip");
    if (decoded->items.first().openWithAppPath != u"/Applications/Safari.app"_s)
        return failWith(err, "per-vantle open-with round trip");

    const SearchEngineDefinition google{.id = QUuid::createUuid(),
                                        .name = u"Google"_s,
                                        .urlTemplate =
                                            u"https://www.google.com/search?q={data}&newwindow=1"_s,
                                        .conversions = u"char(32) + \" %22"_s,
                                        .shortcode = u"g"_s};
    // The leading “g” picks the engine and the rest replaces {data}. The conversions turn spaces
    // into “+” and quotes into “%22”, so “"shoe company"” becomes “%22shoe+company%22”, while the
    // comma stays.
    const auto search =
        SearchEngineResolver::url(u"g \"shoe company\" in northern London, Ontario"_s, {google});
    const QString expected =
        u"https://www.google.com/search?q=%22shoe+company%22+in+northern+London,+Ontario&newwindow=1"_s;
    // Compared fully encoded, so that “%22” is not turned back into a quote first.
    if (!search || search->toString(QUrl::FullyEncoded) != expected)
        return failWith(err, "search engine conversion");

    // “garden” begins with the shortcode's letter but is a different word, so no address may come
    // back.
    if (SearchEngineResolver::url(u"garden tools"_s, {google}))
        return failWith(err, "precise shortcode matching");

    std::fprintf(
        out,
        "PASS: parser, batch input, hierarchical tags, JSON round trip, and programmable search "
        "engines\n");
    std::fflush(out);
    return 0;
}

} // namespace SelfTest
