// Fuzz target of the writer and reader together: the input drives the editing operations to
// build a tree; the tree saves exactly when every tag is 5 bytes long, and then loads back the
// same, but for tag bytes outside the alphabet, which come back as NUL bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "container/DIFFChunks.h"
#include "container/testing/ChunkTreeEquality.h"

namespace {

using diffchunks::TDIFFChunk;

constexpr int MaxDepth = 8;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return size_ == 0; }
    std::uint8_t Byte()
    {
        if (size_ == 0)
            return 0;
        --size_;
        return *data_++;
    }
    // Up to maxLength bytes, as many as the next byte says.
    std::string Bytes(std::size_t maxLength) { return Take(Byte() % (maxLength + 1)); }
    std::string Take(std::size_t count)
    {
        count = std::min(count, size_);
        std::string bytes(reinterpret_cast<const char*>(data_), count);
        data_ += count;
        size_ -= count;
        return bytes;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void Build(TDIFFChunk& chunk, TInput& input, int depth)
{
    const std::uint8_t tagChoice = input.Byte();
    chunk.Tag = input.Take((tagChoice & 0x80) != 0 ? tagChoice % 8 : diffchunks::TagLength);
    while (!input.Empty()) {
        switch (input.Byte() % 6) {
        case 0: {
            const std::string name = input.Bytes(8);
            chunk.AddHeader(name, input.Bytes(8));
            break;
        }
        case 1: {
            const std::string name = input.Bytes(8);
            chunk.SetHeader(name, input.Bytes(8));
            break;
        }
        case 2:
            chunk.DeleteHeader(input.Bytes(8));
            break;
        case 3:
            if (depth < MaxDepth)
                Build(chunk.NewChunk(), input, depth + 1);
            break;
        case 4:
            chunk.Data = input.Bytes(64);
            break;
        default:
            return;
        }
    }
}

bool AllTagsFiveBytes(const TDIFFChunk& chunk)
{
    return chunk.Tag.size() == diffchunks::TagLength
        && std::all_of(chunk.Chunks.begin(), chunk.Chunks.end(),
                       [](const auto& child) { return AllTagsFiveBytes(*child); });
}

// What reading the tree back must give for its tags.
void ReadTagsBack(TDIFFChunk& chunk)
{
    for (char& c : chunk.Tag) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (std::find(diffchunks::TagAlphabet.begin(), diffchunks::TagAlphabet.end(), byte)
            == diffchunks::TagAlphabet.end())
            c = '\0';
    }
    for (const auto& child : chunk.Chunks)
        ReadTagsBack(*child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TInput input(data, size);
    const auto tree = TDIFFChunk::New();
    Build(*tree, input, 0);

    std::string bytes;
    try {
        bytes = tree->SaveToString();
    } catch (const diffchunks::EDIFFParseError&) {
        Require(!AllTagsFiveBytes(*tree));
        return 0;
    }
    Require(AllTagsFiveBytes(*tree));
    const auto loaded = TDIFFChunk::CreateFromString(bytes);
    ReadTagsBack(*tree);
    Require(diffchunks::testing::SameTree(*loaded, *tree));
    Require(loaded->SaveToString() == bytes);
    return 0;
}
