/*
 * Checks that the lines for gaps and totals write indices and counts past 32 bits in full, in
 * hexadecimal.
 */
#include <gtest/gtest.h>

#include "gap_check/ReportLines.h"

namespace {

TEST(ReportLines, IndicesAndCountsAbove2To31KeepTheirFullValue)
{
    // A repeated value is a gap of -1, since 5 - 5 - 1 = -1.
    EXPECT_EQ(gapscan::GapLine(0x80000000, -1, 5, 5), "[80000000] skipped -1 from 5 to 5.");
    EXPECT_EQ(gapscan::GapLine(0x123456789, 0x7FFFFFFF, 0, -2147483647 - 1),
              "[123456789] skipped 7FFFFFFF from 0 to -80000000.");
    EXPECT_EQ(gapscan::TotalLine(0x100000000), "100000000 total samples.");
}

}  // namespace
