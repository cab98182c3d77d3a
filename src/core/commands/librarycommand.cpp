/*
 * Carries out the command-line verbs on the library and returns output, error text and status
 * instead of printing them. run() parses the arguments and passes the request to the method for
 * its verb. Listing, and opening by a search text, go through the shelf's own content, so a
 * command finds what the shelf would show. Adding, removing and tagging check all their operands
 * before the first change to the store, so a bad operand leaves the library as it was. Plain
 * output is lines of tab-separated fields, which rely on field() to keep tabs and line breaks out
 * of the values.
 */
#include "core/commands/librarycommand.h"

#include "core/destinations/destinationparser.h"
#include "core/model/tagpath.h"
#include "core/ports/workspace.h"
#include "core/shelf/shelfcontent.h"
#include "core/shelf/vantleopener.h"
#include "core/store/librarystore.h"
#include "core/support/textunits.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

using Verb = LibraryCommandRequest::Verb;

// For user text inside messages: flattened to one line first, then bounded so that a long operand
// does not drown the message.
QString quoted(const QString &text)
{
    return u"“"_s + TextUnits::boundedPrefix(LibraryCommand::field(text), 80) + u"”"_s;
}

// Adds the line end, so callers pass messages without one.
LibraryCommand::Result failure(int status, const QString &message)
{
    return {.status = status, .err = message + u'\n'};
}

// The library's own spelling of a tag path typed in any letter case.
QString tagPathIn(const QList<Vantle> &items, const QString &typed)
{
    // Ancestors are compared as well: "work" finds "Work" even if the only tag in use is
    // "Work/Docs". The first match in library order decides the spelling; without a match the
    // typed path is kept.
    const QString wanted = TagPath::path(typed);
    for (const Vantle &vantle : items) {
        for (const QString &tag : vantle.tags) {
            for (const QString &path : TagPath::pathAndAncestors(tag)) {
                if (path.compare(wanted, Qt::CaseInsensitive) == 0)
                    return path;
            }
        }
    }
    return wanted;
}

// Whether a tag is `path` or inside it, in any letter case.
bool isUnderIgnoringCase(const QString &tag, const QString &path)
{
    // `path` must already be normalised by TagPath::path(); only the tag is normalised here. The
    // "/" test keeps "Workshop" from counting as inside "Work", while "work/Docs" does. The size
    // test comes first because at() needs a valid index.
    const QString own = TagPath::path(tag);
    return own.compare(path, Qt::CaseInsensitive) == 0 ||
           (own.size() > path.size() && own.at(path.size()) == u'/' &&
            own.startsWith(path, Qt::CaseInsensitive));
}

// The shelf's content for a query: every Vantle, or those under a tag, with
// the settings the shelf reads.
ShelfContent shelfFor(const LibraryStore &store, const Preferences &preferences,
                      const std::optional<QString> &tag, const QString &query)
{
    // The options, items and filter are set before rebuildItems(), which applies the query to
    // them.
    ShelfContent content;
    content.setOptions(ShelfOptions::from(preferences));
    content.setItems(store.items());
    content.setCurrentFilter(tag ? u"tag:"_s + tagPathIn(store.items(), *tag) : u"all"_s);
    content.rebuildItems(query);
    return content;
}

} // namespace

LibraryCommand::LibraryCommand(Services services)
    : m_services(services)
{}

// The form in which ids are printed. QUuid::fromString() reads it back without braces and in
// either case, so printed ids can be given to open, remove and tag.
QString LibraryCommand::idText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Replaces each such character with one space, so the length stays the same and a name like "a\tb"
// prints as "a b" without starting a new column.
QString LibraryCommand::field(const QString &text)
{
    QString line = text;
    for (QChar &c : line) {
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph: c = u' '; break;
        default: break;
        }
    }
    return line;
}

