#pragma once

#include <benchmark/benchmark.h>

namespace BenchSupport {

// The benchmarks' main: the Qt application object they need (core, GUI or
// widgets), then Google Benchmark with the command line.
template <typename Application> int run(int argc, char **argv)
{
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchSupport
