/*
 * Checks a min/max pyramid over 16-bit samples against a plain scan of the same samples. Each test
 * sizes the storage with EntryCount, then builds the pyramid over the samples and that storage,
 * keeping both alive while it is queried. One parameterized test compares the entries level by
 * level, another compares Range over random half-open ranges, and a fixed case puts the extremes
 * into the last two samples.
 */
#include "viewer/MinMaxPyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace adataview {
namespace {

constexpr std::size_t Fanout = TMinMaxPyramid::Fanout;

std::vector<std::int16_t> RandomSamples(std::size_t size, std::mt19937& random)
{
    std::uniform_int_distribution<int> code(INT16_MIN, INT16_MAX);
    std::vector<std::int16_t> samples(size);
    for (auto& sample : samples)
        sample = static_cast<std::int16_t>(code(random));
    return samples;
}

// The range is half-open and must hold at least one sample: for an empty one minmax_element
// returns its end, which must not be dereferenced.
TMinMax PlainMinMax(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t last)
{
    const auto [low, high] = std::minmax_element(samples.begin() + static_cast<std::ptrdiff_t>(first),
                                                 samples.begin() + static_cast<std::ptrdiff_t>(last));
    return {*low, *high};
}

void ExpectSame(TMinMax actual, TMinMax expected)
{
    EXPECT_EQ(actual.Min, expected.Min);
    EXPECT_EQ(actual.Max, expected.Max);
}

class PyramidSizes : public ::testing::TestWithParam<std::size_t> {};

// Every entry of every level is the plain min/max of the samples it stands for, the last
// entry of a level covering the ragged rest.
TEST_P(PyramidSizes, EveryLevelHoldsTheExtremesOfItsSamples)
{
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    const auto samples = RandomSamples(GetParam(), random);
    std::vector<TMinMax> storage(TMinMaxPyramid::EntryCount(samples.size()));
    const TMinMaxPyramid pyramid(samples, storage);
    ASSERT_EQ(pyramid.Size(), samples.size());

    // Samples under one entry, growing by a factor of Fanout per level. With a fanout of 8, 65
    // samples would give 9 entries of span 8, then 2 of span 64, the second covering only sample
    // 64.
    std::size_t span = 1;
    std::size_t entryCount = 0;
    for (std::size_t level = 1; level <= pyramid.LevelCount(); ++level) {
        span *= Fanout;
        const auto entries = pyramid.Level(level);
        entryCount += entries.size();
        // Asserted rather than expected, since a surplus entry would send the scan below past the
        // end of the samples.
        ASSERT_EQ(entries.size(), (samples.size() + span - 1) / span) << "level " << level;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "level " << level << " entry " << i);
            ExpectSame(entries[i], PlainMinMax(samples, i * span, std::min(samples.size(), (i + 1) * span)));
        }
    }
    // The storage asked for is the levels' entries, no more.
    EXPECT_EQ(entryCount, storage.size());
    // The top level is small enough to scan.
    if (pyramid.LevelCount() > 0)
        EXPECT_LE(pyramid.Level(pyramid.LevelCount()).size(), Fanout);
    else
        EXPECT_LE(samples.size(), Fanout);
}

TEST_P(PyramidSizes, AnyRangeGivesThePlainExtremes)
{
    std::mt19937 random(static_cast<unsigned>(GetParam()) + 1);
    const auto samples = RandomSamples(GetParam(), random);
    std::vector<TMinMax> storage(TMinMaxPyramid::EntryCount(samples.size()));
    const TMinMaxPyramid pyramid(samples, storage);
    std::uniform_int_distribution<std::size_t> position(0, samples.size() - 1);
    for (int trial = 0; trial < 2000; ++trial) {
        std::size_t first = position(random);
        std::size_t last = position(random);
        if (first > last)
            std::swap(first, last);
        // Both positions were drawn as valid indexes, so moving the end one on makes every range
        // hold at least one sample and lets it reach the last.
        ++last;
        SCOPED_TRACE(testing::Message() << "[" << first << ", " << last << ")");
        ExpectSame(pyramid.Range(first, last), PlainMinMax(samples, first, last));
    }
    ExpectSame(pyramid.Range(0, samples.size()), PlainMinMax(samples, 0, samples.size()));
}

// Sizes around the fanout's powers and odd lengths between them.
INSTANTIATE_TEST_SUITE_P(Sizes, PyramidSizes,
                         ::testing::Values(1, 2, 7, 8, 9, 63, 64, 65, 511, 513, 4097, 33333, 262145));

TEST(MinMaxPyramid, AnExtremeInARaggedTailIsFound)
{
    // 515 samples, three past 512, with the extremes at indexes 513 and 514.
    std::vector<std::int16_t> samples(8 * 8 * 8 + 3, 0);
    samples.back() = INT16_MIN;
    samples[samples.size() - 2] = INT16_MAX;
    std::vector<TMinMax> storage(TMinMaxPyramid::EntryCount(samples.size()));
    const TMinMaxPyramid pyramid(samples, storage);
    ExpectSame(pyramid.Range(0, samples.size()), {INT16_MIN, INT16_MAX});
    // Ends at 513, inside the tail: an entry that also covers the two extremes must not be used
    // whole here.
    ExpectSame(pyramid.Range(0, samples.size() - 2), {0, 0});
}

}  // namespace
}  // namespace adataview