LibraryCommand::Result LibraryCommand::run(const QStringList &arguments, const QString &folder)
{
    const LibraryCommandRequest::Parsed parsed = LibraryCommandRequest::parse(arguments);
    if (const auto *help = std::get_if<LibraryCommandRequest::Help>(&parsed))
        return {.out = help->text};
    if (const auto *mistake = std::get_if<LibraryCommandRequest::Mistake>(&parsed))
        return {.status = Usage, .err = mistake->text};
    // Help and mistakes have returned by now, so the variant holds a request.
    LibraryCommandRequest request = std::get<LibraryCommandRequest>(parsed);
    // The arguments do not carry the caller's folder; add() needs it to resolve relative paths.
    request.folder = folder;
    return run(request);
}

LibraryCommand::Result LibraryCommand::run(const LibraryCommandRequest &request)
{
    switch (request.verb) {
    case Verb::List: return list(request);
    case Verb::Open: return open(request);
    case Verb::Add: return add(request);
    case Verb::Remove: return remove(request);
    case Verb::Tag: return tag(request);
    }
    // Reached only for a verb that has no case above.
    return {.status = Usage};
}

LibraryCommand::Result LibraryCommand::list(const LibraryCommandRequest &request) const
{
    const ShelfContent content =
        shelfFor(m_services.store, m_services.preferences, request.tag, request.query);
    // A Vantle shown under two tags is listed once, where it is first shown.
    QSet<QUuid> listed;
    QString out;
    QJsonArray array;
    for (const Vantle &vantle : content.displayedVantles()) {
        if (listed.contains(vantle.id))
            continue;
        listed.insert(vantle.id);
        if (!request.json) {
            out += field(vantle.name) + u'\t' + field(vantle.target) + u'\n';
            continue;
        }
        // JSON carries the values unflattened, since it escapes control characters itself; only
        // the plain lines go through field().
        array.append(QJsonObject{{u"id"_s, idText(vantle.id)},
                                 {u"name"_s, vantle.name},
                                 {u"kind"_s, vantle.kind.rawValue()},
                                 {u"target"_s, vantle.target},
                                 {u"tags"_s, QJsonArray::fromStringList(vantle.tags)},
                                 {u"notes"_s, vantle.notes}});
    }
    // With no match this still writes an empty array, while the plain form writes nothing.
    if (request.json)
        out = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
    return {.out = out};
}

LibraryCommand::Result LibraryCommand::opening(const Vantle &vantle)
{
    // Missing here: the shelf would ask where it went; a command says so.
    if (!m_services.store.resolvedURL(vantle))
        return failure(NotFound, u"dodazev open: %1 can’t be found on this computer (%2)"_s.arg(
                                     quoted(vantle.name), field(vantle.target)));
    if (!VantleOpener(m_services.store, m_services.workspace, m_services.dialogs)
             .open(vantle, true))
        return failure(NotFound,
                       u"dodazev open: %1 could not be opened"_s.arg(quoted(vantle.name)));
    return {};
}

LibraryCommand::Result LibraryCommand::open(const LibraryCommandRequest &request)
{
    const QList<Vantle> &items = m_services.store.items();
    // Each step runs only while nothing is chosen, and within a step the first match in library
    // order wins. Text that reads as an id but is not in the library falls through to the later
    // steps.
    std::optional<Vantle> chosen;
    // An id, then a target as it is, then as `list` prints it, then what
    // Return would do.
    if (const QUuid id = QUuid::fromString(request.query.trimmed()); !id.isNull())
        chosen = m_services.store.vantle(id);
    for (qsizetype i = 0; !chosen && i < items.size(); ++i) {
        if (items[i].target == request.query)
            chosen = items[i];
    }
    // field() can alter a target, so text copied from the listing may differ from the stored one:
    // a target with a tab inside is found by its printed form with a space.
    for (qsizetype i = 0; !chosen && i < items.size(); ++i) {
        if (field(items[i].target) == request.query)
            chosen = items[i];
    }
    if (!chosen) {
        const ShelfContent content =
            shelfFor(m_services.store, m_services.preferences, std::nullopt, request.query);
        // A query that the shelf turns into an address of its own is opened directly and comes
        // before the first displayed Vantle; no Vantle is involved.
        if (const std::optional<QUrl> url = content.commandURL(request.query)) {
            if (!m_services.workspace.open(*url))
                return failure(NotFound, u"dodazev open: nothing opens %1"_s.arg(
                                             quoted(url->toDisplayString())));
            return {};
        }
        if (content.displayedCount() > 0)
            chosen = content.displayedVantle(0);
    }
    if (!chosen)
        return failure(NotFound, u"dodazev open: nothing matches %1"_s.arg(quoted(request.query)));
    return opening(*chosen);
}

