/*
 * Writes a 32-bit count as "$" and hexadecimal digits and parses such text back, refusing whatever
 * is not wholly a count.
 */
#include "adata/ScanCountText.h"

#include <cctype>
#include <charconv>
#include <cstddef>

namespace adata {

namespace {

constexpr std::size_t MaxCountDigits = 8;  // a 32-bit count

}  // namespace

std::string ScanCountText(std::uint32_t scanCount)
{
    char digits[MaxCountDigits];
    // Eight digits hold any 32-bit value, so the conversion cannot run out of room. It gives
    // lower-case letters, hence the toupper below.
    const auto end = std::to_chars(digits, digits + sizeof digits, scanCount, 16).ptr;
    std::string text = "$";
    for (const char* digit = digits; digit != end; ++digit)
        text += static_cast<char>(std::toupper(static_cast<unsigned char>(*digit)));
    return text;
}

std::optional<std::uint32_t> ParseScanCountText(std::string_view text)
{
    if (text.size() < 2 || text.size() > 1 + MaxCountDigits || text.front() != '$')
        return std::nullopt;
    std::uint32_t count = 0;
    const char* first = text.data() + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, count, 16);
    // from_chars stops at the first character that is no digit, so "$1G" parses as 1 with end
    // short of last.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return count;
}

}  // namespace adata
