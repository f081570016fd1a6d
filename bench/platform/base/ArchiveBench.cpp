/*
 * Times writing and reading one million vibration points through an archive over a memory file, so
 * no disk is involved. StorePoints produces the stream for both benchmarks. The load benchmark
 * builds the bytes once, outside its timed loop, and reads them back in the order and types they
 * were written.
 */
#include "platform/base/Archive.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int kPoints = 1000000;

// A vibration point as the project file holds it: timestamp (status, date), then three doubles.
void StorePoints(CArchive& ar)
{
    // The count comes first because the reader takes its loop bound from it.
    ar << std::int32_t(kPoints) << std::int64_t(0);
    for (int i = 0; i < kPoints; ++i)
    {
        // One point a minute, about 694 days in all.
        COleDateTime stamp(40000.0 + i / 1440.0);
        ar << stamp << 0.1 * i << 0.2 * i << 0.3 * i;
    }
}

std::vector<std::uint8_t> MakeFile()
{
    CMemFile file;
    CArchive ar(file, CArchive::store);
    StorePoints(ar);
    ar.Close();
    return file.Detach();
}

void BM_LoadMillionPoints(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = MakeFile();
    for (auto _ : state)
    {
        CMemFile file(bytes);
        CArchive ar(file, CArchive::load);
        std::int32_t count = 0;
        std::int64_t base = 0;
        ar >> count >> base;
        double sum = 0.0;
        for (int i = 0; i < count; ++i)
        {
            COleDateTime stamp;
            double a = 0, v = 0, d = 0;
            ar >> stamp >> a >> v >> d;
            // Every field enters the sum, so the compiler cannot drop a read as unused.
            sum += a + v + d + stamp.m_dt;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadMillionPoints)->Unit(benchmark::kMillisecond);

void BM_StoreMillionPoints(benchmark::State& state)
{
    for (auto _ : state)
    {
        CMemFile file;
        CArchive ar(file, CArchive::store);
        StorePoints(ar);
        ar.Close();
        benchmark::DoNotOptimize(file.GetData().data());
    }
}
BENCHMARK(BM_StoreMillionPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
