#pragma once
// The samples of a recording by sample number rather than in file order, a block at a time:
// the n-th sample of each chosen channel together, wherever in the parts each lies, as a
// table of one row per sample number and one column per channel. A block's samples are found
// through the parts' indexes and read in one pass over the stretches of words that hold them,
// so that memory is the block's, whatever the recording's length. No Qt.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "adata/AdataRecordingReads.h"
#include "viewer/ChannelList.h"

namespace adataview {

struct TSampleBlock {
    std::uint64_t FirstRow = 0;  // the sample number of its first row
    std::size_t Rows = 0;
    // A column for each channel asked for that the recording holds, in increasing order: its
    // samples FirstRow to FirstRow + Counts[k] - 1, fewer than Rows once it has no more.
    std::vector<std::uint8_t> Channels;
    std::vector<std::size_t> Counts;
    std::vector<std::vector<std::int16_t>> Codes;
    std::vector<std::vector<std::uint8_t>> RangeCodes;
};

// Hands the rows 0 to the longest chosen channel's length to onBlock, blockRows at a time.
void ReadSampleBlocks(const adata::TIndexedRecording& recording, const TChannelSet& channels, std::size_t blockRows,
                      const std::function<void(const TSampleBlock&)>& onBlock);

}  // namespace adataview
