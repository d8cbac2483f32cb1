#pragma once
// What one unit of a part's words (a run of whole strides of its index) adds to a recording's
// overview, worked out on its own thread in two steps over the unit's words while they are in
// the processor's cache. Count: each stride's samples by channel, the ranges each channel
// used, and whether the stride's words follow one scan order (adata/StrideCounts.h).
// Summarise, once the channels' counts before the unit are known: each channel's min/max over
// the summary blocks the unit touches, aligned to the channel's count, so that the units,
// joined in order, give blocks of SummaryBlock samples across the parts. No Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataPartIndex.h"
#include "viewer/MinMaxPyramid.h"

namespace adataview {

using TChannelTotals = std::array<std::uint64_t, adata::ChannelCount>;

class TUnitSummary {
public:
    // The words of the unit, count of them in the file's byte order, starting on a stride.
    void Count(const char* words, std::size_t count);

    // The same words again; before: each channel's samples in the recording before the unit.
    void Summarise(const char* words, std::size_t count, const TChannelTotals& before);

    const std::vector<adata::TChannelCounts>& StrideCounts() const { return strideCounts_; }
    const adata::TChannelCounts& Counts() const { return counts_; }
    // Bit r set where the channel has a sample on range code r.
    const std::array<std::uint16_t, adata::ChannelCount>& RangesUsed() const { return rangesUsed_; }
    // The channel's blocks from the one that holds its first sample in the unit to the one
    // that holds its last: the first and the last may be shared with the units around it.
    const std::vector<TMinMax>& Blocks(std::uint8_t channel) const { return blocks_[channel]; }

private:
    std::vector<adata::TChannelCounts> strideCounts_;
    std::vector<std::size_t> stridePeriods_;  // of each stride's scan (adata/ScanShape.h), 0 for none
    adata::TChannelCounts counts_{};
    std::array<std::uint16_t, adata::ChannelCount> rangesUsed_{};
    std::array<std::vector<TMinMax>, adata::ChannelCount> blocks_;
};

}  // namespace adataview
