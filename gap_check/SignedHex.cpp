#include "gap_check/SignedHex.h"

namespace gapscan {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

std::string UnsignedHex(std::uint64_t value)
{
    char digits[16];
    char* start = digits + sizeof digits;
    do {
        *--start = HexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    return std::string(start, digits + sizeof digits);
}

}  // namespace

std::string FormatSignedHex(std::int32_t value)
{
    // Negating in unsigned arithmetic wraps, so -2^31 comes out as 0x80000000.
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    return value < 0 ? "-" + UnsignedHex(0u - bits) : UnsignedHex(bits);
}

std::string FormatIndexHex(std::uint64_t value)
{
    return UnsignedHex(value);
}

}  // namespace gapscan
