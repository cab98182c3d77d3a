/*
 * Holds the properties that the fuzzers check. Each entry point takes raw bytes, runs them through
 * the program's readers and returns an empty string when nothing broke, or a sentence that says
 * what did. Input that a reader refuses is not a failure in itself, since most bytes are not a
 * valid file. Several entries write what they accepted, read it again and compare the two results,
 * so a reader and its writer must agree.
 */
#include "fuzz/fuzzentries.h"

#include "core/bookmarks/bookmarkimportplan.h"
#include "core/bookmarks/chromiumbookmarkreader.h"
#include "core/bookmarks/netscapebookmarkreader.h"
#include "core/bookmarks/netscapebookmarkwriter.h"
#include "core/destinations/destinationparser.h"
#include "core/destinations/directurlresolver.h"
#include "core/destinations/searchengineresolver.h"
#include "core/json/base64.h"
#include "core/json/jsoncodec.h"
#include "core/ports/bookmarks.h"
#include "core/ports/loginitems.h"
#include "core/store/preferences.h"
#include "platform/linux/jsondefaultsstore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Makes and resolves no bookmark, so the parser gets nothing from this service.
class NoBookmarks : public Bookmarks {
public:
    std::optional<QByteArray> create(const QString &) const override { return std::nullopt; }
    std::optional<Resolved> resolve(const QByteArray &) const override { return std::nullopt; }
};

class NoLoginItems : public LoginItems {
public:
    bool isEnabled() const override { return false; }
    std::optional<QString> setEnabled(bool) override { return std::nullopt; }
};

// Written, then read back: the same library, or what went wrong.
QString roundTrip(JsonCodec &codec, const VantleLibrary &library)
{
    const auto bytes = codec.encodeLibrary(library);
    if (!bytes)
        return u"a library that was read cannot be written: "_s + bytes.error();
    // Kept in a named array because the view given to the decoder does not own its bytes.
    const QByteArray written = bytes->toByteArray();
    const auto again = codec.decodeLibrary(QByteArrayView(written));
    if (!again)
        return u"the writer produced a file the reader rejects: "_s + again.error();
    // Compares the libraries, not their text, so the order or spacing of the file does not matter
    // here.
    if (*again != library)
        return u"the library read back differs from the one written"_s;
    return {};
}

} // namespace

