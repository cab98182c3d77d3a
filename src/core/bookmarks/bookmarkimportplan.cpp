/*
 * Turns the bookmarks read from a browser into a plan of additions, updates and search engines,
 * without writing anything. make() first sorts each bookmark into an engine, a destination or a
 * skip count, merging repeated targets into one Vantle. It then has BatchImportPlan compare the
 * result with the library, and builds the final lists from the answer. summary() puts the lists
 * and counts into words, so a bookmark that is passed over has to be counted in make() to be
 * mentioned.
 */
#include "core/bookmarks/bookmarkimportplan.h"

#include "core/destinations/batchimportplan.h"
#include "core/destinations/destinationparser.h"
#include "core/support/textunits.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Longer names are cut, longer addresses are no destinations.
constexpr qsizetype maxNameLength = 500;
constexpr qsizetype maxAddressLength = 32768;

struct Destination {
    QString target;
    VantleKind kind = VantleKind::Web;
};

// Addresses of the browser's own pages and add-ons, and inline data: they
// open nothing outside that browser.
bool isBrowserInternal(const QString &scheme)
{
    static const QStringList internal{
        u"about"_s,  u"blob"_s, u"brave"_s,         u"chrome"_s,   u"chrome-extension"_s,
        u"data"_s,   u"edge"_s, u"moz-extension"_s, u"resource"_s, u"view-source"_s,
        u"vivaldi"_s};
    return internal.contains(scheme);
}

std::optional<Destination> destination(const QString &address)
{
    if (address.size() > maxAddressLength)
        return std::nullopt;
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || scheme.isEmpty())
        return std::nullopt;
    if (scheme == u"file") {
        QString path = url.toLocalFile();
        // Decided before the loop below removes the trailing slashes, which are the only sign of a
        // folder.
        const bool folder = path.size() > 1 && path.endsWith(u'/');
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        // Refuses a relative or empty path, which would have no fixed place to start from.
        if (!path.startsWith(u'/'))
            return std::nullopt;
        return Destination{path, folder ? VantleKind::Folder : VantleKind::File};
    }
    if (scheme == u"http" || scheme == u"https")
        return url.host().isEmpty() ? std::nullopt
                                    : std::optional(Destination{address, VantleKind::Web});
    if (scheme == u"mailto")
        return Destination{address, VantleKind::Email};
    // Web and mail addresses have returned by now, so the shorter limit of 8192 holds for the
    // remaining schemes only; the others may run to maxAddressLength.
    if (isBrowserInternal(scheme) || address.size() > 8192)
        return std::nullopt;
    return Destination{address, VantleKind::App};
}

// Both parts are needed: a keyword without a placeholder is an ordinary bookmark, and a
// placeholder without a keyword leaves no shortcode to call the engine by.
bool isSearchBookmark(const ImportedBookmark &bookmark)
{
    return !bookmark.keyword.trimmed().isEmpty() &&
           bookmark.address.contains(u"%s"_s, Qt::CaseInsensitive);
}

// The search engine a keyword bookmark gives, when it is one that works.
std::optional<SearchEngineDefinition> searchEngine(const ImportedBookmark &bookmark)
{
    QString name = bookmark.name.trimmed();
    if (name.isEmpty())
        name = QUrl(bookmark.address).host();
    // Both spellings of the placeholder are replaced, matching the case-insensitive test in
    // isSearchBookmark(): "?q=%S" becomes "?q={data}".
    QString urlTemplate = bookmark.address;
    urlTemplate.replace(u"%s"_s, u"{data}"_s).replace(u"%S"_s, u"{data}"_s);
    SearchEngineDefinition engine{
        .name = name, .urlTemplate = urlTemplate, .shortcode = bookmark.keyword.trimmed()};
    return engine.isComplete() ? std::optional(engine) : std::nullopt;
}

// A name as it is saved: without control characters or the invisible marks
// that turn text around ("exe.evil" shown as "live.exe"), and not endless.
QString cleanName(const QString &name)
{
    QString clean;
    clean.reserve(std::min<qsizetype>(name.size(), maxNameLength));
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // The ranges are Unicode's embeddings and overrides (202A to 202E) and isolates (2066 to
        // 2069); the three single values are the left-to-right, right-to-left and Arabic letter
        // marks.
        const bool direction = (u >= 0x202a && u <= 0x202e) || (u >= 0x2066 && u <= 0x2069) ||
                               u == 0x200e || u == 0x200f || u == 0x061c;
        if (direction || c.category() == QChar::Other_Control)
            continue;
        clean += c;
        // Counts the characters kept, so removed marks don't use up the length.
        if (clean.size() >= maxNameLength)
            break;
    }
    // Trimmed last, because removing marks can lay bare spaces at the ends. The result may be
    // empty, and callers check for that.
    return clean.trimmed();
}

