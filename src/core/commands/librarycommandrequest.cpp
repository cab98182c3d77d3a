/*
 * Turns the words of a command line into a LibraryCommandRequest, or into a help or mistake text
 * ready to print. The first argument picks the verb. The verb then decides which options are
 * accepted, through flags() and valued(), and how the remaining words are checked and stored.
 * Reading stops at the first problem, and each mistake after the verb is known carries that verb's
 * usage. Nothing here touches the library or keeps state between calls.
 */
#include "core/commands/librarycommandrequest.h"

#include "core/commands/librarycommand.h"

using namespace Qt::StringLiterals;

namespace {

using Verb = LibraryCommandRequest::Verb;

// Pairs a verb with the word typed for it; the view points at a string literal, so the table can
// be constexpr.
struct VerbName {
    Verb verb;
    QStringView name;
};
// One table serves parsing, messages and verbs(), so they cannot disagree. Its order is the order
// in which the commands are listed to the user. A verb without an entry here could not be typed.
constexpr VerbName verbNames[] = {
    {Verb::List, u"list"},     {Verb::Open, u"open"}, {Verb::Add, u"add"},
    {Verb::Remove, u"remove"}, {Verb::Tag, u"tag"},
};

QString nameOf(Verb verb)
{
    for (const VerbName &entry : verbNames) {
        if (entry.verb == verb)
            return entry.name.toString();
    }
    return QString();
}

// The options each command takes without a value.
QStringList flags(Verb verb)
{
    // There is no default case, so a compiler can warn when a new verb is not handled. The same
    // holds for the other switches on the verb.
    switch (verb) {
    case Verb::List: return {u"--json"_s};
    case Verb::Add: return {u"--update"_s};
    case Verb::Open:
    case Verb::Remove:
    case Verb::Tag: break;
    }
    return {};
}

// The options each command takes with a value (`--tag T` or `--tag=T`).
QStringList valued(Verb verb)
{
    switch (verb) {
    case Verb::List: return {u"--tag"_s};
    case Verb::Add: return {u"--name"_s, u"--tag"_s, u"--notes"_s};
    case Verb::Tag: return {u"--add"_s, u"--remove"_s};
    case Verb::Open:
    case Verb::Remove: break;
    }
    return {};
}

// Builds the whole text for a wrong call: the command's name, the problem, a blank line, then the
// usage.
LibraryCommandRequest::Mistake mistake(Verb verb, const QString &problem)
{
    // The three texts go into one arg() call, which fills the places in a single pass. With
    // chained calls, a “%2” typed by the user and quoted in the problem would be replaced too.
    return {
        u"dodazev %1: %2\n\n%3"_s.arg(nameOf(verb), problem, LibraryCommandRequest::usage(verb))};
}

} // namespace

QStringList LibraryCommandRequest::verbs()
{
    QStringList names;
    for (const VerbName &entry : verbNames)
        names << entry.name.toString();
    return names;
}

QString LibraryCommandRequest::usage(Verb verb)
{
    switch (verb) {
    case Verb::List:
        return u"Usage: dodazev list [--json] [--tag TAG] [QUERY…]\n"
               u"Prints the Vantles the shelf shows for QUERY (all of them without one),\n"
               u"in its order: one a line, the name and the target apart by a tab. Nothing\n"
               u"is printed when nothing matches.\n"
               u"\n"
               u"      --json     an array of objects instead: id, name, kind, target,\n"
               u"                 tags, notes\n"
               u"      --tag TAG  only the Vantles under the tag TAG (in any letter case)\n"_s;
    case Verb::Open:
        return u"Usage: dodazev open QUERY-OR-ID\n"
               u"Opens what Return in the shelf would for QUERY: a search shortcode or a\n"
               u"typed address, else the first Vantle shown. A Vantle's id or its exact\n"
               u"target (as `dodazev list` prints it) opens that Vantle.\n"
               u"Exits with 1 when nothing matches, or what matched is not on this computer\n"
               u"or could not be opened.\n"_s;
    case Verb::Add:
        return u"Usage: dodazev add DESTINATION… [--name NAME] [--tag TAG]… [--notes NOTES]\n"
               u"                   [--update]\n"
               u"Adds web addresses, e-mail addresses, files and folders. One a line is\n"
               u"printed: “added”, “exists” or “updated”, the id, the name and the target,\n"
               u"apart by tabs.\n"
               u"A destination already saved is left as it is, unless --update gives it\n"
               u"the name, tags and notes given here. Nothing is added when a destination\n"
               u"is not one: a file or folder that is not there, an address with no\n"
               u"website, an incomplete e-mail address, a javascript:, data: or vbscript:\n"
               u"address.\n"
               u"\n"
               u"      --name NAME    the name (one destination only)\n"
               u"      --tag TAG      a tag; “Work/Research” is a tag inside “Work”\n"
               u"      --notes NOTES  the notes\n"
               u"      --update       update a Vantle that is already saved\n"_s;
    case Verb::Remove:
        return u"Usage: dodazev remove ID…\n"
               u"Removes the Vantles with these ids (as `dodazev list --json` prints them).\n"
               u"Nothing is removed when one of them is not in the library.\n"_s;
    case Verb::Tag:
        return u"Usage: dodazev tag ID… [--add TAG]… [--remove TAG]…\n"
               u"Adds tags to the Vantles with these ids and removes tags from them;\n"
               u"removing a tag removes the tags inside it too. Prints each Vantle's\n"
               u"id, name and tags afterwards (apart by tabs, the tags by commas).\n"_s;
    }
    return QString();
}

