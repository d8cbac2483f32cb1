#include "adata/AdataPartIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "framework/LittleEndian.h"

namespace adata {
namespace {

// Channels that come and go: 3 and 0 throughout, 7 only after the second mark, 200 in the last
// few words alone, so that it first shows after the last mark.
std::vector<std::uint32_t> WordsOfChannelsThatComeLate(std::size_t count)
{
    std::vector<std::uint32_t> words;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned channel = i % 3 == 0 ? 3 : 0;
        if (i > 2 * MarkStride + 5 && i % 5 == 0)
            channel = 7;
        if (i + 3 >= count)
            channel = 200;
        words.push_back(PackSample(static_cast<std::uint16_t>(i), 1, channel));
    }
    return words;
}

TPartIndex IndexInPieces(const std::string& bytes, std::size_t pieceWords)
{
    TPartLayout layout;
    layout.WordCount = bytes.size() / fw::WordSize;
    TPartIndexBuilder builder(layout);
    for (std::size_t word = 0; word < layout.WordCount; word += pieceWords)
        builder.Add(bytes.data() + word * fw::WordSize, std::min<std::size_t>(pieceWords, layout.WordCount - word));
    return builder.Finish();
}

// Each mark holds each channel's count before its word, counted here word by word, whatever the
// pieces the words came in.
TEST(PartIndex, MarksCountEachChannelBeforeTheirWordsInAnyPieces)
{
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{5}, std::size_t{MarkStride}, std::size_t{3 * MarkStride + 17}}) {
        SCOPED_TRACE(count);
        const std::vector<std::uint32_t> words = WordsOfChannelsThatComeLate(count);
        const std::string bytes = testfiles::WordBytes(words);
        const TPartIndex index = IndexInPieces(bytes, 1000);
        EXPECT_EQ(index.Channels, IndexInPieces(bytes, MarkStride).Channels);
        EXPECT_EQ(index.Channels, IndexInPieces(bytes, count + 1).Channels);
        std::vector<std::uint8_t> present;
        for (const TChannelMarks& channel : index.Channels) {
            present.push_back(channel.Channel);
            ASSERT_EQ(channel.Marks.size(), (count + MarkStride - 1) / MarkStride);
            for (std::size_t mark = 0; mark <= channel.Marks.size(); ++mark) {
                const std::uint64_t before = std::min<std::uint64_t>(mark * MarkStride, count);
                const auto expected = static_cast<std::uint64_t>(
                    std::count_if(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(before),
                                  [&](std::uint32_t word) { return UnpackSample(word).Channel == channel.Channel; }));
                EXPECT_EQ(mark < channel.Marks.size() ? channel.Marks[mark] : channel.Count, expected);
            }
        }
        std::vector<std::uint8_t> expected;
        for (const std::uint32_t word : words)
            expected.push_back(UnpackSample(word).Channel);
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        EXPECT_EQ(present, expected);
        EXPECT_EQ(index.Find(9), nullptr);
    }
}

// A read of a channel's sample starts at the last mark at or before it: the mark's count is at
// most the sample, and the next mark's above it.
TEST(PartIndex, TheMarkBeforeASampleIsTheLastThatDoesNotPassIt)
{
    const std::string bytes = testfiles::WordBytes(WordsOfChannelsThatComeLate(3 * MarkStride + 17));
    const TPartIndex index = IndexInPieces(bytes, 4096);
    for (const TChannelMarks& channel : index.Channels)
        for (std::uint64_t sample = 0; sample < channel.Count; sample += 997) {
            const TChannelPlace place = index.MarkBefore(channel, sample);
            ASSERT_EQ(place.Word % MarkStride, 0u);
            const std::size_t mark = place.Word / MarkStride;
            EXPECT_EQ(place.Count, channel.Marks[mark]);
            EXPECT_LE(place.Count, sample);
            if (mark + 1 < channel.Marks.size()) {
                EXPECT_GT(channel.Marks[mark + 1], sample);
            }
        }
}

}  // namespace
}  // namespace adata
