#pragma once
// The test the whole scan rests on: how far a stretch of little-endian words counts up by one.
// It is the one loop every word passes through, so it is kept branch-free over fixed strides
// for the compiler to vectorise; single words are looked at only in the stride that breaks.

#include <cstddef>
#include <cstdint>

#include "framework/LittleEndian.h"

namespace gapscan {

// Words tested together before one branch: long enough for the vector loop to pay, short
// enough that finding the breaking word in a failing stride stays cheap.
inline constexpr std::size_t CountingStrideWords = 64;

// The number of leading words of the count words at bytes that read first, first + 1,
// first + 2, ... (wrapping); count when all of them do.
inline std::size_t CountingRunLength(const unsigned char* bytes, std::size_t count, std::uint32_t first) noexcept
{
    std::size_t run = 0;
    for (; count - run >= CountingStrideWords; run += CountingStrideWords) {
        const unsigned char* stride = bytes + 4 * run;
        const std::uint32_t strideFirst = first + static_cast<std::uint32_t>(run);
        std::uint32_t differs = 0;
        for (std::size_t i = 0; i < CountingStrideWords; ++i)
            differs |= fw::GetLE32(stride + 4 * i) ^ (strideFirst + static_cast<std::uint32_t>(i));
        if (differs != 0)
            break;
    }
    while (run < count && fw::GetLE32(bytes + 4 * run) == first + static_cast<std::uint32_t>(run))
        ++run;
    return run;
}

}  // namespace gapscan