namespace FuzzEntries {

// The round trip starts from the decoded library, not from the input, whose layout the writer need
// not repeat.
QString libraryDocument(QByteArrayView input)
{
    JsonCodec codec;
    const auto decoded = codec.decodeLibrary(input);
    if (!decoded)
        return {};
    return roundTrip(codec, *decoded);
}

// Loads the input as a preferences file and puts its synced settings into an otherwise empty
// library. That library is written twice: the first pass brings the values into the form they read
// back in, and the second must change nothing.
QString preferencesFile(QByteArrayView input)
{
    // Made once for the process, so each input uses the same path and must not find the file of
    // the one before.
    static QTemporaryDir folder;
    const QString path = folder.filePath(u"preferences.json"_s);
    // A file of the input, read as the program reads its own at start.
    QDir(folder.path()).removeRecursively();
    // removeRecursively() deletes the folder itself too, so it is made again before the file is
    // opened.
    QDir().mkpath(folder.path());
    {
        // The enclosing block closes the file, which writes out its buffer, before the store below
        // reads the same path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return u"the input could not be written to a file"_s;
        file.write(input.data(), input.size());
    }
    JsonDefaultsStore defaults(path);
    NoLoginItems login;
    Preferences preferences(defaults, login);
    VantleLibrary library;
    library.settings = preferences.syncedSettings();
    JsonCodec codec;
    // The library is compared as it reads back, once written: its dates lose
    // their fractions of a second on the way.
    const auto first = codec.encodeLibrary(library);
    if (!first)
        return u"the settings of a preferences file cannot be written: "_s + first.error();
    const auto read = codec.decodeLibrary(QByteArrayView(first->toByteArray()));
    if (!read)
        return u"the settings of a preferences file were written as a file the reader rejects: "_s +
               read.error();
    return roundTrip(codec, *read);
}

// Puts the same text through the destination parser, the typed-address rule and a search engine
// made from its lines. No answer is a pass for each of them; an answer has to be usable.
QString destinations(QByteArrayView input)
{
    // Bytes that are not valid UTF-8 become replacement characters, so input of any kind still
    // reaches the parsers.
    const QString text = QString::fromUtf8(input);
    NoBookmarks bookmarks;
    DestinationParser parser(bookmarks);
    for (const VantleCandidate &candidate : parser.candidates(text)) {
        if (candidate.target.isEmpty())
            return u"a candidate without a target"_s;
        // The answers of these two calls are dropped: only a crash inside them would show.
        DestinationParser::localURL(candidate.target, candidate.kind);
        DestinationParser::suggestedName(candidate.target, candidate.kind);
    }
    if (const auto url = DirectURLResolver::url(text); url && !url->isValid())
        return u"the typed-address rule answered an invalid URL"_s;

    // The input's lines make an engine: shortcode, template, conversions; the
    // last line is what is typed.
    const QStringList lines = text.split(u'\n');
    SearchEngineDefinition engine;
    engine.name = u"Fuzzed"_s;
    // value() gives an empty string past the end of the list, so input of one line makes an engine
    // with an empty template and no conversions.
    engine.shortcode = lines.value(0);
    engine.urlTemplate = lines.value(1);
    engine.conversions = lines.value(2);
    SearchEngineResolver::conversionPairs(engine.conversions);
    for (const SearchEngineField field :
         {SearchEngineField::Name, SearchEngineField::Shortcode, SearchEngineField::UrlTemplate,
          SearchEngineField::Conversions})
        engine.fieldIssue(field, {engine});
    // With three lines or fewer the shortcode is typed with a query: "g", "A", "B" gives "g q".
    // With a fourth line "g cats", that line is typed instead.
    const QString typed = lines.size() > 3 ? lines.constLast() : engine.shortcode + u" q"_s;
    if (const auto url = SearchEngineResolver::url(typed, {engine});
        url && !SearchEngineResolver::isWebURL(*url))
        return u"a search answered an address that is not a web address"_s;
    return {};
}

QString shortcutRecord(QByteArrayView input)
{
    JsonCodec codec;
    const auto decoded = codec.decodeKeyboardShortcut(input);
    if (!decoded)
        return {};
    // Called for its side of the test only: the label is not compared with anything.
    decoded->linuxLabel();
    const auto again = codec.decodeKeyboardShortcut(JsonCodec::encode(*decoded));
    if (!again)
        return u"a shortcut record that was read cannot be read back: "_s + again.error();
    if (*again != *decoded)
        return u"a shortcut record read back differs from the one written"_s;
    return {};
}

// The portable kernel is the reference. The others must refuse and read the same text as it does,
// and write the same characters.
QString base64Text(QByteArrayView input)
{
    const std::string_view text(input.data(), static_cast<size_t>(input.size()));
    const QList<Base64::Kernel> kernels = Base64::kernels();
    const auto read = Base64::decode(text, Base64::Kernel::Portable);
    for (const Base64::Kernel kernel : kernels) {
        // Refusals count too: a kernel that accepts text the portable one refuses fails here.
        if (Base64::decode(text, kernel) != read)
            return u"the kernels read the same text differently"_s;
    }
    if (!read)
        return {};
    std::string written;
    Base64::append(written, *read, Base64::Kernel::Portable);
    for (const Base64::Kernel kernel : kernels) {
        std::string again;
        Base64::append(again, *read, kernel);
        if (again != written)
            return u"the kernels write the same bytes differently"_s;
        // Compares the bytes, not the text: the input may spell them in another way than the
        // writer does.
        if (Base64::decode(again, kernel) != read)
            return u"written bytes read back differently"_s;
    }
    return {};
}

namespace {

// Reduces a haul to one string for each planned addition, made of name, target and kind. Tags,
// notes and dates are left out, so a change in them goes unreported. Repeated strings stay in the
// list, so a lost duplicate still shows.
QStringList plannedDestinations(const BookmarkHaul &haul)
{
    const BookmarkImportPlan plan = BookmarkImportPlan::make(
        haul, {}, {}, BookmarkImportPlan::Existing::Skip, QDateTime::fromSecsSinceEpoch(0));
    QStringList lines;
    for (const Vantle &vantle : plan.additions)
        lines << vantle.name + u'\n' + vantle.target + u'\n' + vantle.kind.rawValue();
    // An export groups Vantles by folder: the order is its own.
    lines.sort();
    return lines;
}

} // namespace

QString bookmarkFile(QByteArrayView input)
{
    const Result<BookmarkHaul> haul =
        NetscapeBookmarkReader::read(QString::fromUtf8(input.data(), input.size()));
    // A refusal passes only when it carries a message.
    if (!haul)
        return haul.error().isEmpty() ? u"a refusal without a reason"_s : QString();
    const BookmarkImportPlan plan = BookmarkImportPlan::make(
        *haul, {}, {}, BookmarkImportPlan::Existing::Skip, QDateTime::fromSecsSinceEpoch(0));
    const QByteArray written = NetscapeBookmarkWriter::write(plan.additions);
    const Result<BookmarkHaul> again = NetscapeBookmarkReader::read(QString::fromUtf8(written));
    if (!again)
        return u"an exported file does not read back: "_s + again.error();
    // Both hauls go through the same planning, so what the plan leaves out is missing on both
    // sides and is not taken for a loss in the export.
    if (plannedDestinations(*again) != plannedDestinations(*haul))
        return u"exported bookmarks read back as other destinations"_s;
    return {};
}

// Nothing is written back here: the check is on the bookmarks that the reader kept.
QString chromiumBookmarks(QByteArrayView input)
{
    const Result<BookmarkHaul> haul = ChromiumBookmarkReader::read(input.toByteArray());
    if (!haul)
        return haul.error().isEmpty() ? u"a refusal without a reason"_s : QString();
    for (const ImportedBookmark &bookmark : haul->bookmarks) {
        // Trimmed and compared without case, so " JavaScript:x" is caught as well as
        // "javascript:x".
        if (bookmark.address.trimmed().isEmpty() ||
            bookmark.address.trimmed().startsWith(u"javascript:"_s, Qt::CaseInsensitive))
            return u"a bookmark without a destination was kept"_s;
    }
    // The list is dropped: the call only runs the planner over what was read.
    plannedDestinations(*haul);
    return {};
}

} // namespace FuzzEntries
