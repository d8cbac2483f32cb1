// The block test on its own, on one block of counting words held in cache, against a copy of
// the same 256 KiB; and a whole scan from memory, the block test with the reads and callbacks
// around it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/LittleEndian.h"
#include "gap_check/CountingRun.h"
#include "gap_check/GapScan.h"
#include "framework/Streams.h"

namespace {

std::string CountingBlock(std::uint32_t first)
{
    std::string bytes(fw::WordSize * gapscan::BlockWords, '\0');
    for (std::int64_t i = 0; i < gapscan::BlockWords; ++i)
        fw::PutLE32(bytes.data() + fw::WordSize * i, first + static_cast<std::uint32_t>(i));
    return bytes;
}

void CountingRunOverABlock(benchmark::State& state)
{
    const std::string block = CountingBlock(7);
    const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
    for (auto _ : state)
        benchmark::DoNotOptimize(gapscan::CountingRunLength(bytes, gapscan::BlockWords, 7));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fw::WordSize) * gapscan::BlockWords);
}
BENCHMARK(CountingRunOverABlock);

// The least the kernel does for each block a scan reads from a warm file.
void CopyOfABlock(benchmark::State& state)
{
    const std::string block = CountingBlock(7);
    std::string copy(block.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), block.data(), block.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fw::WordSize) * gapscan::BlockWords);
}
BENCHMARK(CopyOfABlock);

// A whole scan of 64 blocks from memory: the block test plus the reads and callbacks around it.
void ScanOfCountingWordsInMemory(benchmark::State& state)
{
    std::string words;
    for (int block = 0; block < 64; ++block)
        words += CountingBlock(static_cast<std::uint32_t>(block * gapscan::BlockWords));
    for (auto _ : state) {
        fw::TBytesViewStream stream(words);
        std::int64_t lines = 0;
        gapscan::ScanCounterStream(stream, {nullptr, nullptr, [&](const std::string&) { ++lines; }, nullptr, nullptr});
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * words.size()));
}
BENCHMARK(ScanOfCountingWordsInMemory);

}  // namespace

BENCHMARK_MAIN();
