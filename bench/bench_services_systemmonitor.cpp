// The cost of one system-monitor sample on this machine: time, and heap allocations (malloc,
// calloc, realloc and memalign calls) per sample.
#include "SystemMonitor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <cstddef>

namespace {
std::atomic<long long> allocations{0};
}

// Qt's containers allocate with malloc, not operator new, so the count interposes glibc's
// allocation functions themselves (operator new goes through malloc too).
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
}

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
    state.counters["allocs/sample"] =
        benchmark::Counter(double(counted) / double(state.iterations()));
}

static void BM_SystemMonitorSample(benchmark::State& state)
{
    sample(state, false);
}
static void BM_SystemMonitorSampleWithGpu(benchmark::State& state)
{
    sample(state, true);
}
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