QString notesFor(const ImportedBookmark &bookmark)
{
    QStringList lines;
    if (!bookmark.description.isEmpty())
        lines << bookmark.description;
    if (!bookmark.keyword.isEmpty())
        lines << u"Keyword: "_s + bookmark.keyword.trimmed();
    return lines.join(u'\n');
}

// Keeps the order and adds a tag only if it isn't there yet; the comparison is exact, so "Work"
// and "work" both stay.
void addTags(QStringList &tags, const QStringList &more)
{
    for (const QString &tag : more) {
        if (!tags.contains(tag))
            tags.append(tag);
    }
}

} // namespace

QString BookmarkImportPlan::folderTag(const QStringList &folders)
{
    QStringList names;
    for (const QString &folder : folders) {
        const QString name = cleanName(folder).replace(u'/', QChar(0x2215));
        // A name that is empty after cleaning is dropped instead of leaving an empty level:
        // "Work", "", "Docs" gives "Work/Docs".
        if (!name.isEmpty())
            names.append(name);
    }
    return names.join(u'/');
}

// `now` is passed in and not read from the clock, so the same input gives the same dates. The
// library and the engines are only read.
BookmarkImportPlan BookmarkImportPlan::make(const BookmarkHaul &haul, const QList<Vantle> &library,
                                            const QList<SearchEngineDefinition> &engines,
                                            Existing existing, const QDateTime &now)
{
    BookmarkImportPlan plan;
    plan.separators = haul.separators;
    plan.scripts = haul.scripts;
    plan.queries = haul.queries;
    plan.unusable = haul.empty;

    QSet<QString> shortcodes;
    for (const SearchEngineDefinition &engine : engines)
        shortcodes.insert(engine.normalizedShortcode());

    // One Vantle per target, in the order the browser lists them.
    QList<Vantle> vantles;
    // Maps a target to its index in `vantles`. An index stays right when the list grows, where a
    // pointer or reference into it might not.
    QHash<QString, qsizetype> byTarget;
    for (const ImportedBookmark &bookmark : haul.bookmarks) {
        if (isSearchBookmark(bookmark)) {
            const QString shortcode = bookmark.keyword.trimmed();
            if (shortcodes.contains(shortcode)) {
                plan.takenShortcodes.append(shortcode);
                continue;
            }
            // A keyword that makes no working engine (one with a space, say)
            // leaves the bookmark a Vantle, the keyword in its notes.
            if (const std::optional<SearchEngineDefinition> engine = searchEngine(bookmark)) {
                plan.engines.append(*engine);
                // Keywords taken during this import count as well: of two search bookmarks with
                // the keyword "w", the first becomes an engine and the second lands in
                // takenShortcodes.
                shortcodes.insert(shortcode);
                continue;
            }
        }
        const std::optional<Destination> found = destination(bookmark.address);
        if (!found) {
            ++plan.unusable;
            continue;
        }
        QStringList tags;
        if (const QString tag = folderTag(bookmark.folders); !tag.isEmpty())
            tags << tag;
        addTags(tags, bookmark.tags);
        // The first bookmark with a target sets the name, notes and date; later ones only add
        // tags. One address filed under "Work" and again under "Docs" gives one Vantle with both
        // tags, and `repeated` is 1.
        if (const auto earlier = byTarget.constFind(found->target); earlier != byTarget.cend()) {
            addTags(vantles[*earlier].tags, tags);
            ++plan.repeated;
            continue;
        }
        // A name made up only of removed characters counts as none, so the Vantle gets a suggested
        // name instead of a blank one.
        const QString cleaned = cleanName(bookmark.name);
        const QString name = cleaned.isEmpty()
                                 ? DestinationParser::suggestedName(found->target, found->kind)
                                 : cleaned;
        byTarget.insert(found->target, vantles.size());
        vantles.append(Vantle{.name = name,
                              .target = found->target,
                              .kind = found->kind,
                              .tags = tags,
                              .notes = notesFor(bookmark),
                              .createdAt = bookmark.addedAt.value_or(now),
                              .modifiedAt = now});
    }

    QList<VantleCandidate> batch;
    batch.reserve(vantles.size());
    for (const Vantle &vantle : std::as_const(vantles))
        batch.append(VantleCandidate{vantle.target, vantle.name, vantle.kind, std::nullopt});
    // Gives the same answer for every candidate it is asked about and counts the calls, through
    // the reference to `plan`, as already saved.
    const auto decide = [&plan, existing](const VantleCandidate &, const std::optional<Vantle> &) {
        ++plan.alreadySaved;
        return existing == Existing::Update ? BatchImportPlan::Decision::Update
                                            : BatchImportPlan::Decision::Skip;
    };
    const std::optional<BatchImportPlan> resolved =
        BatchImportPlan::resolve(batch, library, decide);
    // With Update those candidates are not skipped, so the count starts over; the loop over the
    // updates adds back the ones that turn out unchanged.
    if (existing == Existing::Update)
        plan.alreadySaved = 0;
    // Without a resolution the plan still carries the engines and the skip counts, but no
    // additions or updates.
    if (!resolved)
        return plan;
    plan.additions.reserve(resolved->additions.size());
    // A candidate has no tags, notes or dates, so the full Vantle is looked up by its target. This
    // needs the targets to come back exactly as they went in, as value() gives index 0 for an
    // unknown one.
    for (const VantleCandidate &candidate : resolved->additions)
        plan.additions.append(vantles[byTarget.value(candidate.target)]);
    for (const auto &[saved, candidate] : resolved->updates) {
        const Vantle &imported = vantles[byTarget.value(candidate.target)];
        // Starts from the saved Vantle, so whatever isn't set below is kept. The modification date
        // is left alone too.
        Vantle updated = saved;
        updated.name = imported.name;
        addTags(updated.tags, imported.tags);
        // The contains() test keeps a second import of the same bookmarks from appending the same
        // notes again.
        if (!imported.notes.isEmpty() && !updated.notes.contains(imported.notes))
            updated.notes =
                updated.notes.isEmpty() ? imported.notes : updated.notes + u'\n' + imported.notes;
        // Nothing new from the browser: the Vantle stays as it is.
        if (updated == saved)
            ++plan.alreadySaved;
        else
            plan.updates.append(updated);
    }
    return plan;
}

