#pragma once
// The pass that builds each part's index of a recording (AdataPartIndex.h): the parts' units
// (PartUnits.h) read and counted on several threads while the calling thread takes their
// counts in order. Memory: a unit a thread and a few units' counts. No Qt.

#include <vector>

#include "adata/AdataPartIndex.h"
#include "adata/AdataRecording.h"
#include "adata/AdataRecordingReads.h"

namespace adata {

// Each part's index, in order. betweenPieces is called on the calling thread before each unit
// is taken; what it throws ends the pass and comes out. So do the first failing part's errors,
// as ReadPartLayouts and ReadPartRun give them.
std::vector<TPartIndex> IndexParts(const TRecording& recording, const TBetweenPieces& betweenPieces);

}  // namespace adata
