#pragma once
// The ADATA chunk: the one chunk of an ".adata" file, holding a raw log's samples re-packed
// into one layout together with the header entries that describe them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "container/DIFFChunk.h"
#include "export_tool/RawWordDecoder.h"
#include "export_tool/SourceDevice.h"

namespace rawlog {

inline constexpr std::string_view AdataTag = "ADATA";

// The ADATA chunk of a device with its header entries before "ScanCt", and no data.
std::unique_ptr<diffchunks::TDIFFChunk> NewAdataChunk(TSourceDevice device);

// Appends the last header entry, "ScanCt": "$" and the count in upper-case hexadecimal.
void SetScanCount(diffchunks::TDIFFChunk& chunk, std::uint32_t scanCount);

// Takes over rawBytes: its words are re-packed in place and its storage becomes the chunk's
// Data. The header entries are "Ver", "EncodingFlags", the device's range texts and, last,
// "ScanCt". When counts is given it receives the emitted and scan counts.
std::unique_ptr<diffchunks::TDIFFChunk> BuildAdataChunk(std::string&& rawBytes, TSourceDevice device,
                                                        TDecodeCounts* counts = nullptr);

}  // namespace rawlog
