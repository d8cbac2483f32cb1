#pragma once
// A recording's rows as diffchunks.adata.read_recording gives them: the parts' rows one after
// the other, and the sample numbers going on from part to part; whole, or between two places of
// an indexed recording. The rows are written a piece of a file at a time straight into columns
// the caller made at their full size (numpy's arrays): nothing else grows with the recording.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adata/AdataPartIndex.h"
#include "adata/AdataRecording.h"
#include "adata/AdataRecordingReads.h"

namespace diffchunks_python {

// Where rows go: one element of each column a row.
struct TRowPlaces {
    std::uint16_t* Samples = nullptr;  // the 16 bits as stored
    std::uint8_t* RangeCodes = nullptr;
    std::uint8_t* Channels = nullptr;
    // Each sample's place among its channel's samples in the whole recording.
    std::int64_t* SampleNumbers = nullptr;
};

// A recording found, with each part's layout.
struct TRecordingLayout {
    adata::TRecording Recording;
    std::vector<adata::TPartLayout> Parts;

    std::uint64_t RowCount() const;
};

// The recording fileName is a part of (adata::FindRecording) and its parts' heads. Failures as
// adata::ReadRecordingColumns.
TRecordingLayout FindRecordingLayout(const std::string& fileName);

// Every row of the recording into places, which have room for them. Failures as
// adata::ReadRecordingColumns, and what betweenPieces throws.
void ReadRecordingRows(const TRecordingLayout& recording, const TRowPlaces& places,
                       const adata::TBetweenPieces& betweenPieces);

// The rows first to last (exclusive, first < last <= the row count) into places.
void ReadRecordingRows(const adata::TIndexedRecording& recording, std::uint64_t first, std::uint64_t last,
                       const TRowPlaces& places, const adata::TBetweenPieces& betweenPieces);

}  // namespace diffchunks_python
