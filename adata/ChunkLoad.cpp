#include "adata/ChunkLoad.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/LargeVector.h"
#include "framework/Platform.h"

namespace adata {

namespace {

// The reads land in a piece that stays in the cache, aligned (LargeVector.h), and are copied
// on into the chunk's data, which a string holds at no alignment that the kernel's copy likes.
constexpr std::size_t PieceSize = 256 * 1024;

void ReadThroughPiece(fw::TStream& stream, std::string& data)
{
    fw::TLargeVector<char> piece(std::min(data.size(), PieceSize));
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t count = std::min(data.size() - at, piece.size());
        stream.ReadBuffer(piece.data(), count);
        std::memcpy(data.data() + at, piece.data(), count);
        at += count;
    }
}

}  // namespace

std::unique_ptr<diffchunks::TDIFFChunk> LoadChunkReadingDataOnce(fw::TStream& stream)
{
    const std::int64_t start = stream.Position();
    auto chunk = diffchunks::TDIFFChunk::New();
    const diffchunks::TDIFFChunk::TDataPlace place = chunk->LoadHeadFromStream(stream);
    std::string data;
    fw::ResizeLargeBuffer(data, static_cast<std::size_t>(place.Size));
    stream.SetPosition(start + static_cast<std::int64_t>(place.Position));
    ReadThroughPiece(stream, data);
    chunk->Data = std::move(data);
    return chunk;
}

}  // namespace adata
