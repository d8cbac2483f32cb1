// Its own program: the counted heap replaces the global operator new and delete.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "container/DIFFChunks.h"
#include "framework/testing/CountedHeap.h"

namespace diffchunks {
namespace {

constexpr std::size_t ItemCount = std::size_t{1} << 17;  // 1 MiB of 8-byte items

// A chunk whose one block claims FFFFFFFF items and holds ItemCount of them.
std::string CountFFFFFFFFChunk(std::uint32_t chunkWord, std::string_view item)
{
    std::string body = PackInteger(0xFFFFFFFF);
    for (std::size_t i = 0; i < ItemCount; ++i)
        body += item;
    return PackInteger(chunkWord) + PackString(PackString(body));
}

// The load takes every item there is and is refused at the first one missing. Until then it
// may hold what the items taken need, but no list may have grown past them: a list that
// doubles once more holds three times as much at its peak.
TEST(LoadMemoryTest, ARefusedCountHoldsNoMoreThanTheItemsTaken)
{
    const struct {
        const char* Name;
        std::string Bytes;
        std::size_t ItemSize;  // what one item taken holds in memory
    } cases[] = {
        {"empty header entries", CountFFFFFFFFChunk(0x6AD69D69, std::string(8, '\0')), sizeof(THeaderEntry)},
        {"empty children", CountFFFFFFFFChunk(0xA6EA2B82, PackInteger(0x4667AD88) + PackInteger(0)),
         sizeof(TDIFFChunk) + sizeof(std::unique_ptr<TDIFFChunk>)},
    };
    for (const auto& c : cases) {
        const fw::testing::THeapPeak peak;
        EXPECT_THROW(TDIFFChunk::CreateFromString(c.Bytes), EDIFFBufferError) << c.Name;
        EXPECT_LT(peak.Bytes(), ItemCount * c.ItemSize * 3 / 2)
            << c.Name << ": " << peak.Bytes() << " bytes at the peak for an input of " << c.Bytes.size();
    }
}

}  // namespace
}  // namespace diffchunks
