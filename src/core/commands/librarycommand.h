#pragma once

#include "core/commands/librarycommandrequest.h"
#include "core/model/vantle.h"
#include "core/model/vantlecandidate.h"

#include <QString>

#include <optional>
#include <variant>

class DestinationParser;
class Dialogs;
class LibraryStore;
class Preferences;
class Workspace;

// Serves a command-line request on a library: lists, adds, removes and tags
// through the store (so the file work, its lock and its merge are the
// store's), and opens what `open` finds. It asks nobody: the dialogs it is
// given say what went wrong, for the caller's standard error.
class LibraryCommand {
public:
    // The command's exit status, documented in the manual.
    enum Status {
        Done = 0,
        // Nothing matched, an id is not in the library, a destination is not
        // one, or it cannot be found on this computer.
        NotFound = 1,
        Usage = 2,
        // The library could not be read or written, or the program did not answer.
        LibraryFailed = 3,
    };

    struct Result {
        int status = Done;
        QString out;
        QString err;
        // The library was changed: the answer waits for the save.
        bool changedLibrary = false;
    };

    struct Services {
        LibraryStore &store;
        const Preferences &preferences;
        Workspace &workspace;
        Dialogs &dialogs;
        const DestinationParser &parser;
    };

    explicit LibraryCommand(Services services);

    Result run(const LibraryCommandRequest &request);
    // Parses `arguments` (beginning with the command's name), given in
    // `folder`, and runs them.
    Result run(const QStringList &arguments, const QString &folder);

    // Ids as printed: upper case, no braces, as the data file writes them.
    static QString idText(const QUuid &id);
    // A text on one line of tab-separated output, safe for a terminal: tabs,
    // line breaks, control and format characters (escape sequences, bidi
    // overrides) become spaces.
    static QString field(const QString &text);

private:
    Result list(const LibraryCommandRequest &request) const;
    Result open(const LibraryCommandRequest &request);
    Result add(const LibraryCommandRequest &request);
    Result remove(const LibraryCommandRequest &request);
    Result tag(const LibraryCommandRequest &request);
    // The Vantles named by `ids`, or the error naming one that is not there.
    std::variant<QList<Vantle>, Result> vantles(const QStringList &ids,
                                                const QString &command) const;
    Result opening(const Vantle &vantle);
    // Why `candidate` is refused as a destination, if it is.
    static std::optional<QString> refusal(const VantleCandidate &candidate);
    // A destination as typed in `folder`: a relative path that is there, made
    // absolute; none when it names a file that is not.
    static std::optional<QString> destination(const QString &operand, const QString &folder);

    Services m_services;
};
