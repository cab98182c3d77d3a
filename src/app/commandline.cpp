/*
 * Sorts the command line before the program starts anything. answer() settles help, version and
 * mistakes with an exit code, and returns none for whatever is to go on; action() then turns a
 * shortcut command or --action into a name with parameters. Library verbs are recognised by their
 * first word alone and left to their own parser. Nothing is kept between calls: each function
 * reads argv anew, so they agree only while they share the same tests.
 */
#include "app/commandline.h"

#include "app/applicationactions.h"
#include "core/commands/librarycommandrequest.h"

#include <QFileInfo>

#include <cstring>

namespace CommandLine {

namespace {

// Goes to standard output with status 0 when asked for, and to the error stream with status 2
// after a mistake. It is passed as an argument or through fputs, not as a format.
constexpr char usage[] =
    "Usage: dodazev [FILE-OR-ADDRESS…]\n"
    "       dodazev COMMAND [ARGUMENT…]\n"
    "       dodazev --action NAME [ID]\n"
    "A keyboard-first launcher of saved destinations.\n"
    "\n"
    "Started alone, it brings up the shelf (starting the program when it is\n"
    "not running). Files and addresses are added, through the add editor.\n"
    "\n"
    "Commands on the library (asking the running Dodazev, or working on its\n"
    "file when none runs; they never start it):\n"
    "  list [--json] [--tag TAG] [QUERY…]   the Vantles the shelf shows for QUERY\n"
    "  open QUERY-OR-ID                      open what Return would\n"
    "  add DESTINATION… [--name N] [--tag T]… [--notes N] [--update]\n"
    "  remove ID…\n"
    "  tag ID… [--add TAG]… [--remove TAG]…\n"
    "Commands for a desktop's own shortcuts (starting Dodazev if need be):\n"
    "  show, hide, toggle     the shelf\n"
    "  add-dialog             the add editor\n"
    "  capture                add the browser tab in front\n"
    "Each command takes --help. A file whose name is a command is named as\n"
    "./list or after --.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --action NAME [ID]\n"
    "                 ask the running program (started first if need be) to:\n"
    "                 show, hide or toggle the shelf, add, paste (from the\n"
    "                 clipboard), capture-tab (the browser tab in front),\n"
    "                 settings, or open ID (the Vantle with that id), shortcut N\n"
    "                 (one of its shortcuts by number), or import\n"
    "                 [firefox|chromium|FILE] (the import window for those bookmarks)\n"
    "      --self-test  run the built-in checks and exit\n";

// The commands a desktop's shortcut runs, and the actions they ask for.
struct WindowCommand {
    const char *command;
    const char *action;
    const char *help;
};
// The typed word and the action differ in two rows: add-dialog asks for “add”, and capture for
// “capture-tab”. The typed word “add” belongs to the library's commands.
constexpr WindowCommand windowCommands[] = {
    {"show", "show", "Brings up the shelf."},
    {"hide", "hide", "Hides the shelf; nothing happens when Dodazev is not running."},
    {"toggle", "toggle", "Hides the shelf when it is in front, else brings it up."},
    {"add-dialog", "add", "Opens the editor for a new Vantle."},
    {"capture", "capture-tab", "Adds the tab of the browser window in front."},
};

// Only argv[1] is compared, and exactly, so “./show” is not taken for the command “show”.
const WindowCommand *windowCommand(int argc, char **argv)
{
    if (argc < 2)
        return nullptr;
    for (const WindowCommand &command : windowCommands) {
        if (std::strcmp(argv[1], command.command) == 0)
            return &command;
    }
    return nullptr;
}

} // namespace

bool isLibraryCommand(int argc, char **argv)
{
    return argc >= 2 && LibraryCommandRequest::verbs().contains(QString::fromLocal8Bit(argv[1]));
}

bool isHide(int argc, char **argv)
{
    const std::optional<Action> asked = action(argc, argv);
    // A parameter makes it something other than a plain hide: “--action hide x” gives false here.
    return asked && asked->name == u"hide" && asked->parameter.isEmpty();
}

std::optional<Action> action(int argc, char **argv)
{
    // Arguments after a shortcut command are not looked at here; answer() has refused them before.
    if (const WindowCommand *command = windowCommand(argc, argv))
        return Action{QString::fromLatin1(command->action), {}};
    if (argc < 3 || std::strcmp(argv[1], "--action") != 0)
        return std::nullopt;
    Action action{QString::fromLocal8Bit(argv[2]), {}};
    // Takes whatever follows the name. answer() lets at most one through, since it refuses an argc
    // above 4.
    for (int i = 3; i < argc; ++i)
        action.parameter << QString::fromLocal8Bit(argv[i]);
    // A file to import is named from here: the running program has another
    // working folder.
    if (action.name == u"import" && action.parameter.size() == 1) {
        const QString what = action.parameter.first().toString();
        // The browsers' names win over files called the same: “firefox” stays a name, while
        // “./firefox” is made absolute if it exists. From /home/a, an existing “marks.html”
        // becomes “/home/a/marks.html”. A path that does not exist is passed on as typed.
        if (what != u"firefox" && what != u"chromium" && QFileInfo::exists(what))
            action.parameter.first() = QFileInfo(what).absoluteFilePath();
    }
    return action;
}

std::optional<int> answer(int argc, char **argv, std::FILE *out, std::FILE *err)
{
    // The library's commands answer their own options.
    if (isLibraryCommand(argc, argv))
        return std::nullopt;
    if (const WindowCommand *command = windowCommand(argc, argv)) {
        if (argc == 2)
            return std::nullopt;
        // Help counts only as the sole argument: “show --help” prints it and returns 0, while
        // “show --help x” falls through to the refusal with 2.
        if (argc == 3 && (std::strcmp(argv[2], "--help") == 0 || std::strcmp(argv[2], "-h") == 0)) {
            std::fprintf(out, "Usage: dodazev %s\n%s\nStarts Dodazev when it is not running%s.\n",
                         command->command, command->help,
                         std::strcmp(command->command, "hide") == 0 ? ", except to hide" : "");
            return 0;
        }
        std::fprintf(err, "dodazev %s: takes no argument\n\nUsage: dodazev %s\n", command->command,
                     command->command);
        return 2;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--action") == 0) {
        if (argc < 3 || argc > 4) {
            std::fprintf(err, "dodazev: --action takes a name and, for “open”, an id\n\n%s", usage);
            return 2;
        }
        // Holds a value here: argv[1] is --action, and argc is at least 3. Without the argc check
        // above, the dereference below could meet none.
        const std::optional<Action> asked = action(argc, argv);
        const QString problem = ApplicationActions::problem(asked->name, asked->parameter);
        if (!problem.isEmpty()) {
            std::fprintf(err, "dodazev: %s\n\n%s", problem.toLocal8Bit().constData(), usage);
            return 2;
        }
        return std::nullopt;
    }
    // The first option met decides, wherever it stands: “notes.txt --help” prints the help, and
    // “--version --help” only the version. After “--”, even “-h” is an ordinary argument.
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--") == 0)
            break;
        if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            std::fputs(usage, out);
            return 0;
        }
        if (std::strcmp(argument, "--version") == 0) {
            std::fputs("Dodazev " DODAZEV_VERSION "\n", out);
            return 0;
        }
        // A lone “-” and an empty argument are no options and pass; “-x” is refused.
        if (argument[0] == '-' && argument[1] != '\0') {
            std::fprintf(err, "dodazev: unknown option “%s”\n\n%s", argument, usage);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace CommandLine
