#pragma once

#include <cstdio>
#include <optional>

// The options the program answers itself, before any window or bus is
// touched: --help and --version print and end; any other option is refused
// with the usage. Everything else (files, addresses) goes to the running
// program. "--" ends the options.
namespace CommandLine {

// The exit code when the command line is answered here; none to go on.
std::optional<int> answer(int argc, char **argv, std::FILE *out, std::FILE *err);

} // namespace CommandLine
