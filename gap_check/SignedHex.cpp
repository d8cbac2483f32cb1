#include "gap_check/SignedHex.h"

namespace gapscan {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

// The texts are built by appending to one string: GCC 12 at -O3 warns falsely (-Wrestrict)
// on a string literal + std::string.
void AppendUnsignedHex(std::string& text, std::uint64_t value)
{
    char digits[16];
    char* start = digits + sizeof digits;
    do {
        *--start = HexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    text.append(start, digits + sizeof digits);
}

}  // namespace

std::string FormatSignedHex(std::int32_t value)
{
    std::string text;
    // Negating in unsigned arithmetic wraps, so -2^31 comes out as 0x80000000.
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (value < 0)
        text += '-';
    AppendUnsignedHex(text, value < 0 ? 0u - bits : bits);
    return text;
}

std::string FormatIndexHex(std::uint64_t value)
{
    std::string text;
    AppendUnsignedHex(text, value);
    return text;
}

}  // namespace gapscan