// Returns the reason for refusing, or nothing if the candidate may be added. add() sets the reason
// between a colon and a semicolon, so it is a phrase in lower case without a full stop.
std::optional<QString> LibraryCommand::refusal(const VantleCandidate &candidate)
{
    if (candidate.kind == VantleKind::Web || candidate.kind == VantleKind::Email ||
        candidate.kind == VantleKind::App) {
        // Applications are checked too, because their target may be an address rather than a path.
        const QUrl url(candidate.target);
        const QString scheme = url.scheme().toLower();
        // Script and inline data are no place to go.
        if (scheme == u"javascript" || scheme == u"data" || scheme == u"vbscript")
            return u"a %1: address runs or holds content; it is no destination"_s.arg(scheme);
        if (candidate.kind == VantleKind::Web && url.host().isEmpty())
            return u"the address names no website"_s;
        if (candidate.kind == VantleKind::Email) {
            const QString address = url.path();
            const qsizetype at = address.indexOf(u'@');
            // Text is needed on both sides of the "@": in "ann@" it is at index 3, the last one,
            // and is refused, as is an "@" at index 0 or none at all.
            if (at <= 0 || at == address.size() - 1)
                return u"the e-mail address is incomplete"_s;
        }
    }
    // A file, folder or application given to a command is one that is here.
    const std::optional<QUrl> local = DestinationParser::localURL(candidate.target, candidate.kind);
    // Applies to whatever localURL() resolves to a local file; other addresses are not checked for
    // existence.
    if (local && local->isLocalFile() && !QFileInfo::exists(local->toLocalFile()))
        return u"there is no such file or folder"_s;
    return std::nullopt;
}

