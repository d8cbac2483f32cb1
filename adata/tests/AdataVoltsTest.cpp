/*
 * Follows a voltage range from its text to the volts of single codes, with the expected results in
 * tables of cases. ParseRangeText turns a text into a span or nothing, CodeScaleOf turns a span
 * into a scale, and the scale's Volts maps a signed 16-bit code onto that span. The last two tests
 * cover a whole header, where CodeScalesOf does this for each range code, and the sentence that
 * NoVoltsText gives for a range without a scale.
 */
#include "adata/AdataVolts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace adata {
namespace {

struct RangeTextCase {
    const char* Text;
    // Holds nullopt where the text must be refused.
    std::optional<TVoltSpan> Expected;
};

class RangeTexts : public ::testing::TestWithParam<RangeTextCase> {};

TEST_P(RangeTexts, GiveTheSpanTheyName)
{
    const std::optional<TVoltSpan> span = ParseRangeText(GetParam().Text);
    // Both sides must agree before the comparison below, which dereferences Expected after testing
    // span alone.
    ASSERT_EQ(span.has_value(), GetParam().Expected.has_value()) << GetParam().Text;
    if (span) {
        EXPECT_DOUBLE_EQ(span->Minimum, GetParam().Expected->Minimum) << GetParam().Text;
        EXPECT_DOUBLE_EQ(span->Maximum, GetParam().Expected->Maximum) << GetParam().Text;
    }
}

// One number M gives -M to M, so "2 V" spans 4 volts; two numbers are minimum and maximum and must
// rise, so "5 0 V" and "5 5 V" give nothing. Spacing is strict too: "10V", "10  V" and "10 V " are
// all refused.
INSTANTIATE_TEST_SUITE_P(
    AdataVolts, RangeTexts,
    ::testing::Values(
        // What the devices write.
        RangeTextCase{"0 10 V", TVoltSpan{0, 10}}, RangeTextCase{"10 V", TVoltSpan{-10, 10}},
        RangeTextCase{"0 5 V", TVoltSpan{0, 5}}, RangeTextCase{"5 V", TVoltSpan{-5, 5}},
        RangeTextCase{"0 2 V", TVoltSpan{0, 2}}, RangeTextCase{"2 V", TVoltSpan{-2, 2}},
        RangeTextCase{"0 1 V", TVoltSpan{0, 1}}, RangeTextCase{"1 V", TVoltSpan{-1, 1}},
        RangeTextCase{"24.576 V", TVoltSpan{-24.576, 24.576}}, RangeTextCase{"10.24 V", TVoltSpan{-10.24, 10.24}},
        RangeTextCase{"0.64 V", TVoltSpan{-0.64, 0.64}}, RangeTextCase{"20.48 V", TVoltSpan{-20.48, 20.48}},
        // Other texts of the same forms.
        RangeTextCase{"-5 5 V", TVoltSpan{-5, 5}}, RangeTextCase{"-2.5 +7.5 V", TVoltSpan{-2.5, 7.5}},
        RangeTextCase{"500 mV", TVoltSpan{-0.5, 0.5}}, RangeTextCase{"+.5 V", TVoltSpan{-0.5, 0.5}},
        // Anything else gives no volts.
        RangeTextCase{"", std::nullopt}, RangeTextCase{"V", std::nullopt}, RangeTextCase{"10V", std::nullopt},
        RangeTextCase{"10  V", std::nullopt}, RangeTextCase{" 10 V", std::nullopt},
        RangeTextCase{"10 V ", std::nullopt}, RangeTextCase{"0 V", std::nullopt}, RangeTextCase{"-10 V", std::nullopt},
        RangeTextCase{"5 0 V", std::nullopt}, RangeTextCase{"5 5 V", std::nullopt}, RangeTextCase{"10 A", std::nullopt},
        RangeTextCase{"1e3 V", std::nullopt}, RangeTextCase{"inf V", std::nullopt},
        RangeTextCase{"nan V", std::nullopt}, RangeTextCase{". V", std::nullopt},
        RangeTextCase{"1.2.3 V", std::nullopt}, RangeTextCase{"0 10 20 V", std::nullopt},
        RangeTextCase{"- V", std::nullopt}, RangeTextCase{"0x10 V", std::nullopt}));

struct CodeCase {
    const char* Device;
    const char* Text;
    std::int16_t Code;
    double Volts;
};

class CodesToVolts : public ::testing::TestWithParam<CodeCase> {};

// The lowest code is the span's minimum, the highest its maximum, and every code between is
// (span / 65535) above the one below it: the man page's worked examples are among these.
TEST_P(CodesToVolts, SpreadTheCodesLinearlyOverTheSpan)
{
    // The optional is dereferenced unchecked, so each Text in the table below has to be one that
    // parses.
    const TCodeScale scale = CodeScaleOf(*ParseRangeText(GetParam().Text));
    // The tolerance absorbs rounding and is still far below one code: the narrowest span here,
    // 1.28 V, has steps of about 0.00002 V.
    EXPECT_NEAR(scale.Volts(GetParam().Code), GetParam().Volts, 1e-9) << GetParam().Device << " " << GetParam().Text;
}

// Code -26347 lies 6421 steps above -32768, which gives -10 + 6421 * 20 / 65535, about -8.04 V.
// There is no code for exactly 0 V in "10 V": code 0 is half a step above it, at 10 / 65535 V.
INSTANTIATE_TEST_SUITE_P(
    AdataVolts, CodesToVolts,
    ::testing::Values(CodeCase{"Kestrel", "10 V", -32768, -10}, CodeCase{"Kestrel", "10 V", 32767, 10},
                      CodeCase{"Kestrel", "10 V", -26347, -10 + 6421 * 20.0 / 65535},
                      CodeCase{"Kestrel", "10 V", 0, 10.0 / 65535}, CodeCase{"Kestrel", "0 10 V", -32768, 0},
                      CodeCase{"Kestrel", "0 10 V", 32767, 10}, CodeCase{"Kestrel", "0 10 V", 0, 32768 * 10.0 / 65535},
                      CodeCase{"Tamsin", "24.576 V", -32768, -24.576}, CodeCase{"Tamsin", "24.576 V", 32767, 24.576},
                      CodeCase{"Tamsin", "24.576 V", 1000, -24.576 + 33768 * 49.152 / 65535},
                      CodeCase{"Tamsin", "0.64 V", -1, -0.64 + 32767 * 1.28 / 65535}));

TEST(AdataVolts, EachRangeCodeOfAHeaderGetsTheScaleOfItsText)
{
    TAdataHeader header;
    header.RangeTexts[0] = "0 10 V";
    header.RangeTexts[1] = "10 V";
    // This text names a voltage but has neither accepted form, so its code gets no scale, just
    // like the codes from 3 up, which are given no text here.
    header.RangeTexts[2] = "about 5 V";
    const TCodeScales scales = CodeScalesOf(header);
    ASSERT_TRUE(scales[0] && scales[1]);
    EXPECT_DOUBLE_EQ(scales[0]->Volts(-32768), 0);
    EXPECT_DOUBLE_EQ(scales[1]->Volts(32767), 10);
    for (std::size_t code = 2; code < RangeCodeCount; ++code)
        EXPECT_FALSE(scales[code]) << code;
}

TEST(AdataVolts, SaysWhyARangeHasNoVolts)
{
    // The two reasons read differently: a missing text is reported as such, while a text that does
    // not parse is quoted with the forms expected.
    EXPECT_EQ(NoVoltsText(9, std::nullopt), "range 9 has no text, so its samples have no volts");
    EXPECT_EQ(NoVoltsText(2, std::string("about 5 V")),
              "range 2 (\"about 5 V\") is not \"MIN MAX V\" or \"MAX V\", so its samples have no volts");
}

}  // namespace
}  // namespace adata
