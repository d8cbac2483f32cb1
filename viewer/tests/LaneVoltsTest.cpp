/*
 * Checks how codes turn into volts: the text of a single value, whether a lane's axis can read in
 * volts, and where that axis has its ticks. A range text is parsed to its span of volts,
 * CodeScaleOf makes a linear scale of that, and the text, the axis choice and the ticks are
 * derived from the scale. The value and axis tests run from tables of cases, and the documents are
 * built in memory without a file.
 */
#include "viewer/LaneVolts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "viewer/AdataDocument.h"
#include "viewer/SampleValue.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

using testfiles::Sample;

// The name serves only as a label here: the chunk is built and read in memory, and nothing is
// written to disk.
TAdataDocument Document(const std::vector<Sample>& samples, const testfiles::Headers& headers)
{
    const auto chunk = testfiles::AdataChunk(testfiles::SampleBytes(samples), "$2", headers);
    return TAdataDocument("run.adata", adata::ReadAdataChannelColumns(*chunk, "run.adata"));
}

// Device only appears in the message of a failed check, to tell which case it was.
struct ValueCase {
    const char* Device;
    const char* Text;
    std::int16_t Code;
    const char* Volts;
};

class SampleVolts : public ::testing::TestWithParam<ValueCase> {};

// To the decimal one code moves: the worked examples of the manual page among them.
TEST_P(SampleVolts, ReadToTheDecimalOneCodeMoves)
{
    const adata::TCodeScale scale = adata::CodeScaleOf(*adata::ParseRangeText(GetParam().Text));
    // The lowest code is the bottom of the span and the highest its top, 65,535 steps apart. Code
    // 0 of "0 10 V" is therefore 32768 / 65535 * 10 = 5.00008, shown as 5.0001. One code of "10 V"
    // moves 20 / 65535 = 0.0003 V, hence four decimals; one of "1 V" moves 0.00003 V, hence five.
    EXPECT_EQ(VoltsText(scale.Volts(GetParam().Code), VoltsDecimals(scale)), GetParam().Volts)
        << GetParam().Device << " " << GetParam().Text;
}

// The last case ends on zero and must read "0.0000 V", without a minus sign.
INSTANTIATE_TEST_SUITE_P(LaneVolts, SampleVolts,
                         ::testing::Values(ValueCase{"Kestrel", "10 V", -26347, "-8.0404 V"},
                                           ValueCase{"Kestrel", "0 10 V", 0, "5.0001 V"},
                                           ValueCase{"Tamsin", "24.576 V", 1000, "0.7504 V"},
                                           ValueCase{"Kestrel", "1 V", -32768, "-1.00000 V"},
                                           ValueCase{"Tamsin", "0.64 V", 32767, "0.64000 V"},
                                           ValueCase{"Kestrel", "1 V", -1, "-0.00002 V"},
                                           ValueCase{"Kestrel", "0 10 V", -32768, "0.0000 V"}));

struct AxisCase {
    const char* Name;
    std::vector<Sample> Samples;
    bool RawCodes;
    bool InVolts;
    std::string Note;
};

class LaneAxes : public ::testing::TestWithParam<AxisCase> {};

// Range 1 "10 V", 3 "5 V", 8 "10 V" again, 9 "about 5 V", 12 none.
TEST_P(LaneAxes, AreInVoltsWhereOneSpanOfVoltsHoldsEverySample)
{
    testfiles::Headers headers = testfiles::KestrelHeaders;
    headers.push_back({"Range8", "10 V"});
    headers.push_back({"Range9", "about 5 V"});
    const TAdataDocument document = Document(GetParam().Samples, headers);
    // All samples of a case are of channel 0, so there is one trace, which the next line reads as
    // lane 0.
    ASSERT_EQ(document.Traces.size(), 1u);
    const TLaneAxis axis = LaneAxisOf(document, 0, CodeScalesOf(document), GetParam().RawCodes);
    EXPECT_EQ(axis.Volts.has_value(), GetParam().InVolts);
    // The note explains an axis that is in codes although volts were wanted; it is empty both when
    // the axis is in volts and when raw codes were asked for.
    EXPECT_EQ(axis.Note, GetParam().Note);
}

INSTANTIATE_TEST_SUITE_P(
    LaneVolts, LaneAxes,
    ::testing::Values(
        AxisCase{"one range", {{0, 1, 5}, {0, 1, 6}}, false, true, ""},
        AxisCase{"raw codes", {{0, 1, 5}, {0, 1, 6}}, true, false, ""},
        AxisCase{"two texts of one span", {{0, 1, 5}, {0, 8, 6}}, false, true, ""},
        AxisCase{"two spans",
                 {{0, 1, 5}, {0, 3, 6}},
                 false,
                 false,
                 "In codes: its samples are of ranges of different volts (10 V, 5 V)"},
        AxisCase{"a text of no volts",
                 {{0, 1, 5}, {0, 9, 6}},
                 false,
                 false,
                 "In codes: range 9 (\"about 5 V\") is not \"MIN MAX V\" or \"MAX V\", so its samples have no volts"},
        AxisCase{"no text", {{0, 12, 5}}, false, false, "In codes: range 12 has no text, so its samples have no volts"},
        AxisCase{"no text, raw codes", {{0, 12, 5}}, true, false, ""}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in these names, and they must
        // differ: "no text, raw codes" becomes "no_text__raw_codes". The cast is needed because
        // isalnum is undefined for negative char values.
        std::string name = info.param.Name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// A lane of 181 rows over all codes of "10 V": ticks at every 5 V between its extremes, each
// at the row of its volts, labelled to the step's decimals; the extremes at one more.
TEST(LaneVolts, TheAxisIsTickedAtRoundVolts)
{
    const adata::TCodeScale scale = adata::CodeScaleOf({-10, 10});
    const TPixelRect lane{72, 10, 100, 181};
    const TVoltAxis axis = VoltAxis(FullCodeSpan, scale, lane, 13, 30);
    EXPECT_EQ(axis.Top, "10.0 V");
    EXPECT_EQ(axis.Bottom, "-10.0 V");
    std::vector<std::string> labels;
    for (const TVoltTick& tick : axis.Ticks) {
        labels.push_back(tick.Label);
        // A tick's code may lie between whole codes: 0 V of this scale is at code -0.5. Rounded to
        // a whole code it would be off by 0.00015 V, far beyond the tolerance. stod reads the
        // number and stops at the space before "V".
        EXPECT_NEAR(tick.Code * scale.Scale + scale.Offset, std::stod(tick.Label), 1e-9) << tick.Label;
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"-5 V", "0 V", "5 V"}));
    // Fitted to 100 codes of "0 1 V", 0.49993 to 0.50146 V: steps of half a millivolt, but for
    // 0.5000 V, which lies too near the bottom's label.
    const TVoltAxis fine = VoltAxis({-5, 95}, adata::CodeScaleOf({0, 1}), lane, 13, 30);
    // Code 95 is (95 + 32768) / 65535 = 0.50146 V and code -5 is 0.49993 V. The ticks step by
    // 0.0005 V and need four decimals, so the extremes get five.
    EXPECT_EQ(fine.Top, "0.50146 V");
    EXPECT_EQ(fine.Bottom, "0.49993 V");
    labels.clear();
    for (const TVoltTick& tick : fine.Ticks)
        labels.push_back(tick.Label);
    EXPECT_EQ(labels, (std::vector<std::string>{"0.5005 V", "0.5010 V"}));
}

}  // namespace
}  // namespace adataview
