#pragma once
// An ADATA part's chunk loaded whole for its columns. No Qt.

#include <memory>

#include "container/DIFFChunk.h"
#include "framework/Streams.h"

namespace adata {

// The chunk at the stream's position, with the checks and the refusals of the chunk reader's
// stream load, and its data read once, straight into the chunk: the stream load reads the
// whole chunk into a buffer of its own and copies the data out of it, which doubles the fresh
// memory, and the page clearing, that a large part costs. The stream is left after the chunk.
std::unique_ptr<diffchunks::TDIFFChunk> LoadChunkReadingDataOnce(fw::TStream& stream);

}  // namespace adata
