#pragma once
// The header of the ADATA chunk as the conversion writes it, from a device's range texts.

#include <cstdint>
#include <memory>

#include "adata/AdataFormat.h"
#include "container/DIFFChunk.h"

namespace adata {

// The ADATA chunk with its header entries before "ScanCt", in their order, and no data.
std::unique_ptr<diffchunks::TDIFFChunk> NewAdataChunk(const TRangeTexts& rangeTexts);

// Appends the last header entry, "ScanCt".
void SetScanCount(diffchunks::TDIFFChunk& chunk, std::uint32_t scanCount);

}  // namespace adata