QString BookmarkImportPlan::summary() const
{
    QStringList done;
    if (!additions.isEmpty())
        done << TextUnits::counted(additions.size(), u"added %1 Vantle"_s, u"added %1 Vantles"_s);
    if (!updates.isEmpty())
        done << TextUnits::counted(updates.size(), u"updated %1"_s, u"updated %1"_s);
    if (!engines.isEmpty())
        done << TextUnits::counted(engines.size(), u"added %1 search engine"_s,
                                   u"added %1 search engines"_s);
    // The parts begin in lower case because any of them may come first; only the first letter of
    // the joined text is raised. The text is never empty here, so text[0] exists.
    QString text = done.isEmpty() ? u"Nothing to import."_s : done.join(u", "_s) + u'.';
    text[0] = text[0].toUpper();

    QStringList why;
    if (alreadySaved > 0)
        why << TextUnits::counted(alreadySaved, u"%1 already saved"_s, u"%1 already saved"_s);
    if (repeated > 0)
        why << TextUnits::counted(repeated, u"%1 repeated address"_s, u"%1 repeated addresses"_s);
    if (scripts > 0)
        why << TextUnits::counted(scripts, u"%1 bookmarklet"_s, u"%1 bookmarklets"_s);
    if (queries > 0)
        why << TextUnits::counted(queries, u"%1 browser query"_s, u"%1 browser queries"_s);
    if (separators > 0)
        why << TextUnits::counted(separators, u"%1 separator"_s, u"%1 separators"_s);
    if (unusable > 0)
        why << TextUnits::counted(unusable, u"%1 address that is not a destination"_s,
                                  u"%1 addresses that are not destinations"_s);
    if (!takenShortcodes.isEmpty())
        why << TextUnits::counted(takenShortcodes.size(),
                                  u"%1 search keyword whose shortcode is taken"_s,
                                  u"%1 search keywords whose shortcodes are taken"_s) +
                   u" ("_s + takenShortcodes.join(u", "_s) + u')';
    // Has to add up the same seven counts that feed `why`, or the total and the reasons would
    // disagree. Two repeated addresses and one unusable one give "Skipped 3" followed by those two
    // reasons.
    const qsizetype skipped = alreadySaved + repeated + scripts + queries + separators + unusable +
                              takenShortcodes.size();
    if (skipped > 0)
        text += u" Skipped "_s + QLocale().toString(skipped) + u": "_s + why.join(u", "_s) + u'.';
    return text;
}
