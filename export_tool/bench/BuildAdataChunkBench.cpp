// Decoding speed of BuildAdataChunk on a full-size source (the 8,388,608-word limit), one
// benchmark per device model, reported in words per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "export_tool/AdataChunk.h"
#include "framework/LittleEndian.h"

namespace {

// A recording cycling through its channels, with varied samples and ranges and one skipped
// word in 1,024; Tamsin words carry no channel high bit, so the Tamsin-16 bank
// alternation is what runs.
std::string RawLog(rawlog::TSourceDevice device)
{
    const bool kestrel = rawlog::SourceDeviceModel(device).Layout == rawlog::TWordLayout::Kestrel;
    std::string bytes(fw::WordSize * rawlog::MaxWords, '\0');
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < rawlog::MaxWords; ++i) {
        noise = noise * 1103515245u + 12345u;
        const std::uint32_t sample = noise >> 16;
        const std::uint32_t channel = i % 8;
        const std::uint32_t range = (i / 4096) % 8;
        std::uint32_t word = kestrel ? sample | channel << 20 | range << 27 : sample | range << 16 | channel << 20;
        if (i % 1024 == 1023)
            word |= 0x80000000u;
        fw::PutLE32(bytes.data() + fw::WordSize * i, word);
    }
    return bytes;
}

void BM_BuildAdataChunk(benchmark::State& state)
{
    const auto device = static_cast<rawlog::TSourceDevice>(state.range(0));
    const std::string source = RawLog(device);
    for (auto _ : state) {
        state.PauseTiming();
        std::string raw = source;
        state.ResumeTiming();
        auto chunk = rawlog::BuildAdataChunk(std::move(raw), device);
        benchmark::DoNotOptimize(chunk->Data.data());
        state.PauseTiming();
        chunk.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rawlog::MaxWords));
    state.SetLabel(std::string(rawlog::SourceDeviceModel(device).Name));
}

BENCHMARK(BM_BuildAdataChunk)
    ->Arg(rawlog::sdKestrel)
    ->Arg(rawlog::sdTamsin8)
    ->Arg(rawlog::sdTamsin16)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