LibraryCommand::Result LibraryCommand::add(const LibraryCommandRequest &request)
{
    LibraryStore &store = m_services.store;
    QList<VantleCandidate> candidates;
    // This loop only collects candidates. Each failure returns before the store is touched, which
    // is what "nothing was added" in the messages relies on.
    for (const QString &operand : request.operands) {
        if (operand.trimmed().isEmpty())
            return failure(NotFound, u"dodazev add: a destination is empty; nothing was added"_s);
        const std::optional<QString> text = destination(operand, request.folder);
        if (!text)
            return failure(NotFound,
                           u"dodazev add: there is no file or folder %1 in “%2”; "
                           u"nothing was added"_s.arg(quoted(operand), field(request.folder)));
        std::optional<VantleCandidate> candidate = m_services.parser.candidate(*text);
        if (!candidate)
            return failure(NotFound, u"dodazev add: %1 is not a web address, e-mail address, "
                                     u"file or folder; nothing was added"_s.arg(quoted(operand)));
        if (const std::optional<QString> refused = refusal(*candidate))
            return failure(NotFound, u"dodazev add: %1: %2; nothing was added"_s.arg(
                                         quoted(operand), *refused));
        // One given name applies to all the operands of the command.
        if (request.name)
            candidate->name = *request.name;
        candidates << *candidate;
    }
    // Each destination once; those already saved are reported (or updated).
    enum class Fate { Added, Exists, Updated };
    // One entry per operand, in the order given. The text is the target for a new destination,
    // whose id is not known until store.add() returns, and the id for one already saved.
    QList<std::pair<Fate, QString>> fates;
    QList<VantleCandidate> fresh;
    QList<Vantle> updates;
    for (const VantleCandidate &candidate : std::as_const(candidates)) {
        std::optional<Vantle> existing = store.duplicate(candidate);
        if (!existing) {
            // The same target given twice is added once, but both operands are reported, with the
            // same id.
            const bool repeated = std::any_of(fresh.cbegin(), fresh.cend(), [&](const auto &f) {
                return f.target == candidate.target;
            });
            if (!repeated)
                fresh << candidate;
            fates.append({Fate::Added, candidate.target});
            continue;
        }
        // Only what differs is written: an unchanged Vantle keeps its time,
        // which decides the merge with other computers.
        const Vantle before = *existing;
        // Without the update flag a saved destination is left alone and reported as "exists".
        if (request.update) {
            if (request.name)
                existing->name = *request.name;
            // The given tags replace the old ones here, whereas tag() adds to them. No given tags
            // means the old ones stay.
            if (!request.addTags.isEmpty())
                existing->tags = request.addTags;
            if (request.notes)
                existing->notes = *request.notes;
        }
        const bool changes = *existing != before;
        if (changes)
            updates << *existing;
        fates.append({changes ? Fate::Updated : Fate::Exists, existing->id.toString()});
    }
    // Maps each new target to its id, to answer the Added entries above.
    QHash<QString, QUuid> added;
    if (!fresh.isEmpty()) {
        for (const Vantle &vantle : store.add(
                 fresh, request.addTags, request.notes.value_or(QString()), std::nullopt, false))
            added.insert(vantle.target, vantle.id);
    }
    for (const Vantle &vantle : std::as_const(updates))
        store.update(vantle);
    const bool changed = !fresh.isEmpty() || !updates.isEmpty();
    QString out;
    for (const auto &[fate, key] : std::as_const(fates)) {
        // Read back from the store, so the line shows what was saved rather than what was asked
        // for.
        const std::optional<Vantle> vantle =
            store.vantle(fate == Fate::Added ? added.value(key) : QUuid(key));
        // A Vantle the store does not return gets no line.
        if (!vantle)
            continue;
        const QString word = fate == Fate::Added     ? u"added"_s
                             : fate == Fate::Updated ? u"updated"_s
                                                     : u"exists"_s;
        out += word + u'\t' + idText(vantle->id) + u'\t' + field(vantle->name) + u'\t' +
               field(vantle->target) + u'\n';
    }
    return {.out = out, .changedLibrary = changed};
}

// Turns an operand into the text the parser reads. An empty result means it is blank or names a
// file that is not in the caller's folder, which add() reports as an error.
std::optional<QString> LibraryCommand::destination(const QString &operand, const QString &folder)
{
    const QString trimmed = operand.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Absolute paths, home-relative paths and addresses are read as they are.
    if (trimmed.startsWith(u'/') || trimmed.startsWith(u'~') || trimmed.contains(u"://"_s))
        return trimmed;
    // Relative to the caller's folder, never to this process's.
    const QString path = QDir::isAbsolutePath(folder)
                             ? QDir::cleanPath(QDir(folder).absoluteFilePath(trimmed))
                             : QString();
    // An existing file wins over reading the operand as an address: with a file called
    // "example.com" in the folder, that file is added. From the folder "/srv/x", "../a.txt" is
    // looked up as "/srv/a.txt". If the folder is not an absolute path, no lookup is made.
    if (!path.isEmpty() && QFileInfo::exists(path))
        return path;
    // Forms such as "./a" can only mean a path, so a missing one is refused instead of being tried
    // as an address. A name that exists only in this process's own folder is refused as well, so
    // that it is not taken from there.
    if (trimmed.startsWith(u"./"_s) || trimmed.startsWith(u"../"_s) || trimmed == u"."_s ||
        trimmed == u".."_s || QFileInfo::exists(trimmed))
        return std::nullopt;
    // What is left, such as "example.com" or an e-mail address, is for the parser to judge.
    return trimmed;
}

