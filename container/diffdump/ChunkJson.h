#pragma once
// The JSON form of a chunk tree that diffdump --json prints.

#include <cstdint>
#include <string>

#include "container/DIFFChunk.h"
#include "container/diffdump/DataShown.h"

namespace diffdump {

// {"tag": S, "headers": [[NAME, VALUE], ...], "chunks": [OBJ, ...], "data": HEX} on one line.
// Each byte b of the tag, names and values stands as the code point U+00bb (ISO 8859-1 read as
// Unicode), so every byte string comes back exactly; the data is lower-case hex. With
// TDataShown::SizeOnly, "data_size": N (bytes) stands in the place of "data".
std::string ChunkJson(const diffchunks::TDIFFChunk& chunk, TDataShown data = TDataShown::Bytes);

// ChunkJson's with the data sizes alone (TDataShown::SizeOnly) of a chunk loaded up to its
// data (LoadHeadPassingData), whose data is dataSize bytes.
std::string ChunkHeadJson(const diffchunks::TDIFFChunk& head, std::uint64_t dataSize);

}  // namespace diffdump
