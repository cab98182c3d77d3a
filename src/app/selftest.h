#pragma once

#include <QStringList>

#include <cstdio>

// The built-in checks of the core logic behind `dodazev --self-test`.
namespace SelfTest {

// True when `arguments` (argv, program name included) holds "--self-test" exactly.
bool isRequested(int argc, char **argv);

// Runs the checks; writes the one-line verdict to `out` (PASS) or `err` (FAIL)
// and answers the exit status. Touches no file, preference or display.
int run(std::FILE *out, std::FILE *err);

} // namespace SelfTest
