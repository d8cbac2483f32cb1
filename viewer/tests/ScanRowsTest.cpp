/*
 * Builds interleaved samples for several periods and row counts, widens one extreme pair per
 * column over their bytes, and checks each column against a plain loop through Widened. Row counts
 * 1, 2 and 65 cover scans too few to share a step as well as a long run.
 */
#include "viewer/ScanRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"

namespace adataview {
namespace {

using adata::testfiles::Sample;

// Each column's extremes are its own codes', whatever the period: short scans are taken
// several rows at a time.
TEST(WidenColumns, GivesEachColumnItsOwnExtremes)
{
    for (const std::size_t period :
         {std::size_t{1}, std::size_t{3}, std::size_t{31}, std::size_t{33}, adata::MostScanChannels}) {
        for (const std::size_t rows : {std::size_t{1}, std::size_t{2}, std::size_t{65}}) {
            std::vector<Sample> samples;
            // The sum is reduced modulo 65536 before 32768 is taken off, so the codes stay within
            // 16 bits and the cast below loses nothing.
            for (std::size_t i = 0; i < rows * period; ++i)
                samples.push_back({static_cast<unsigned>(i % period), 1,
                                   static_cast<std::int32_t>((i * 7919 + period) % 65536) - 32768});
            const std::string words = adata::testfiles::SampleBytes(samples);
            // Both sides start from the same pair, so the call has to widen what it is given, not
            // begin afresh.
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
