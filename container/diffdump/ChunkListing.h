#pragma once
// The readable listing of a chunk tree that diffdump prints by default.

#include <cstdint>
#include <string>

#include "container/DIFFChunk.h"
#include "container/diffdump/DataShown.h"

namespace diffdump {

// One line for the tag, one per header entry ("Name = Value"), the children indented below,
// then the data's size with a hex preview of its first bytes (the size alone with
// TDataShown::SizeOnly). Bytes outside printable ASCII, and the backslash, are shown as \xNN,
// so every line is plain text.
std::string ChunkListing(const diffchunks::TDIFFChunk& chunk, TDataShown data = TDataShown::Bytes);

// ChunkListing's with the data sizes alone (TDataShown::SizeOnly) of a chunk loaded up to its
// data (LoadHeadPassingData), whose data is dataSize bytes.
std::string ChunkHeadListing(const diffchunks::TDIFFChunk& head, std::uint64_t dataSize);

}  // namespace diffdump
