#pragma once
// Each channel's samples in one stride of a part's index (MarkStride words, or the fewer a part
// ends with) and the range codes it used: from the period where the stride's words follow one
// scan order (ScanShape.h), with no look at each word, and from one histogram of channel and
// range otherwise. No Qt.

#include <array>
#include <cstddef>
#include <cstdint>

#include "adata/AdataFormat.h"
#include "adata/AdataPartIndex.h"

namespace adata {

struct TStrideCounts {
    TChannelCounts Counts{};
    std::array<std::uint16_t, ChannelCount> RangesUsed{};  // bit r set where the channel has a sample on range code r
    std::size_t Period = 0;                                // of the stride's scan, 0 for none
};

// count words in the file's byte order.
TStrideCounts CountStride(const char* words, std::size_t count);

}  // namespace adata
