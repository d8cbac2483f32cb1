#pragma once
// The bytes of a raw counter file for the tests of the scan, its window and its program.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/LittleEndian.h"

namespace gapscan::testing {

// Words first, first + 1, ... (wrapping) as little-endian bytes.
inline std::string CountingWords(std::uint32_t first, std::size_t count)
{
    std::string bytes(fw::WordSize * count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        fw::PutLE32(bytes.data() + fw::WordSize * i, first + static_cast<std::uint32_t>(i));
    return bytes;
}

}  // namespace gapscan::testing
