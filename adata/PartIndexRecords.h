#pragma once
// A part's index (AdataPartIndex.h) as bytes, for the readers' cache, and read back with every
// fact an index holds checked: bytes that pass are an index the reads can trust to stay
// within the part, whatever the cache file went through. No Qt.

#include <cstdint>
#include <vector>

#include "adata/AdataPartIndex.h"
#include "adata/AdataRecording.h"
#include "framework/ByteRecords.h"

namespace adata {

void WritePartIndex(fw::TByteWriter& writer, const TPartIndex& index);

// The index WritePartIndex wrote, for a part of partSize bytes; ERecordError when the bytes
// are cut short or do not make an index of such a part: its words past its size, channels
// out of order, marks that do not add up to the words before them, counts that do not add up
// to its words.
TPartIndex ReadPartIndex(fw::TByteReader& reader, std::uint64_t partSize);

// A recording's parts' indexes in order, as the readers' cache keeps them.
void WritePartIndexes(fw::TByteWriter& writer, const std::vector<TPartIndex>& parts);
// Those of the recording's parts as found (its PartVersions); failures as ReadPartIndex.
std::vector<TPartIndex> ReadPartIndexes(fw::TByteReader& reader, const TRecording& recording);

}  // namespace adata
