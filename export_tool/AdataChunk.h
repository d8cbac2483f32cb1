#pragma once
// The ADATA chunk of a whole raw log: its samples re-packed into one layout together with the
// header entries that describe them.

#include <memory>
#include <string>

#include "container/DIFFChunk.h"
#include "export_tool/RawWordDecoder.h"
#include "export_tool/SourceDevice.h"

namespace rawlog {

// Takes over rawBytes: its words are re-packed in place and its storage becomes the chunk's
// Data. The header entries are "Ver", "EncodingFlags", the device's range texts and, last,
// "ScanCt". When counts is given it receives the emitted and scan counts.
std::unique_ptr<diffchunks::TDIFFChunk> BuildAdataChunk(std::string&& rawBytes, TSourceDevice device,
                                                        TDecodeCounts* counts = nullptr);

}  // namespace rawlog
