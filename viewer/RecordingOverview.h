#pragma once
// What the viewer keeps of a recording in place of its samples, so that a recording of any
// length opens in memory bounded by the view: each part's index (where each channel's samples
// lie) and each channel's min/max summary, one entry per SummaryBlock of its samples. Built in
// one streaming pass over the parts, and kept on disk between openings (OverviewCache.h).
// Plain values, compared whole by the cache's tests. No Qt.

#include <bitset>
#include <cstdint>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataPartIndex.h"
#include "viewer/MinMaxPyramid.h"

namespace adataview {

// Samples of one channel behind one summary entry: a 32 GiB recording's summary of every
// channel is then 32 MiB, and views wider than a block per pixel draw from it alone.
inline constexpr std::uint64_t SummaryBlock = 1024;

struct TChannelSummary {
    std::uint8_t Channel = 0;
    std::uint64_t Count = 0;  // its samples in the recording
    std::bitset<adata::RangeCodeCount> RangesUsed;
    // Blocks[k]: the extremes of its samples k * SummaryBlock to (k + 1) * SummaryBlock, the
    // last entry over what is left.
    std::vector<TMinMax> Blocks;

    bool operator==(const TChannelSummary&) const = default;
};

struct TRecordingOverview {
    std::vector<adata::TPartIndex> Parts;   // the recording's parts in order
    std::vector<TChannelSummary> Channels;  // the channels present in any part, in increasing order

    bool operator==(const TRecordingOverview&) const = default;
};

}  // namespace adataview
