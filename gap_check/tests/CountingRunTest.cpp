/*
 * Checks CountingRunLength by brute force: each length gets one unbroken run, then every single
 * position is damaged in turn, and the result must be the index of the damaged word.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/LittleEndian.h"
#include "gap_check/CountingRun.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using gapscan::CountingRunLength;
using gapscan::testing::CountingWords;

const unsigned char* Data(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Lengths on both sides of one and two strides, and a run that wraps from 0xFFFFFFFF to 0.
TEST(CountingRun, StopsAtTheFirstWordThatBreaksTheCount)
{
    // Word 64 is the first to wrap to 0, as 0xFFFFFFC0 + 64 is 2^32.
    constexpr std::uint32_t first = 0xFFFFFFC0;
    for (std::size_t count = 0; count <= 3 * gapscan::CountingStrideWords + 1; ++count) {
        const std::string counting = CountingWords(first, count);
        EXPECT_EQ(CountingRunLength(Data(counting), count, first), count) << count;
        for (std::size_t breakAt = 0; breakAt < count; ++breakAt) {
            // Flipping only the lowest or only the highest bit catches a comparison that ignores
            // part of a word.
            for (const std::uint32_t flip : {0x1u, 0x80000000u}) {
                std::string broken = counting;
                fw::PutLE32(broken.data() + 4 * breakAt, fw::GetLE32(broken.data() + 4 * breakAt) ^ flip);
                EXPECT_EQ(CountingRunLength(Data(broken), count, first), breakAt) << count << " " << breakAt;
            }
        }
    }
}

}  // namespace