LibraryCommandRequest::Parsed LibraryCommandRequest::parse(const QStringList &arguments)
{
    LibraryCommandRequest request;
    // value(0) gives an empty string for an empty list, so a call without arguments ends as an
    // unknown command instead of reading out of range.
    const QString verbName = arguments.value(0);
    bool known = false;
    for (const VerbName &entry : verbNames) {
        if (entry.name == verbName) {
            request.verb = entry.verb;
            known = true;
        }
    }
    if (!known)
        return Mistake{u"dodazev: there is no command “%1”; the commands are %2.\n"_s.arg(
            LibraryCommand::field(verbName.left(40)), verbs().join(u", "_s))};
    const Verb verb = request.verb;
    QStringList words;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone “-” counts as a word, and so does everything after “--”: `open -- -x` looks for
        // “-x”.
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            words << argument;
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Help wins over anything after it, but a mistake earlier in the arguments has already
        // returned.
        if (argument == u"--help" || argument == u"-h")
            return Help{usage(verb)};
        QString option = argument;
        std::optional<QString> value;
        // Only the first “=” splits: `--name=a=b` gives the option “--name” and the value “a=b”.
        // An empty value, as in `--name=`, is still a value and does not take the next argument.
        if (const qsizetype equals = argument.indexOf(u'='); equals > 0) {
            option = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // A flag given a value, such as `--json=1`, does not pass here and is reported below as an
        // unknown option.
        if (flags(verb).contains(option) && !value) {
            // The else relies on flags() knowing just --json and --update; another flag needs its
            // own branch.
            if (option == u"--json")
                request.json = true;
            else
                request.update = true;
            continue;
        }
        if (!valued(verb).contains(option))
            return mistake(verb,
                           u"unknown option “%1”"_s.arg(LibraryCommand::field(argument.left(40))));
        if (!value) {
            if (i + 1 >= arguments.size())
                return mistake(verb, u"%1 needs a value"_s.arg(option));
            // The next argument is taken whatever it looks like, so `--name --update` sets the
            // name “--update”. Advancing the index keeps it from being read again as an option or
            // a word.
            value = arguments[++i];
        }
        // Trimming serves the test alone; the tag is stored as typed.
        if ((option == u"--tag" || option == u"--add" || option == u"--remove") &&
            value->trimmed().isEmpty())
            return mistake(verb, u"%1 needs a tag, not an empty text"_s.arg(option));
        if (option == u"--name") {
            if (request.name)
                return mistake(verb, u"--name is given twice"_s);
            request.name = *value;
        } else if (option == u"--notes") {
            if (request.notes)
                return mistake(verb, u"--notes is given twice"_s);
            request.notes = *value;
        } else if (option == u"--remove") {
            // Tags may be repeated and gather in the order given, while a second name, notes or
            // list filter is refused.
            request.removeTags << *value;
        } else if (option == u"--tag" && verb == Verb::List) {
            // For list, --tag is a single filter; for add it falls through to the tags to give,
            // together with --add of the tag command.
            if (request.tag)
                return mistake(verb, u"--tag is given twice"_s);
            request.tag = *value;
        } else {
            request.addTags << *value;
        }
    }

    switch (verb) {
    // No words leave an empty query, which is valid for list, unlike for open.
    case Verb::List: request.query = words.join(u' '); break;
    case Verb::Open:
        if (words.isEmpty())
            return mistake(verb, u"what to open is missing"_s);
        // Words are joined by one space, so `open foo bar` and `open "foo bar"` ask for the same
        // thing.
        request.query = words.join(u' ');
        break;
    case Verb::Add:
        if (words.isEmpty())
            return mistake(verb, u"a destination is missing"_s);
        // Words are counted as typed, so the same destination given twice is refused along with
        // --name.
        if (request.name && words.size() > 1)
            return mistake(verb, u"--name names one destination, not %1"_s.arg(words.size()));
        request.operands = words;
        break;
    case Verb::Remove:
    case Verb::Tag:
        if (words.isEmpty())
            return mistake(verb, u"an id is missing"_s);
        if (verb == Verb::Tag && request.addTags.isEmpty() && request.removeTags.isEmpty())
            return mistake(verb, u"give a tag to add (--add) or to remove (--remove)"_s);
        request.operands = words;
        break;
    }
    // The folder is still empty here; the caller has to set it before relative paths can be read
    // from it.
    return request;
}
