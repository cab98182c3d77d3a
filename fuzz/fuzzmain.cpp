#include "fuzz/fuzzentries.h"

#include <cstdio>
#include <cstdlib>

// One harness: FUZZ_ENTRY names its entry point (see CMakeLists.txt).
extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    const QString broken = FuzzEntries::FUZZ_ENTRY(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "property broken: %s\n", qPrintable(broken));
        std::abort();
    }
    return 0;
}
