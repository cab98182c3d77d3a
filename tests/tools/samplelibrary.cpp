// Writes a library data file for looking at the shelf and for timing it:
//   samplelibrary <file> [--count N] [--preferences <preferences.json>]
//                 [--style Cleaner] [--appearance Dark] [--presentation List]
//                 [--arrangement "Group by Type"] [--engines]
// The settings go into the library and, when given, into the preferences
// file (the program reads its settings from there at start).
// Without --count: about forty varied Vantles (every kind, tags, favourites,
// custom symbols, long names). With it: N generated ones.
#include "bench/benchsupport.h"
#include "bench/libraryfixture.h"
#include "core/json/jsoncodec.h"
#include "core/store/preferences.h"
#include "core/support/atomicfile.h"
#include "platform/linux/jsondefaultsstore.h"
#include "platform/memorydefaultsstore.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Turns the table below into Vantles. The position of a row decides its dates, its manual order
// and whether it counts as opened, so moving or inserting a row changes those for the rows after
// it too.
QList<Vantle> variedItems()
{
    // The last three fields have defaults, so a plain row can stop after its tags. The text
    // pointers refer to string literals, which live as long as the program, and a null symbol or
    // color means that the row sets none.
    struct Entry {
        const char16_t *name;
        const char16_t *target;
        VantleKind kind;
        QStringList tags;
        bool favorite = false;
        const char16_t *symbol = nullptr;
        const char16_t *color = nullptr;
    };
    const QString home = QDir::homePath();
    const QList<Entry> entries = {
        {u"GitHub", u"https://github.com", VantleKind::Web, {u"Work/Code"_s}, true},
        {u"Qt Documentation", u"https://doc.qt.io/qt-6/", VantleKind::Web, {u"Work/Code"_s}},
        {u"Wikipedia", u"https://en.wikipedia.org", VantleKind::Web, {u"Reading"_s}},
        {u"Hacker News", u"https://news.ycombinator.com", VantleKind::Web, {u"Reading"_s}},
        {u"Debian Packages", u"https://packages.debian.org", VantleKind::Web, {u"Work/Ops"_s}},
        {u"Weather in London, Ontario",
         u"https://weather.gc.ca/city/pages/on-137_metric_e.html",
         VantleKind::Web,
         {u"Home"_s}},
        {u"Bank",
         u"https://www.example-bank.com/login",
         VantleKind::Web,
         {u"Home/Finance"_s},
         true,
         u"lock.fill",
         u"#2E7D32"},
        {u"Calendar",
         u"https://calendar.example.com",
         VantleKind::Web,
         {u"Work"_s},
         false,
         u"calendar",
         u"#E53935"},
        {u"Recipes", u"https://cooking.example.org/recipes", VantleKind::Web, {u"Home/Kitchen"_s}},
        {u"Flight Status",
         u"https://www.flightaware.com",
         VantleKind::Web,
         {u"Travel"_s},
         false,
         u"airplane",
         nullptr},
        {u"HTMLParserReference",
         u"https://html.spec.whatwg.org/multipage/parsing.html",
         VantleKind::Web,
         {u"Work/Code"_s}},
        {u"A very long website name that certainly wraps over several lines",
         u"https://long.example.com",
         VantleKind::Web,
         {}},
        {u"Café Menu", u"https://café.example.fr/menu", VantleKind::Web, {u"Home/Kitchen"_s}},
        {u"Status Dashboard", u"https://status.example.com", VantleKind::Web, {u"Work/Ops"_s}},
        {u"Translate", u"https://translate.example.com", VantleKind::Web, {}},
        {u"Maps",
         u"https://www.openstreetmap.org",
         VantleKind::Web,
         {u"Travel"_s},
         true,
         u"map.fill",
         u"#1E88E5"},
        {u"Projects", u"~/Projects", VantleKind::Folder, {u"Work"_s}, true},
        {u"Downloads", u"~/Downloads", VantleKind::Folder, {}},
        {u"Photos 2026", u"~/Pictures/2026", VantleKind::Folder, {u"Home"_s}},
        {u"Dodazev Source", u"~/Projects/dodazev", VantleKind::Folder, {u"Work/Code"_s}},
        {u"Taxes", u"~/Documents/Taxes", VantleKind::Folder, {u"Home/Finance"_s}},
        {u"Config", u"~/.config", VantleKind::Folder, {u"Work/Ops"_s}},
        {u"notes.txt", u"~/Documents/notes.txt", VantleKind::File, {}},
        {u"Quarterly Report.pdf",
         u"~/Documents/Quarterly Report.pdf",
         VantleKind::File,
         {u"Work"_s}},
        {u"Budget 2026.ods", u"~/Documents/Budget 2026.ods", VantleKind::File, {u"Home/Finance"_s}},
        {u"Itinerary.pdf", u"~/Documents/Itinerary.pdf", VantleKind::File, {u"Travel"_s}},
        {u"README.md", u"~/Projects/dodazev/README.md", VantleKind::File, {u"Work/Code"_s}},
        {u"Ann", u"mailto:ann@example.com", VantleKind::Email, {u"People"_s}, true},
        {u"Support", u"mailto:support@example.com", VantleKind::Email, {u"Work"_s}},
        {u"Landlord", u"mailto:landlord@example.org", VantleKind::Email, {u"Home"_s}},
        {u"Team List", u"mailto:team@example.com", VantleKind::Email, {u"Work"_s, u"People"_s}},
        {u"Slack", u"slack://open", VantleKind::App, {u"Work"_s}},
        {u"Zoom Room", u"zoommtg://zoom.us/join?confno=123", VantleKind::App, {u"Work"_s}},
        {u"Spotify",
         u"spotify:playlist:37i9dQZF1DXcBWIGoYBM5M",
         VantleKind::App,
         {u"Home"_s},
         false,
         u"music.note",
         u"#1DB954"},
        {u"Obsidian Vault", u"obsidian://open?vault=notes", VantleKind::App, {u"Reading"_s}},
        {u"Steam", u"steam://open/games", VantleKind::App, {u"Home"_s}},
        {u"Server", u"ssh://build.example.com", VantleKind::Unknown, {u"Work/Ops"_s}},
        {u"FTP Mirror", u"ftp://ftp.example.org/pub", VantleKind::Unknown, {}},
        {u"Release Checklist",
         u"https://wiki.example.com/release",
         VantleKind::Web,
         {u"Work"_s},
         false,
         u"checkmark.circle.fill",
         u"#43A047"},
        {u"Lunch Place",
         u"https://lunch.example.com",
         VantleKind::Web,
         {},
         false,
         u"cup.and.saucer.fill",
         nullptr},
    };
    QList<Vantle> items;
    // A fixed start instead of the current time gives the items the same dates on every run.
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1760000000, Qt::UTC);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        QString target = QString::fromUtf16(e.target);
        // mid(1) drops only the tilde and keeps the slash: with the home /home/ann, "~/Projects"
        // becomes "/home/ann/Projects". Web, mail and app targets do not start with "~/" and pass
        // through unchanged.
        if (target.startsWith(u"~/"_s))
            target = home + target.mid(1);
        // Rows are dated one hour apart, so row 3 is created three hours after the base, and a
        // later row is newer. Creation order and manual order therefore agree.
        Vantle v{.name = QString::fromUtf16(e.name),
                 .target = target,
                 .kind = e.kind,
                 .tags = e.tags,
                 .createdAt = base.addSecs(i * 3600),
                 .modifiedAt = base.addSecs(i * 3600),
                 .manualOrder = i};
        // Every fourth row, starting with the first, has been opened: row 0 at 30 days after the
        // base, row 4 at 34 days. The other rows keep lastOpenedAt unset, so both cases appear in
        // the sample.
        if (i % 4 == 0)
            v.lastOpenedAt = base.addDays(30 + i);
        if (e.favorite)
            v.favorite = true;
        // Symbol and color are tested separately because a row may have a symbol without a color,
        // as "Flight Status" and "Lunch Place" do.
        if (e.symbol)
            v.customSymbolName = QString::fromUtf16(e.symbol);
        if (e.color)
            v.customSymbolColor = QString::fromUtf16(e.color);
        items << v;
    }
    return items;
}

