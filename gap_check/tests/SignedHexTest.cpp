/*
 * Checks the two hexadecimal formatters against tables of values and texts: one for signed 32-bit
 * values, one for unsigned 64-bit indices.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "gap_check/SignedHex.h"

namespace {

struct TSignedHexCase {
    std::int32_t value;
    std::string text;
};

TEST(FormatSignedHex, WritesSignAndUpperCaseDigitsWithoutLeadingZeros)
{
    // A negative value is a minus sign and its magnitude, not two's complement: -255 is -FF, not
    // FFFFFF01. The least value is written as a subtraction because 2147483648 does not fit an
    // int.
    const TSignedHexCase cases[] = {
        {0, "0"},
        {255, "FF"},
        {-1, "-1"},
        {-255, "-FF"},
        {2147483647, "7FFFFFFF"},
        {-2147483647 - 1, "-80000000"},
        {0x10, "10"},
        {-0x7FFFFFFF, "-7FFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gapscan::FormatSignedHex(c.value), c.text) << c.value;
}

struct TIndexHexCase {
    std::uint64_t value;
    std::string text;
};

TEST(FormatIndexHex, WritesTheFullValueAtAndAbove2To31)
{
    // Indices are unsigned, so 0x80000000 gets no minus sign here, unlike the same 32 bits in a
    // signed value.
    const TIndexHexCase cases[] = {
        {0, "0"},
        {0x10000, "10000"},
        {0x7FFFFFFF, "7FFFFFFF"},
        {0x80000000, "80000000"},
        {0xFFFFFFFF, "FFFFFFFF"},
        {0x100000000, "100000000"},
        {0xFFFFFFFFFFFFFFFF, "FFFFFFFFFFFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gapscan::FormatIndexHex(c.value), c.text) << c.value;
}

}  // namespace
