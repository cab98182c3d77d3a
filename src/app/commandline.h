#pragma once

#include <QString>
#include <QVariantList>

#include <cstdio>
#include <optional>

// The options the program answers itself, before any window or bus is
// touched: --help and --version print and end; --action is checked here and
// carried out by the running program; any other option is refused with the
// usage. Everything else (files, addresses) goes to the running program.
// "--" ends the options.
namespace CommandLine {

// The exit code when the command line is answered here; none to go on.
std::optional<int> answer(int argc, char **argv, std::FILE *out, std::FILE *err);

// `dodazev list|open|add|remove|tag …`: served by CommandLineClient.
bool isLibraryCommand(int argc, char **argv);
// `dodazev hide` and `--action hide`: nothing is started for them.
bool isHide(int argc, char **argv);

// `--action NAME [ID]`, or a command for a desktop's shortcut (`show`, `hide`,
// `toggle`, `add-dialog`, `capture`): an action for the running program (started first when
// none runs). Only after answer() let the command line through.
struct Action {
    QString name;
    QVariantList parameter;
};
std::optional<Action> action(int argc, char **argv);

} // namespace CommandLine
