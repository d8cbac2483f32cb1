/*
 * Builds an ADATA chunk's header: NewAdataChunk sets the tag and the entries known beforehand, and
 * SetScanCount must follow it, since "ScanCt" comes last.
 */
#include "adata/AdataHeader.h"

#include <cstddef>
#include <string>

#include "adata/ScanCountText.h"

namespace adata {

std::unique_ptr<diffchunks::TDIFFChunk> NewAdataChunk(const TRangeTexts& rangeTexts)
{
    auto chunk = diffchunks::TDIFFChunk::New();
    chunk->SetTag(AdataTag);
    chunk->SetHeader(VersionName, VersionValue);
    chunk->SetHeader(EncodingFlagsName, EncodingFlagsValue);
    // With code 6 empty, "Range5" is followed by "Range7".
    for (std::size_t code = 0; code < rangeTexts.size(); ++code)
        if (!rangeTexts[code].empty())
            chunk->SetHeader(RangeName(code), rangeTexts[code]);
    return chunk;
}

void SetScanCount(diffchunks::TDIFFChunk& chunk, std::uint32_t scanCount)
{
    chunk.SetHeader(ScanCountName, ScanCountText(scanCount));
}

}  // namespace adata
