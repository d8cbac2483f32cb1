#pragma once
// A recording's columns joined into one set, as diffchunks.adata.read_recording gives them: the
// parts' rows one after the other, and the sample numbers going on from part to part; and the
// rows between two places of an indexed recording, alike. Each column is made at its full size
// before any word is read and filled from the words a piece at a time: nothing but the columns
// grows with the recording.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataRecordingReads.h"
#include "framework/LargeVector.h"

namespace diffchunks_python {

struct TRowColumns {
    fw::TLargeVector<std::uint16_t> Samples;
    fw::TLargeVector<std::uint8_t> RangeCodes;
    fw::TLargeVector<std::uint8_t> Channels;
    // Each sample's place among its channel's samples in the whole recording.
    fw::TLargeVector<std::int64_t> SampleNumbers;
};

struct TRecordingColumns : TRowColumns {
    std::array<std::optional<std::string>, adata::RangeCodeCount> RangeTexts;  // the first part's
    std::uint64_t ScanCount = 0;                                               // the parts' added up
    // Each part's file name and the row its first sample is in, the first part first.
    std::vector<std::pair<std::string, std::uint64_t>> Parts;
    std::optional<std::string> Warning;  // why the recording ends before a later file
};

// The recording fileName is a part of (adata::FindRecording), every part read and joined.
// Failures as adata::ReadRecordingColumns, and what betweenPieces throws.
TRecordingColumns ReadRecording(const std::string& fileName, const adata::TBetweenPieces& betweenPieces);

// The rows first to last (exclusive, at most the row count) of the recording.
TRowColumns ReadRecordingRows(const adata::TIndexedRecording& recording, std::uint64_t first, std::uint64_t last,
                              const adata::TBetweenPieces& betweenPieces);

}  // namespace diffchunks_python
