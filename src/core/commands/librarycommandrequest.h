#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// What `dodazev list|open|add|remove|tag …` asks of the library, read from its
// arguments. The same request is served by the running program (asked on the
// session bus) and, when none runs, by the command line itself.
struct LibraryCommandRequest {
    enum class Verb { List, Open, Add, Remove, Tag };

    Verb verb = Verb::List;
    // list: the words of the query; open: the query or id (one entry).
    QString query;
    // list --tag.
    std::optional<QString> tag;
    bool json = false;
    // add: the destinations, as given; remove and tag: the ids.
    QStringList operands;
    std::optional<QString> name;
    // add --tag, tag --add.
    QStringList addTags;
    // tag --remove.
    QStringList removeTags;
    std::optional<QString> notes;
    bool update = false;
    // The caller's working folder: relative paths are read from there.
    QString folder;

    // Asked for help (printed, exit 0) or got it wrong (the problem and the
    // usage, on stderr, exit 2).
    struct Help {
        QString text;
    };
    struct Mistake {
        QString text;
    };
    using Parsed = std::variant<LibraryCommandRequest, Help, Mistake>;

    // The names of the commands that work on the library.
    static QStringList verbs();
    // `arguments` begins with the command's name.
    static Parsed parse(const QStringList &arguments);
    static QString usage(Verb verb);
};
