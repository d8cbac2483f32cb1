#include "adata/ScanCountText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace adata {
namespace {

// What the conversion writes, the reader reads back; the largest count takes all 8 digits.
TEST(ScanCountText, UpperCaseHexadecimalThatReadsBack)
{
    const struct {
        std::uint32_t Count;
        std::string Text;
    } cases[] = {
        {0, "$0"}, {26, "$1A"}, {0xABCDEF, "$ABCDEF"}, {0x800000, "$800000"}, {0xFFFFFFFFu, "$FFFFFFFF"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(ScanCountText(row.Count), row.Text);
        EXPECT_EQ(ParseScanCountText(row.Text), row.Count) << row.Text;
    }
}

}  // namespace
}  // namespace adata
