#pragma once
// The channels an export takes, as the user lists them: "0,2-5" is channels 0, 2, 3, 4 and 5.
// No Qt.

#include <bitset>
#include <optional>
#include <string_view>

#include "adata/AdataFormat.h"

namespace adataview {

using TChannelSet = std::bitset<adata::ChannelCount>;

// Numbers and ranges FIRST-LAST (FIRST at most LAST), 0 to 255 in decimal, separated by commas;
// nothing for any other text, an empty one too.
std::optional<TChannelSet> ParseChannelList(std::string_view text);

}  // namespace adataview
