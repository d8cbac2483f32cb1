/*
 * Checks the scale that fits 64-bit word counts onto a progress bar whose range is an int. Each
 * case builds a scale from a count and compares its maximum, and the position of one word index,
 * with the expected numbers.
 */
#include "gap_check/ProgressScale.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

struct TScaleCase {
    std::int64_t wordCount;
    std::int64_t wordIndex;
    int maximum;
    int position;
};

class ProgressScaleTest : public testing::TestWithParam<TScaleCase> {};

TEST_P(ProgressScaleTest, CountsBeyondTheBarsRangeAreShownInCoarserUnits)
{
    const sorvane::TProgressScale scale(GetParam().wordCount);
    EXPECT_EQ(scale.Maximum(), GetParam().maximum);
    EXPECT_EQ(scale.Position(GetParam().wordIndex), GetParam().position);
}

constexpr std::int64_t Words2G = std::int64_t{1} << 31;

// A count up to INT_MAX is kept as it is. Above that, count and index are divided by the smallest
// power of two that makes the count fit, rounding down: 3 * 2^31 + 5 is still too large when
// halved, so it is divided by 4, which gives (3 << 29) + 1.
INSTANTIATE_TEST_SUITE_P(Counts, ProgressScaleTest,
                         testing::Values(TScaleCase{0, 0, 1, 0},  // an empty range would be drawn as busy
                                         TScaleCase{1, 0, 1, 0}, TScaleCase{131079, 131072, 131079, 131072},
                                         TScaleCase{INT_MAX, INT_MAX - 65536, INT_MAX, INT_MAX - 65536},
                                         TScaleCase{Words2G, Words2G - 65536, 1 << 30, (1 << 30) - 32768},
                                         TScaleCase{3 * Words2G + 5, 2 * Words2G, (3 << 29) + 1, 1 << 30},
                                         TScaleCase{std::int64_t{1} << 62, std::int64_t{1} << 61, 1 << 30, 1 << 29}));

}  // namespace
