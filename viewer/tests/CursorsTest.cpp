#include "viewer/Cursors.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "viewer/AdataDocument.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

using testfiles::Sample;

// Channel 3 on "10 V" (range 1) but for sample 3 on "5 V" (range 3) and sample 4 on range 12,
// which has no text; channel 9 on "0 10 V", two samples.
TAdataDocument Recording()
{
    const std::vector<Sample> samples = {{3, 1, -26347}, {9, 0, 0},     {3, 1, 0}, {9, 0, 100},
                                         {3, 1, 1000},   {3, 3, -1000}, {3, 12, 7}};
    const auto chunk = testfiles::AdataChunk(testfiles::SampleBytes(samples), "$5");
    return TAdataDocument("run.adata", adata::ReadAdataChannelColumns(*chunk, "run.adata"));
}

struct CursorCase {
    TCursors Cursors;
    std::optional<double> Rate;
    bool RawCodes;
    const char* Text;
};

class CursorTexts : public ::testing::TestWithParam<CursorCase> {};

TEST_P(CursorTexts, MeasureFromAToBOnTheLaneLastClicked)
{
    EXPECT_EQ(CursorText(Recording(), GetParam().Cursors, GetParam().Rate, GetParam().RawCodes), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, CursorTexts,
    ::testing::Values(
        CursorCase{{}, std::nullopt, false, ""}, CursorCase{{2, std::nullopt, 0}, std::nullopt, false, "A: sample 2"},
        CursorCase{{std::nullopt, 4, 0}, 2000.0, false, "B: sample 4 (2 ms)"},
        // -8.0404 V to 0.3054 V.
        CursorCase{{0, 2, 0}, std::nullopt, false, "A\u2013B: \u0394 2 samples, \u0394V 8.3458 V on channel 3"},
        CursorCase{{0, 2, 0}, 1600.0, false, "A\u2013B: \u0394 1.25 ms (2 samples), \u0394V 8.3458 V on channel 3"},
        CursorCase{{2, 0, 0}, std::nullopt, false, "A\u2013B: \u0394 -2 samples, \u0394V -8.3458 V on channel 3"},
        CursorCase{{0, 2, 0}, std::nullopt, true, "A\u2013B: \u0394 2 samples, \u0394code 27347 on channel 3"},
        // Each sample by its own range: 0.3054 V on "10 V" to -0.1524 V on "5 V".
        CursorCase{{2, 3, 0}, std::nullopt, false, "A\u2013B: \u0394 1 sample, \u0394V -0.4578 V on channel 3"},
        // Range 12 gives no volts.
        CursorCase{{3, 4, 0}, std::nullopt, false, "A\u2013B: \u0394 1 sample, \u0394code 1007 on channel 3"},
        CursorCase{{0, 1, 1}, std::nullopt, false, "A\u2013B: \u0394 1 sample, \u0394V 0.0153 V on channel 9"},
        CursorCase{{0, 4, 1}, std::nullopt, false, "A\u2013B: \u0394 4 samples, no sample at B on channel 9"}));

}  // namespace
}  // namespace adataview