// Looks up all the ids or fails as a whole. The Vantles returned are copies, so callers can change
// them without touching the store.
std::variant<QList<Vantle>, LibraryCommand::Result>
LibraryCommand::vantles(const QStringList &ids, const QString &command) const
{
    QList<Vantle> found;
    for (const QString &text : ids) {
        const QUuid id = QUuid::fromString(text.trimmed());
        // Text that is no id and an id that is not in the library give the same failure.
        const std::optional<Vantle> vantle =
            id.isNull() ? std::nullopt : m_services.store.vantle(id);
        if (!vantle)
            return failure(NotFound, u"dodazev %1: no Vantle in the library has the id %2; "
                                     u"nothing was changed"_s.arg(command, quoted(text)));
        // An id given twice is kept once, at its first place.
        if (!std::any_of(found.cbegin(), found.cend(), [&](const Vantle &v) { return v.id == id; }))
            found << *vantle;
    }
    return found;
}

LibraryCommand::Result LibraryCommand::remove(const LibraryCommandRequest &request)
{
    auto found = vantles(request.operands, u"remove"_s);
    if (auto *result = std::get_if<Result>(&found))
        return *result;
    QSet<QUuid> ids;
    QString out;
    // The lines are written from the copies before the deletion, while names and ids are at hand.
    for (const Vantle &vantle : std::get<QList<Vantle>>(found)) {
        ids.insert(vantle.id);
        out += u"removed\t"_s + idText(vantle.id) + u'\t' + field(vantle.name) + u'\n';
    }
    // All the Vantles go in one call to the store.
    m_services.store.deleteVantles(ids);
    return {.out = out, .changedLibrary = true};
}

LibraryCommand::Result LibraryCommand::tag(const LibraryCommandRequest &request)
{
    auto found = vantles(request.operands, u"tag"_s);
    if (auto *result = std::get_if<Result>(&found))
        return *result;
    QString out;
    bool changed = false;
    for (Vantle vantle : std::get<QList<Vantle>>(found)) {
        const QStringList before = vantle.tags;
        // Removal comes before adding, so a tag can be replaced by one inside it: from
        // "Work/Docs", removing "work" and adding "Work/New" leaves "Work/New". In the other order
        // the new tag would be removed as well.
        for (const QString &removed : request.removeTags) {
            const QString path = TagPath::path(removed);
            vantle.tags.removeIf(
                [&](const QString &tag) { return isUnderIgnoringCase(tag, path); });
        }
        for (const QString &tag : request.addTags) {
            const QString path = TagPath::path(tag);
            // Only the same path counts as present, in any letter case: "work" is not added next
            // to "Work", but "Work" is added next to "Work/Docs". A tag without a usable path is
            // skipped.
            if (!path.isEmpty() &&
                std::none_of(vantle.tags.cbegin(), vantle.tags.cend(), [&](const QString &t) {
                    return TagPath::path(t).compare(path, Qt::CaseInsensitive) == 0;
                }))
                vantle.tags << tag;
        }
        // Unchanged, it keeps its time (see add).
        if (vantle.tags != before) {
            m_services.store.update(vantle);
            changed = true;
        }
        // Read back after the update, so the line shows the tags as the store holds them; the
        // local copy serves if the store returns none.
        const Vantle stored = m_services.store.vantle(vantle.id).value_or(vantle);
        // Vantles whose tags did not change get a line too, so the output covers each id given.
        out += idText(stored.id) + u'\t' + field(stored.name) + u'\t' +
               field(stored.tags.join(u',')) + u'\n';
    }
    return {.out = out, .changedLibrary = changed};
}
