/*
 * Passes each fuzzer input to the shortcut check and aborts when a property breaks, so that the
 * fuzzer records a crash.
 */
#include "fuzz/fuzzentries.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QString broken = FuzzEntries::shortcutRecord(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "property broken: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