// Reads one option into a setting. An option that was not given counts as success and leaves the
// value alone; an unknown value prints a message and returns false, also without touching the
// value. The caller can therefore pass in the current setting and use it afterwards in either
// successful case.
template <typename E> bool setting(const QCommandLineParser &parser, const QString &name, E &out)
{
    if (!parser.isSet(name))
        return true;
    const std::optional<E> value = fromRawValue<E>(parser.value(name));
    if (!value) {
        std::fprintf(stderr, "samplelibrary: unknown --%s value\n", qPrintable(name));
        return false;
    }
    out = *value;
    return true;
}

} // namespace

// The settings go through Preferences first and are copied from there into the library, so the
// preferences file and the library agree. The exit code is 2 for wrong arguments and 1 when the
// library cannot be encoded or written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(u"file"_s, u"the data file to write"_s);
    // The third part is a value name, which makes each of these options expect a value. "engines"
    // below has none and is a plain switch.
    for (const QString &option : {u"count"_s, u"preferences"_s, u"style"_s, u"appearance"_s,
                                  u"presentation"_s, u"arrangement"_s})
        parser.addOption({option, option, u"value"_s});
    // Search engines to look at in the settings window: one fine, two whose
    // codes clash, one with a template that is no web address.
    parser.addOption({u"engines"_s, u"engines"_s});
    parser.process(app);
    // showHelp() ends the process with code 2, so the code below can rely on exactly one file
    // argument.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // Both stores are declared before the preferences that use one of them, so they are destroyed
    // after it. Without --preferences the settings live in memory only and reach nothing but the
    // library.
    MemoryDefaultsStore memory;
    std::unique_ptr<JsonDefaultsStore> file;
    if (parser.isSet(u"preferences"_s))
        file = std::make_unique<JsonDefaultsStore>(parser.value(u"preferences"_s));
    BenchSupport::NoLoginItems login;
    // The two stores are different types, so one side is cast to their common base to give the
    // conditional expression a single type.
    Preferences preferences(file ? static_cast<DefaultsStore &>(*file) : memory, login);
    // Starting from the current values means that an option left out writes back what was already
    // there.
    VisualStyle style = preferences.visualStyle();
    AppearanceChoice appearance = preferences.appearance();
    PresentationMode presentation = preferences.presentation();
    ArrangementMode arrangement = preferences.arrangement();
    // All four options are checked before the first setter runs, so one bad value leaves none of
    // the others applied. The checks stop at the first failure, and only that one is reported.
    if (!setting(parser, u"style"_s, style) || !setting(parser, u"appearance"_s, appearance) ||
        !setting(parser, u"presentation"_s, presentation) ||
        !setting(parser, u"arrangement"_s, arrangement))
        return 2;
    preferences.setVisualStyle(style);
    preferences.setAppearance(appearance);
    preferences.setPresentation(presentation);
    preferences.setArrangement(arrangement);
    if (parser.isSet(u"engines"_s)) {
        // Takes the code second, next to the name, while the fields are filled in the order in
        // which the struct declares them, with the shortcode last.
        const auto engine = [](const QString &name, const QString &code, const QString &url,
                               const QString &conversions) {
            return SearchEngineDefinition{
                .name = name, .urlTemplate = url, .conversions = conversions, .shortcode = code};
        };
        // The clashing pair is Google's "g" and the same letter with spaces around it for Groups;
        // Archive has the ftp template.
        preferences.setSearchEngines(
            {engine(u"Wikipedia"_s, u"w"_s, u"https://en.wikipedia.org/w/index.php?search={data}"_s,
                    u"char(32) +"_s),
             engine(u"Google"_s, u"g"_s, u"https://www.google.com/search?q={data}"_s,
                    u"char(32) + \" %22"_s),
             engine(u"Groups"_s, u" g "_s, u"https://groups.example/?q={data}"_s, QString()),
             engine(u"Archive"_s, u"a"_s, u"ftp://archive.example/{data}"_s, u"x"_s)});
    }

    VantleLibrary library = parser.isSet(u"count"_s)
                                ? generatedLibrary(parser.value(u"count"_s).toInt())
                                : VantleLibrary{.items = variedItems()};
    // This has to follow all the setters above, or the file would carry the settings from before
    // the options. It also replaces any settings that the generated library came with.
    library.settings = preferences.syncedSettings();
    // Encoding returns a view, which does not own its bytes, so the codec is a named local that is
    // still alive when they are written.
    JsonCodec codec;
    const Result<QByteArrayView> json = codec.encodeLibrary(library);
    const QString path = parser.positionalArguments().constFirst();
    // The result is not checked here: if the folder cannot be made, the write below fails and
    // reports it.
    QDir().mkpath(QFileInfo(path).path());
    // The encoding is tested first, so the view is read only when there is one. A result from
    // write() that tests true means failure.
    if (!json || AtomicFile::write(path, *json)) {
        std::fprintf(stderr, "samplelibrary: could not write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
