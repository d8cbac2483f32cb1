/*
 * Turns a whole raw log held in memory into one chunk, decoding its words first because the scan
 * count comes out of that pass.
 */
#include "export_tool/AdataChunk.h"

#include "adata/AdataHeader.h"

namespace rawlog {

std::unique_ptr<diffchunks::TDIFFChunk> BuildAdataChunk(std::string&& rawBytes, TSourceDevice device,
                                                        TDecodeCounts* counts)
{
    std::string buffer = std::move(rawBytes);
    auto chunk = adata::NewAdataChunk(SourceDeviceModel(device).RangeTexts);
    // Has to come before the buffer is moved into Data, since it works on the buffer in place.
    const TDecodeCounts decoded = DecodeRawWords(buffer, device);
    adata::SetScanCount(*chunk, decoded.ScanCount);
    chunk->Data = std::move(buffer);
    if (counts != nullptr)
        *counts = decoded;
    return chunk;
}

}  // namespace rawlog
