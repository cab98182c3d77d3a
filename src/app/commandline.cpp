#include "app/commandline.h"

#include <cstring>

namespace CommandLine {

namespace {

constexpr char usage[] = "Usage: dodazev [FILE-OR-ADDRESS…]\n"
                         "A keyboard-first launcher of saved destinations.\n"
                         "\n"
                         "Started alone, it brings up the shelf (starting the program when it is\n"
                         "not running). Files and addresses are added, through the add editor.\n"
                         "\n"
                         "  -h, --help     show this help and exit\n"
                         "      --version  show the version and exit\n"
                         "      --self-test  run the built-in checks and exit\n";

} // namespace

std::optional<int> answer(int argc, char **argv, std::FILE *out, std::FILE *err)
{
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
