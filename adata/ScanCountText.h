#pragma once
// The text of the "ScanCt" header entry: "$" and the scan count in hexadecimal, as the device
// software writes counts ("$1A" for 26).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace adata {

// "$" and upper-case hexadecimal digits without leading zeros: 0 is "$0".
std::string ScanCountText(std::uint32_t scanCount);

// The count of "$" and 1 to 8 hexadecimal digits of either case; nothing for any other text.
std::optional<std::uint32_t> ParseScanCountText(std::string_view text);

}  // namespace adata
