// The cost of one system-monitor sample on this machine: time, and heap allocations counted
// by replacing the global allocation functions.
#include "SystemMonitor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

static void sample(benchmark::State& state, bool gpu)
{
    SystemMonitor monitor{SystemSources(), QString()};
    if (gpu)
        monitor.retainGPU();
    else
        monitor.retain();
    long long before = 0;
    long long counted = 0;
    for (auto _ : state) {
        before = allocations.load();
        monitor.sample();
        counted += allocations.load() - before;
    }
    state.counters["allocs/sample"] = benchmark::Counter(double(counted) / double(state.iterations()));
}

static void BM_SystemMonitorSample(benchmark::State& state) { sample(state, false); }
static void BM_SystemMonitorSampleWithGpu(benchmark::State& state) { sample(state, true); }
BENCHMARK(BM_SystemMonitorSample)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SystemMonitorSampleWithGpu)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
