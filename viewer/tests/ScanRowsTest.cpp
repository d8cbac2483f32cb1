#include "viewer/ScanRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"

namespace adataview {
namespace {

using adata::testfiles::Sample;

struct ShapeCase {
    const char* Name;
    std::vector<Sample> Words;
    TScanShape Expected;
};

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
    std::vector<unsigned> everyChannel(adata::ChannelCount);
    for (unsigned channel = 0; channel < adata::ChannelCount; ++channel)
        everyChannel[channel] = adata::ChannelCount - 1 - channel;
    std::vector<Sample> rowAndAHalf = Scans(1, {0, 1, 2, 3});
    rowAndAHalf.push_back({0, 1, 0});
    rowAndAHalf.push_back({1, 1, 0});
    return {
        {"ThreeChannels", Scans(10, {7, 0, 200}), {3, true}},
        {"OneChannel", Scans(5, {9}), {1, true}},
        {"EveryChannel", Scans(2, everyChannel), {adata::ChannelCount, true}},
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
    const std::string words = adata::testfiles::SampleBytes(GetParam().Words);
    const TScanShape shape = ScanShapeOf(words.data(), GetParam().Words.size());
    EXPECT_EQ(shape.Period, GetParam().Expected.Period);
    EXPECT_EQ(shape.SameRanges, GetParam().Expected.SameRanges);
}

INSTANTIATE_TEST_SUITE_P(Words, ScanShape, testing::ValuesIn(ShapeCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each column's extremes are its own codes', whatever the period: short scans are taken
// several rows at a time.
TEST(WidenColumns, GivesEachColumnItsOwnExtremes)
{
    for (const std::size_t period :
         {std::size_t{1}, std::size_t{3}, std::size_t{31}, std::size_t{33}, MostScanChannels}) {
        for (const std::size_t rows : {std::size_t{1}, std::size_t{2}, std::size_t{65}}) {
            std::vector<Sample> samples;
            for (std::size_t i = 0; i < rows * period; ++i)
                samples.push_back({static_cast<unsigned>(i % period), 1,
                                   static_cast<std::int32_t>((i * 7919 + period) % 65536) - 32768});
            const std::string words = adata::testfiles::SampleBytes(samples);
            std::vector<TMinMax> extremes(period, TMinMax{100, -100});
            WidenColumns(words.data(), rows, period, extremes);

            for (std::size_t column = 0; column < period; ++column) {
                TMinMax expected{100, -100};
                for (std::size_t row = 0; row < rows; ++row)
                    expected = Widened(expected, static_cast<std::int16_t>(samples[row * period + column].Code));
                EXPECT_EQ(extremes[column], expected)
                    << "period " << period << ", rows " << rows << ", column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace adataview
