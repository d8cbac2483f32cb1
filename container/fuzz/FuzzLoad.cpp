// Fuzz target of the reader: any input is refused with EDIFFBufferError or loads, the same
// through the byte-string and the stream load; whatever loads saves and loads back to the
// same tree and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "container/DIFFChunks.h"
#include "container/testing/ChunkTreeEquality.h"
#include "framework/LittleEndian.h"

namespace {

using diffchunks::TDIFFChunk;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::unique_ptr<TDIFFChunk> LoadOrNull(std::string_view bytes)
{
    try {
        return TDIFFChunk::CreateFromString(bytes);
    } catch (const diffchunks::EDIFFBufferError&) {
        return nullptr;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto chunk = LoadOrNull(bytes);

    fw::TStringStream stream("<" + std::string(bytes));
    stream.SetPosition(1);
    auto streamed = TDIFFChunk::New();
    try {
        streamed->LoadFromStream(stream);
        Require(chunk != nullptr && diffchunks::testing::SameTree(*chunk, *streamed));
        Require(stream.Position() == 1 + 8 + std::int64_t{fw::GetLE32(bytes.data() + 4)});
    } catch (const diffchunks::EDIFFBufferError&) {
        Require(chunk == nullptr && stream.Position() == 1);
    }
    if (chunk == nullptr)
        return 0;

    const std::string saved = chunk->SaveToString();
    const auto reloaded = TDIFFChunk::CreateFromString(saved);
    Require(diffchunks::testing::SameTree(*chunk, *reloaded));
    Require(reloaded->SaveToString() == saved);
    return 0;
}
