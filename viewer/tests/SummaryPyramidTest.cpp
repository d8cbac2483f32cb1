/*
 * Checks the pyramid's range queries against a plain walk over the same random blocks. Blocks go
 * in one at a time, with room made whenever the pyramid asks for it, and queries run between
 * appends, so a half-filled state is tested as well as the final one. The sizes include 15, 16 and
 * 17 and run up to 70000.
 */
#include "viewer/SummaryPyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace adataview {
namespace {

std::vector<TMinMax> RandomBlocks(std::size_t count, std::mt19937& random)
{
    std::uniform_int_distribution<int> code(INT16_MIN, INT16_MAX);
    std::vector<TMinMax> blocks(count);
    for (TMinMax& block : blocks) {
        const auto a = static_cast<std::int16_t>(code(random));
        const auto b = static_cast<std::int16_t>(code(random));
        block = {std::min(a, b), std::max(a, b)};
    }
    return blocks;
}

// The range runs from first up to but not including last, and must hold a block, as blocks[first]
// is read unasked.
TMinMax PlainRange(const std::vector<TMinMax>& blocks, std::size_t first, std::size_t last)
{
    TMinMax result = blocks[first];
    for (std::size_t i = first + 1; i < last; ++i)
        result = {std::min(result.Min, blocks[i].Min), std::max(result.Max, blocks[i].Max)};
    return result;
}

class SummaryPyramidSizes : public testing::TestWithParam<std::size_t> {};

// As blocks are appended one by one, past the room reserved, every range of those appended is
// their plain extremes.
TEST_P(SummaryPyramidSizes, RangesOfTheBlocksAppendedSoFarAreTheirExtremes)
{
    // Seeding with the size repeats the same blocks and queries on each run.
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    const std::vector<TMinMax> blocks = RandomBlocks(GetParam(), random);
    TSummaryPyramid pyramid;
    pyramid.Reserve(GetParam() / 3);
    for (std::size_t appended = 1; appended <= blocks.size(); ++appended) {
        // Room is asked about before each append. Only a third was reserved, so larger sizes
        // outgrow it.
        if (pyramid.NeedsRoom())
            pyramid.MakeRoom();
        pyramid.Append(blocks[appended - 1]);
        // Every range at the smaller sizes, a few at random now and then beyond.
        const bool every = appended <= 40;
        // Up to 40 blocks, appended squared tries cover all pairs of ends. Beyond that only each
        // 499th append and the last get 20 random ranges: 141 rounds for 70000 blocks, since each
        // check walks its range.
        const std::size_t tries = every                        ? appended * appended
            : appended % 499 == 0 || appended == blocks.size() ? 20
                                                               : 0;
        for (std::size_t i = 0; i < tries; ++i) {
            const std::size_t a = every ? i / appended : random() % appended;
            const std::size_t b = every ? i % appended : random() % appended;
            const std::size_t first = std::min(a, b);
            // One past the larger end, so a range is never empty: ends 5 and 2 give 2 to 6.
            const std::size_t last = std::max(a, b) + 1;
            ASSERT_EQ(pyramid.Range(first, last), PlainRange(blocks, first, last))
                << first << " to " << last << " of " << appended;
        }
    }
    // A pyramid built from all the blocks at once must answer the same.
    EXPECT_EQ(TSummaryPyramid(blocks).Range(0, blocks.size()), PlainRange(blocks, 0, blocks.size()));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SummaryPyramidSizes, testing::Values(1, 15, 16, 17, 40, 257, 4097, 70000));

}  // namespace
}  // namespace adataview
