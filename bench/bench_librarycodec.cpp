// Reading and writing the data file: decode, encode, and both together, for
// libraries of 1,000, 10,000 and 100,000 generated items.
//
//   build/release/bench/bench_librarycodec --benchmark_min_time=2
//
// BM_FloorParse: simdjson's parse of the same bytes into its own tape, with no
// records made: what no decoder of this file can beat. Read BM_Decode as a
// multiple of it (target: at most 2× at 10,000).
//
// Counters: file_MB (size of the pretty-printed file), bytes_per_second (file
// bytes handled), peak_x_file (peak resident memory added while decoding and
// encoding, as a multiple of the file size).
#include "bench/benchsupport.h"
#include "bench/libraryfixture.h"
#include "core/json/jsoncodec.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>

namespace {

// The file's bytes as the store reads them: with room for the parser's padding
// behind the end, so decoding reads them in place.
QByteArray fileFor(int count)
{
    JsonCodec codec;
    const QByteArrayView bytes = *codec.encodeLibrary(generatedLibrary(count));
    QByteArray file;
    file.reserve(bytes.size() + JsonCodec::readingPadding());
    file.append(bytes);
    return file;
}

void reportMemory(benchmark::State &state, long baselineKb, qsizetype fileSize)
{
    const long added = BenchSupport::statusKilobytes("VmHWM:") - baselineKb;
    state.counters["peak_x_file"] = double(added) * 1024.0 / double(fileSize);
    state.counters["file_MB"] = double(fileSize) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * fileSize);
}

// Reads the file, and with `writeBack` writes the library back as a save does.
void readFile(benchmark::State &state, bool writeBack)
{
    const QByteArray file = fileFor(int(state.range(0)));
    JsonCodec codec;
    BenchSupport::resetPeakMemory();
    const long baseline = BenchSupport::statusKilobytes("VmRSS:");
    for (auto _ : state) {
        auto library = codec.decodeLibrary(file);
        if (writeBack) {
            auto bytes = codec.encodeLibrary(*library);
            benchmark::DoNotOptimize(bytes);
        }
        benchmark::DoNotOptimize(library);
        // Freeing the library is not reading it (the store frees a superseded
        // library on its worker, after the new one is in place).
        state.PauseTiming();
        library = VantleLibrary();
        state.ResumeTiming();
    }
    reportMemory(state, baseline, file.size());
}

void BM_Decode(benchmark::State &state)
{
    readFile(state, false);
}

void BM_Encode(benchmark::State &state)
{
    const VantleLibrary library = generatedLibrary(int(state.range(0)));
    JsonCodec codec;
    qsizetype size = codec.encodeLibrary(library)->size();
    BenchSupport::resetPeakMemory();
    const long baseline = BenchSupport::statusKilobytes("VmRSS:");
    for (auto _ : state) {
        auto bytes = codec.encodeLibrary(library);
        benchmark::DoNotOptimize(bytes);
    }
    reportMemory(state, baseline, size);
}

void BM_FloorParse(benchmark::State &state)
{
    const QByteArray file = fileFor(int(state.range(0)));
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // The padding is there: parsed in place, as the decoder does.
        auto document = parser.parse(file.constData(), size_t(file.size()), false);
        if (document.error())
            state.SkipWithError("not JSON");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size());
}

// What a save does with the codec: read the file, then write the library back.
void BM_DecodeEncode(benchmark::State &state)
{
    readFile(state, true);
}

} // namespace

BENCHMARK(BM_Decode)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FloorParse)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Encode)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DecodeEncode)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char **argv)
{
    // As the program does (see main.cpp): large buffers from the heap, freed
    // memory kept.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
