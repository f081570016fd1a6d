// Save and load of a project with 1,000,000 vibration points. Besides the benchmark timings it prints the
// ratio of Load to reading the file's bytes into memory (goal <= 3), the heap used by Load against the
// points' own size (goal <= 1.5) and the allocations per point.
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"
#include "model/VibrationMeasurementNode.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{

// Fed by the replaced operators below, for the whole program: the number of allocations so far,
// the bytes now live, and the highest live total since the last reset. Memory taken by calling
// malloc directly is not counted.
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_heapBytes{0};
std::atomic<long long> g_heapPeak{0};

// Uses the block's usable size, which can exceed the size asked for. The delete operator subtracts
// the same measure, so a block's two entries cancel out.
void Count(void* p)
{
    const auto size = static_cast<long long>(malloc_usable_size(p));
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the total from before the addition, so the size is added again to get the
    // total including this block.
    const long long now = g_heapBytes.fetch_add(size, std::memory_order_relaxed) + size;
    long long peak = g_heapPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the stored value. With now = 500 and peak = 400, if
    // another thread stores 600 first, the exchange fails, peak becomes 600 and the loop ends
    // without lowering the maximum.
    while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed))
    {
    }
}

} // namespace

// The standard array form forwards here, so arrays are counted too.
void* operator new(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    Count(p);
    return p;
}

// The replaced operators pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    if (!p)
        return;
    // The size has to be read before the block is freed.
    g_heapBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

// The size passed in is ignored: subtracting it instead of the usable size would let the live
// total drift.
void operator delete(void* p, std::size_t) noexcept
{
    operator delete(p);
}
#pragma GCC diagnostic pop

namespace
{

constexpr int kMeasurements = 100;
constexpr int kPointsPerMeasurement = 10000;
// Widened before multiplying, so the product is formed in 64 bits: 100 * 10,000 = 1,000,000.
constexpr long long kPoints = static_cast<long long>(kMeasurements) * kPointsPerMeasurement;

// The name is fixed at the first call and carries the process id, so runs at the same time do not
// overwrite each other's file.
const std::filesystem::path& BenchFile()
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ondalis-bench-" + std::to_string(getpid()) + ".lmp");
    return path;
}

CString BenchPath()
{
    return CString::FromUtf8(BenchFile().string());
}

// Builds one machine group with 100 measurements on slots 1 to 100. Any refused point or node
// aborts the program, since a smaller project would make the figures meaningless.
CRefPtr<CProject> MakeProject()
{
    CRefPtr<CProject> project = new CProject();
    const CRefPtr<CMeasurementGroupNode> machine = new CMeasurementGroupNode(GROUP_MACHINE);
    machine->SetName(u"Machine");
    for (int m = 0; m < kMeasurements; ++m)
    {
        const CRefPtr<CVibrationMeasurementNode> node = new CVibrationMeasurementNode();
        node->SetName(u"Bearing");
        node->SetStorageSlot(m + 1);
        bool added = true;
        // One reading every 15 minutes (96 a day), so each measurement covers about 104 days. The
        // &= still calls AddPoint after a failure and remembers that one occurred.
        for (int i = 0; i < kPointsPerMeasurement; ++i)
            added &= node->AddPoint(
                std::make_unique<CVibDataPoint>(COleDateTime(40000.0 + i / 96.0), 0.01 * i, 2.5, 30.0));
        if (!added || !machine->AddChild(node.Get()))
            std::abort();
    }
    if (!project->AddRootNode(machine.Get(), false))
        std::abort();
    project->EnsureBalancingReportsGroup();
    return project;
}

// The baseline for Load: the same file read in one go, with no parsing.
std::vector<char> ReadBytes()
{
    std::ifstream in(BenchFile(), std::ios::binary);
    std::vector<char> bytes(std::filesystem::file_size(BenchFile()));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void BM_SaveProject(benchmark::State& state)
{
    const CRefPtr<CProject> project = MakeProject();
    for (auto _ : state)
    {
        if (!project->Save(BenchPath()))
            state.SkipWithError("save failed");
    }
    // The size is taken after the loop, from the file the last save left.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(BenchFile())));
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_ReadFileBytes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadBytes());
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A new project for each pass; the timing also covers releasing it at the end of the body.
        const CRefPtr<CProject> project = new CProject();
        if (!project->Load(BenchPath()))
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

// Takes the fastest of seven runs, because interference from the system only adds time.
template <class F>
double BestSeconds(F&& run)
{
    double best = 1e30;
    for (int i = 0; i < 7; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Needs the file that main saved. Time and heap are measured in separate loads, so the heap
// figures belong to a single one.
void PrintGoals()
{
    const double read = BestSeconds([] { benchmark::DoNotOptimize(ReadBytes()); });
    const double load = BestSeconds(
        []
        {
            const CRefPtr<CProject> project = new CProject();
            benchmark::DoNotOptimize(project->Load(BenchPath()));
        });

    const long long heapBefore = g_heapBytes.load();
    // The peak restarts from the bytes now live, so earlier benchmarks do not count. With 10 MB
    // live before and a top of 60 MB, the load is charged 50 MB.
    g_heapPeak.store(heapBefore);
    const long long allocationsBefore = g_allocations.load();
    CRefPtr<CProject> project = new CProject();
    const bool loaded = project->Load(BenchPath());
    const long long peak = g_heapPeak.load() - heapBefore;
    const long long allocations = g_allocations.load() - allocationsBefore;
    // Released only after the peak and the allocation count have been read.
    project.Reset();

    // The bare size of the point objects, without allocator rounding or the containers that hold
    // them.
    const double pointBytes = static_cast<double>(kPoints) * sizeof(CVibDataPoint);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(BenchFile()));
    std::printf("\nproject of %lld vibration points, file %.1f MB, loaded: %s\n", kPoints, fileBytes / 1e6,
                loaded ? "yes" : "NO");
    std::printf("load / read file bytes: %.2f (%.1f ms / %.1f ms; goal <= 3)\n", load / read, load * 1e3,
                read * 1e3);
    std::printf(
        "load peak heap / points' own size: %.2f (%.1f MB / %.1f MB; goal <= 1.5); / file size: %.2f\n",
        static_cast<double>(peak) / pointBytes, static_cast<double>(peak) / 1e6, pointBytes / 1e6,
        static_cast<double>(peak) / fileBytes);
    std::printf("allocations during load: %lld (%.5f per point)\n", allocations,
                static_cast<double>(allocations) / static_cast<double>(kPoints));
}

} // namespace

int main(int argc, char** argv)
{
    {
        // The block releases this project before the benchmarks start, so its points do not stay
        // in the live heap total.
        const CRefPtr<CProject> project = MakeProject();
        if (!project->Save(BenchPath()))
        {
            std::fprintf(stderr, "cannot write %s\n", BenchFile().c_str());
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintGoals();
    benchmark::Shutdown();
    // Removed last, since the load benchmarks and PrintGoals read it.
    std::filesystem::remove(BenchFile());
    return 0;
}
