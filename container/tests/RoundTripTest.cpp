/*
 * Checks that random chunk trees survive being saved to bytes and loaded again. A seeded generator
 * builds each tree twice from the same draws, once as written and once as loading should return
 * it. The test compares the loaded tree with the second, then saves it again and compares the
 * bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "container/DIFFChunks.h"
#include "container/testing/ChunkTreeEquality.h"

namespace diffchunks {
namespace {

class TRandomTrees {
public:
    explicit TRandomTrees(unsigned seed) : random_(seed) {}

    // A tree of random shape and content, and the tree that reading its bytes must give:
    // the same but for tag bytes outside the alphabet, which come back as NUL bytes.
    std::pair<std::unique_ptr<TDIFFChunk>, std::unique_ptr<TDIFFChunk>> Make(int depth)
    {
        auto written = TDIFFChunk::New();
        auto expected = TDIFFChunk::New();
        for (std::size_t k = 0; k < TagLength; ++k) {
            const bool fromAlphabet = Below(4) != 0;
            const auto byte = fromAlphabet ? TagAlphabet[Below(64)] : static_cast<std::uint8_t>(Below(256));
            // Looked up for bytes from the full range too, since such a byte can fall in the
            // alphabet by chance and must then come back unchanged.
            const bool inAlphabet = std::find(TagAlphabet.begin(), TagAlphabet.end(), byte) != TagAlphabet.end();
            written->Tag[k] = static_cast<char>(byte);
            expected->Tag[k] = inAlphabet ? static_cast<char>(byte) : '\0';
        }
        for (int i = Below(4); i > 0; --i) {
            const std::string name = Bytes(6), value = Bytes(12);
            written->AddHeader(name, value);
            expected->AddHeader(name, value);
        }
        if (depth > 0) {
            for (int i = Below(4); i > 0; --i) {
                // A chunk has at most 3 children and depth falls by one per level, so Make(4)
                // gives at most 1 + 3 + 9 + 27 + 81 = 121 chunks.
                auto [child, expectedChild] = Make(depth - 1);
                written->AddChunk(std::move(child));
                expected->AddChunk(std::move(expectedChild));
            }
        }
        written->Data = expected->Data = Bytes(40);
        return {std::move(written), std::move(expected)};
    }

private:
    // The distribution includes both bounds, hence bound - 1: Below(4) gives 0 to 3. The bound
    // must be at least 1.
    int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
    std::string Bytes(int maxLength)
    {
        std::string bytes(static_cast<std::size_t>(Below(maxLength + 1)), '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(Below(256));
        return bytes;
    }

    std::mt19937 random_;
};

TEST(RoundTripTest, RandomTreesLoadBackAsWritten)
{
    TRandomTrees trees(20240613);
    for (int round = 0; round < 300; ++round) {
        const auto [written, expected] = trees.Make(4);
        const std::string bytes = written->SaveToString();
        const auto loaded = TDIFFChunk::CreateFromString(bytes);
        ASSERT_TRUE(testing::SameTree(*loaded, *expected)) << "round " << round;
        // The loaded tree has NUL where the written one had a tag byte outside the alphabet, so
        // this also requires both to be saved as the same byte.
        ASSERT_EQ(loaded->SaveToString(), bytes) << "round " << round;
    }
}

}  // namespace
}  // namespace diffchunks
