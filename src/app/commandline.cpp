#include "app/commandline.h"

#include "app/applicationactions.h"

#include <QFileInfo>

#include <cstring>

namespace CommandLine {

namespace {

constexpr char usage[] =
    "Usage: dodazev [FILE-OR-ADDRESS…]\n"
    "       dodazev --action NAME [ID]\n"
    "A keyboard-first launcher of saved destinations.\n"
    "\n"
    "Started alone, it brings up the shelf (starting the program when it is\n"
    "not running). Files and addresses are added, through the add editor.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --action NAME [ID]\n"
    "                 ask the running program (started first if need be) to:\n"
    "                 show or toggle the shelf, add, paste (from the clipboard),\n"
    "                 capture-tab (the browser tab in front), settings, or\n"
    "                 open ID (the Vantle with that id), shortcut N (one of\n"
    "                 its shortcuts by number), or import [firefox|chromium|FILE]\n"
    "                 (the import window for those bookmarks)\n"
    "      --self-test  run the built-in checks and exit\n";

} // namespace

std::optional<Action> action(int argc, char **argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--action") != 0)
        return std::nullopt;
    Action action{QString::fromLocal8Bit(argv[2]), {}};
    for (int i = 3; i < argc; ++i)
        action.parameter << QString::fromLocal8Bit(argv[i]);
    // A file to import is named from here: the running program has another
    // working folder.
    if (action.name == u"import" && action.parameter.size() == 1) {
        const QString what = action.parameter.first().toString();
        if (what != u"firefox" && what != u"chromium" && QFileInfo::exists(what))
            action.parameter.first() = QFileInfo(what).absoluteFilePath();
    }
    return action;
}

std::optional<int> answer(int argc, char **argv, std::FILE *out, std::FILE *err)
{
    if (argc >= 2 && std::strcmp(argv[1], "--action") == 0) {
        if (argc < 3 || argc > 4) {
            std::fprintf(err, "dodazev: --action takes a name and, for “open”, an id\n\n%s", usage);
            return 2;
        }
        const std::optional<Action> asked = action(argc, argv);
        const QString problem = ApplicationActions::problem(asked->name, asked->parameter);
        if (!problem.isEmpty()) {
            std::fprintf(err, "dodazev: %s\n\n%s", problem.toLocal8Bit().constData(), usage);
            return 2;
        }
        return std::nullopt;
    }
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
        if (argument[0] == '-' && argument[1] != '\0') {
            std::fprintf(err, "dodazev: unknown option “%s”\n\n%s", argument, usage);
            return 2;
        }
    }
    return std::nullopt;
}

} // namespace CommandLine
