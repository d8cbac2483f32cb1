#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "framework/LittleEndian.h"
#include "gap_check/CountingRun.h"

namespace {

using gapscan::CountingRunLength;

// Words first, first + 1, ... (wrapping) as little-endian bytes.
std::string CountingBytes(std::uint32_t first, std::size_t count)
{
    std::string bytes(4 * count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        fw::PutLE32(bytes.data() + 4 * i, first + static_cast<std::uint32_t>(i));
    return bytes;
}

const unsigned char* Data(const std::string& bytes)
{
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Lengths on both sides of one and two strides, and a run that wraps from 0xFFFFFFFF to 0.
TEST(CountingRun, StopsAtTheFirstWordThatBreaksTheCount)
{
    constexpr std::uint32_t first = 0xFFFFFFC0;
    for (std::size_t count = 0; count <= 3 * gapscan::CountingStrideWords + 1; ++count) {
        const std::string counting = CountingBytes(first, count);
        EXPECT_EQ(CountingRunLength(Data(counting), count, first), count) << count;
        for (std::size_t breakAt = 0; breakAt < count; ++breakAt) {
            for (const std::uint32_t flip : {0x1u, 0x80000000u}) {
                std::string broken = counting;
                fw::PutLE32(broken.data() + 4 * breakAt, fw::GetLE32(broken.data() + 4 * breakAt) ^ flip);
                EXPECT_EQ(CountingRunLength(Data(broken), count, first), breakAt) << count << " " << breakAt;
            }
        }
    }
}

}  // namespace
