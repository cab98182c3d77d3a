#pragma once

#include <cstdio>

// `dodazev list|open|add|remove|tag …`: asks the running Dodazev over the
// session bus, the one writer of the library; when none runs, works on the
// data file itself through the store (its lock, its merge, its refusal to
// replace a file it cannot read). Never starts the graphical program, and
// opens no window.
namespace CommandLineClient {

// The exit status; the arguments begin with the command's name at argv[1].
int run(int argc, char **argv, std::FILE *out, std::FILE *err);

// `dodazev hide`: asks the running Dodazev; with none, there is nothing to hide.
int hide(int argc, char **argv, std::FILE *err);

} // namespace CommandLineClient
