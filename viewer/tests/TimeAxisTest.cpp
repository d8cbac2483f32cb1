/*
 * Checks how sample numbers turn into times: where the axis puts its ticks and how it labels them,
 * how a single time is written, and which texts are accepted as a sample rate. Each of the three
 * is a table of cases run through one parameterised test.
 */
#include "viewer/TimeAxis.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace adataview {
namespace {

// SampleNumbers are doubles because a round time need not fall on a sample: 0.5 ns at 2.5 GHz is
// 1.25 samples.
struct TimeTickCase {
    TViewRange View;
    double Rate;
    std::vector<double> SampleNumbers;
    std::vector<std::string> Labels;
};

class TimeTicksAtARate : public ::testing::TestWithParam<TimeTickCase> {};

// 1000 pixels, labels at least 100 apart: the unit follows the span in view, the decimals the
// step.
TEST_P(TimeTicksAtARate, ReadInTheUnitOfTheSpanInView)
{
    const std::vector<TTimeTick> ticks = TimeTicks(GetParam().View, GetParam().Rate, 1000, 100);
    std::vector<double> sampleNumbers;
    std::vector<std::string> labels;
    for (const TTimeTick& tick : ticks) {
        sampleNumbers.push_back(tick.SampleNumber);
        labels.push_back(tick.Label);
    }
    // Stops on a differing count, as the loop below indexes both lists.
    ASSERT_EQ(sampleNumbers.size(), GetParam().SampleNumbers.size());
    for (std::size_t i = 0; i < sampleNumbers.size(); ++i)
        EXPECT_NEAR(sampleNumbers[i], GetParam().SampleNumbers[i], 1e-6) << i;
    EXPECT_EQ(labels, GetParam().Labels);
}

INSTANTIATE_TEST_SUITE_P(
    TimeAxis, TimeTicksAtARate,
    ::testing::Values(
        // 4096 samples at 1 kHz: 4.096 s, steps of 0.5 s.
        TimeTickCase{{0, 4096},
                     1000,
                     {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000},
                     {"0.0 s", "0.5 s", "1.0 s", "1.5 s", "2.0 s", "2.5 s", "3.0 s", "3.5 s", "4.0 s"}},
        // 900 samples at 1 kHz: 0.9 s reads in ms, steps of 100 ms.
        TimeTickCase{{50, 950},
                     1000,
                     {100, 200, 300, 400, 500, 600, 700, 800, 900},
                     {"100 ms", "200 ms", "300 ms", "400 ms", "500 ms", "600 ms", "700 ms", "800 ms", "900 ms"}},
        // 250 samples at 1 MHz, far into the recording: 250 µs from 2 s on, steps of 50 µs.
        TimeTickCase{
            {2000000, 2000250},
            1e6,
            {2000000, 2000050, 2000100, 2000150, 2000200},
            {"2000000 \xC2\xB5s", "2000050 \xC2\xB5s", "2000100 \xC2\xB5s", "2000150 \xC2\xB5s", "2000200 \xC2\xB5s"}},
        // 10 samples at 2.5 GHz: 4 ns, steps of 0.5 ns.
        TimeTickCase{{0, 10},
                     2.5e9,
                     {0, 1.25, 2.5, 3.75, 5, 6.25, 7.5, 8.75},
                     {"0.0 ns", "0.5 ns", "1.0 ns", "1.5 ns", "2.0 ns", "2.5 ns", "3.0 ns", "3.5 ns"}}));

struct SecondsCase {
    double Seconds;
    const char* Text;
};

class SecondsTexts : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(SecondsTexts, GiveSixDigitsAtMostInTheUnitOfTheirSize)
{
    EXPECT_EQ(SecondsText(GetParam().Seconds), GetParam().Text);
}

// The unit goes by size without the sign, and zero takes the smallest. Six digits count from the
// first one that matters: 411.333 s keeps three decimals, 123456.7 rounds to 123457 s. The bytes
// C2 B5 are the micro sign in UTF-8.
INSTANTIATE_TEST_SUITE_P(TimeAxis, SecondsTexts,
                         ::testing::Values(SecondsCase{0, "0 ns"}, SecondsCase{1.25e-3, "1.25 ms"},
                                           SecondsCase{-1.25e-3, "-1.25 ms"}, SecondsCase{1234.0 / 3, "411.333 s"},
                                           SecondsCase{2e-6, "2 \xC2\xB5s"}, SecondsCase{999e-9, "999 ns"},
                                           SecondsCase{1.0, "1 s"}, SecondsCase{123456.7, "123457 s"}));

// An empty Rate means the text is refused.
struct RateCase {
    const char* Text;
    std::optional<double> Rate;
};

class RateTexts : public ::testing::TestWithParam<RateCase> {};

TEST_P(RateTexts, AreNumbersOfHzAboveZero)
{
    EXPECT_EQ(ParseSampleRate(GetParam().Text), GetParam().Rate) << GetParam().Text;
}

// The whole text has to be the number, so a unit after it or a space before it is refused. So are
// zero, negative, infinite and NaN values, and 1e999, which is too large for a double. The
// accepted values are exact in binary, which lets the test compare with plain equality.
INSTANTIATE_TEST_SUITE_P(TimeAxis, RateTexts,
                         ::testing::Values(RateCase{"1000", 1000}, RateCase{"2.5e6", 2.5e6}, RateCase{"0.5", 0.5},
                                           RateCase{"", std::nullopt}, RateCase{"0", std::nullopt},
                                           RateCase{"-1000", std::nullopt}, RateCase{"1 kHz", std::nullopt},
                                           RateCase{"inf", std::nullopt}, RateCase{"nan", std::nullopt},
                                           RateCase{" 1000", std::nullopt}, RateCase{"1e999", std::nullopt}));

}  // namespace
}  // namespace adataview
