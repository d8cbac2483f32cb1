/*
 * Checks the period at which ScanShapeOf finds the channels repeating, and whether it sees their
 * ranges stay the same. Scans builds regular runs of samples, With replaces one word in them, and
 * the test packs the words into bytes before asking for the shape. The cases without a regular
 * repetition expect a period of 0.
 */
#include "adata/ScanShape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"

namespace adata {
namespace {

using testfiles::Sample;

struct ShapeCase {
    const char* Name;
    std::vector<Sample> Words;
    TScanShape Expected;
};

// GoogleTest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const ShapeCase& shape, std::ostream* out)
{
    *out << shape.Name;
}

std::vector<Sample> Scans(std::size_t scans, const std::vector<unsigned>& channels, unsigned range = 1)
{
    std::vector<Sample> words;
    for (std::size_t scan = 0; scan < scans; ++scan)
        for (const unsigned channel : channels)
            words.push_back({channel, range, static_cast<std::int32_t>(scan % 100) - 50});
    return words;
}

std::vector<Sample> With(std::vector<Sample> words, std::size_t at, Sample word)
{
    words[at] = word;
    return words;
}

std::vector<ShapeCase> ShapeCases()
{
    std::vector<unsigned> everyChannel(ChannelCount);
    for (unsigned channel = 0; channel < ChannelCount; ++channel)
        everyChannel[channel] = ChannelCount - 1 - channel;
    // Six words of a four-channel scan: the second row stops after 2 of its 4 words.
    std::vector<Sample> rowAndAHalf = Scans(1, {0, 1, 2, 3});
    rowAndAHalf.push_back({0, 1, 0});
    rowAndAHalf.push_back({1, 1, 0});
    // In scans of {1, 2}, word 13 is channel 2 of scan 6, so only its range changes; word 29 is
    // the last of 30, where channel 3 was due.
    return {
        {"ThreeChannels", Scans(10, {7, 0, 200}), {3, true}},
        {"OneChannel", Scans(5, {9}), {1, true}},
        {"EveryChannel", Scans(2, everyChannel), {ChannelCount, true}},
        {"ARangeThatChanges", With(Scans(10, {1, 2}), 13, {2, 3, 0}), {2, false}},
        {"AChannelTwiceInAScan", Scans(10, {0, 1, 0, 2}), {0, false}},
        {"AWordOutOfOrderAtTheEnd", With(Scans(10, {1, 2, 3}), 29, {1, 1, 0}), {0, false}},
        {"FewerThanTwoRows", rowAndAHalf, {0, false}},
        {"OneWord", Scans(1, {4}), {0, false}},
    };
}

class ScanShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ScanShape, IsFoundWhereTheChannelsRepeat)
{
    const std::string words = testfiles::SampleBytes(GetParam().Words);
    const TScanShape shape = ScanShapeOf(words.data(), GetParam().Words.size());
    EXPECT_EQ(shape.Period, GetParam().Expected.Period);
    EXPECT_EQ(shape.SameRanges, GetParam().Expected.SameRanges);
}

INSTANTIATE_TEST_SUITE_P(Words, ScanShape, testing::ValuesIn(ShapeCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace adata
