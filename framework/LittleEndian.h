#pragma once
// The one pair of helpers that reads and writes the 32-bit little-endian words of every file
// format here. memcpy keeps them free of alignment and aliasing faults; on little-endian
// machines the compiler turns each into a single load or store.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fw {

inline constexpr std::size_t WordSize = 4;  // bytes of a 32-bit word, in every file format here

inline std::uint32_t GetLE32(const void* bytes) noexcept
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    return value;
}

inline void PutLE32(void* bytes, std::uint32_t value) noexcept
{
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    std::memcpy(bytes, &value, sizeof value);
}

}  // namespace fw
