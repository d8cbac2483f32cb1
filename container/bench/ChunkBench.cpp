// Save and load of the two shapes that matter: one chunk with 32 MiB of data (an ADATA file)
// and a tree of 100,001 small chunks, each beside a plain memcpy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "container/DIFFChunks.h"

namespace {

using diffchunks::TDIFFChunk;

constexpr std::size_t LargeDataSize = std::size_t{32} << 20;
constexpr int TreeGroups = 100;
constexpr int ItemsPerGroup = 999;  // with the groups and the root: 100,001 chunks

// Saves to 33,554,462 bytes: 8 for the chunk head, 8 for the header block's head, 14 for the one
// entry (two length words and 3 + 3 characters) and the data.
std::unique_ptr<TDIFFChunk> LargeChunk()
{
    auto chunk = TDIFFChunk::New();
    chunk->SetTag("ADATA");
    chunk->AddHeader("Ver", "100");
    chunk->Data.assign(LargeDataSize, '\x5A');
    return chunk;
}

// Three levels: the root, its groups and their items, which alone carry headers and data. Item 7
// saves to 42 bytes: 8 + 8 for the two heads, 10 for the entry and 16 of data.
std::unique_ptr<TDIFFChunk> SmallChunkTree()
{
    auto root = TDIFFChunk::New();
    root->SetTag("GROUP");
    for (int g = 0; g < TreeGroups; ++g) {
        TDIFFChunk& group = root->NewChunk();
        group.SetTag("GROUP");
        for (int i = 0; i < ItemsPerGroup; ++i) {
            TDIFFChunk& item = group.NewChunk();
            item.SetTag("ITEM1");
            item.AddHeader("N", std::to_string(i));
            // The cast keeps the low 8 bits, so item 256 is filled like item 0.
            item.Data.assign(16, static_cast<char>(i));
        }
    }
    return root;
}

// The caller builds the chunk, so the timed loop holds only the save and the release of its
// result.
void Save(benchmark::State& state, const TDIFFChunk& chunk)
{
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string bytes = chunk.SaveToString();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// The loaded tree is destroyed at the end of each pass, so the time includes freeing its chunks.
void Load(benchmark::State& state, const std::string& bytes)
{
    for (auto _ : state) {
        auto chunk = TDIFFChunk::CreateFromString(bytes);
        benchmark::DoNotOptimize(chunk.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Memcpy(benchmark::State& state, const std::string& bytes)
{
    // Allocated and filled before the loop, so the passes don't pay for first touching the
    // target's pages.
    std::string copy(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_LargeChunkSave(benchmark::State& state)
{
    // The temporary chunk lives until Save returns, so the reference stays valid throughout.
    Save(state, *LargeChunk());
}
void BM_LargeChunkLoad(benchmark::State& state)
{
    Load(state, LargeChunk()->SaveToString());
}
void BM_LargeChunkMemcpy(benchmark::State& state)
{
    // Copies the saved form, not just the data, so the byte count equals that of the save and the
    // load.
    Memcpy(state, LargeChunk()->SaveToString());
}
void BM_SmallTreeSave(benchmark::State& state)
{
    Save(state, *SmallChunkTree());
}
void BM_SmallTreeLoad(benchmark::State& state)
{
    Load(state, SmallChunkTree()->SaveToString());
}
void BM_SmallTreeMemcpy(benchmark::State& state)
{
    Memcpy(state, SmallChunkTree()->SaveToString());
}

// UseRealTime bases the iteration count and the byte rate on wall-clock time instead of CPU time.
BENCHMARK(BM_LargeChunkSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeChunkLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeChunkMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallTreeSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallTreeLoad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SmallTreeMemcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
