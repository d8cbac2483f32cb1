#pragma once
// The test the whole scan rests on: how far a stretch of little-endian words counts up by one.

#include <cstddef>
#include <cstdint>

namespace gapscan {

// Words tested together before one branch: long enough for the vector loop to pay, short
// enough that finding the breaking word in a failing stride stays cheap.
inline constexpr std::size_t CountingStrideWords = 64;

// The number of leading words of the count words at bytes that read first, first + 1,
// first + 2, ... (wrapping); count when all of them do.
std::size_t CountingRunLength(const unsigned char* bytes, std::size_t count, std::uint32_t first) noexcept;

}  // namespace gapscan
