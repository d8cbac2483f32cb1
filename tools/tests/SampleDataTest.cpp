/*
 * Checks the generated samples by decoding their words with shifts and masks written out here, not
 * shared with the generator, so a change of the bit layout on one side alone shows up. The counter
 * files are checked through the places where the count breaks.
 */
#include "tools/SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

bool Skipped(std::uint32_t word)
{
    return (word & 0x80000000u) != 0;
}

TEST(SampleData, KestrelLogHasEightChannelsOnDifferentRangesAndAFewSkippedWords)
{
    const auto log = samples::KestrelLog();
    std::set<unsigned> channels, ranges;
    std::size_t skipped = 0;
    for (std::uint32_t w : log.Words) {
        if (Skipped(w)) {
            ++skipped;
            // A skipped word has all its bits set and would add channel 127 and range 15 to the
            // sets.
            continue;
        }
        channels.insert((w >> 20) & 0x7F);
        ranges.insert((w >> 27) & 0xF);
    }
    EXPECT_EQ(skipped, 3u);
    EXPECT_EQ(channels, (std::set<unsigned>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(ranges.size(), 8u);
}

TEST(SampleData, TamsinSixteenLogsDifferInTheChannelHighBit)
{
    // Bit 23 is the top bit of the four-bit channel at bits 20-23, set for channels 8 to 15.
    const auto highBit = [](std::uint32_t w) { return (w & 0x00800000u) != 0; };
    const auto low = samples::Tamsin16LowBankLog().Words;
    const auto full = samples::Tamsin16FullLog().Words;
    EXPECT_TRUE(std::none_of(low.begin(), low.end(), highBit));
    // The first 16 words are one whole scan, so channels 8 to 15 are among them.
    EXPECT_TRUE(std::any_of(full.begin(), full.begin() + 16, highBit));
}

// Indices at which a word is not the previous one plus one.
std::vector<std::size_t> Breaks(const std::vector<std::uint32_t>& words)
{
    std::vector<std::size_t> at;
    // Starts at 1 because the first word has no predecessor.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i] != words[i - 1] + 1)
            at.push_back(i);
    return at;
}

TEST(SampleData, CounterFilesBreakTheCountOnlyWhereIntended)
{
    EXPECT_TRUE(Breaks(samples::CleanCounter().Words).empty());
    const auto gappy = samples::GappyCounter().Words;
    EXPECT_EQ(Breaks(gappy), (std::vector<std::size_t>{5000, 65536, 90000, 150000}));
    EXPECT_EQ(gappy[90000], gappy[89999]);    // the repeat
    EXPECT_LT(gappy[150000], gappy[149999]);  // the backwards jump
}

TEST(SampleData, FileBytesAreLittleEndianWords)
{
    // The length is given because the zero bytes would otherwise end the string early.
    EXPECT_EQ(samples::FileBytes({0x04030201u, 0x80000000u}), std::string("\x01\x02\x03\x04\x00\x00\x00\x80", 8));
}

}  // namespace
