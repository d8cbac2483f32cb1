// TDIFFChunk: the writer.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"
#include "container/DIFFFormat.h"
#include "container/DIFFPacking.h"
#include "framework/LittleEndian.h"
#include "framework/Platform.h"

namespace diffchunks {

namespace {

// Fills a buffer sized beforehand, front to back.
class TByteWriter {
public:
    explicit TByteWriter(char* start) : next_(start) {}

    void Word(std::uint32_t value)
    {
        fw::PutLE32(next_, value);
        next_ += fw::WordSize;
    }
    void Bytes(std::string_view bytes)
    {
        if (!bytes.empty())
            std::memcpy(next_, bytes.data(), bytes.size());
        next_ += bytes.size();
    }
    // The length as a Word, then the bytes: the layout of PackString.
    void String(std::string_view bytes)
    {
        Word(static_cast<std::uint32_t>(bytes.size()));
        Bytes(bytes);
    }

private:
    char* next_;
};

// Whether the tree under root has more levels than limit, root counting as level 1. Walked
// with a work list rather than by recursion, so that a tree of any depth is measured before
// the recursive write could overflow the stack on it. Each child's writer walks its own
// subtree again; that costs less than the copy of the child's bytes into its parent's, which
// every level makes anyway, and a leaf costs nothing.
bool NestedDeeperThan(const TDIFFChunk& root, std::uint32_t limit)
{
    if (root.Chunks.empty())
        return false;
    std::vector<std::pair<const TDIFFChunk*, std::uint32_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [chunk, level] = pending.back();
        pending.pop_back();
        if (chunk->Chunks.empty())
            continue;
        if (level == limit)
            return true;
        for (const auto& child : chunk->Chunks)
            pending.emplace_back(child.get(), level + 1);
    }
    return false;
}

std::uint64_t HeaderBlockSize(const THeaderEntries& headers)
{
    if (headers.empty())
        return 0;
    std::uint64_t size = BlockHeadSize;
    for (const THeaderEntry& entry : headers)
        size += fw::WordSize + entry.Name.size() + fw::WordSize + entry.Value.size();
    return size;
}

std::uint64_t ChunkListBlockSize(const std::vector<std::string>& children)
{
    if (children.empty())
        return 0;
    std::uint64_t size = BlockHeadSize;
    for (const std::string& child : children)
        size += child.size();
    return size;
}

EDIFFError SaveNestingDepthError(std::string_view tag)
{
    return EDIFFError("Chunks are nested deeper than " + std::to_string(MaxNestingDepth) + " levels. (During save of "
                      + std::string(tag) + " chunk.)");
}

// The bytes of chunk, with its children's bytes given, as if its data were dataSize bytes;
// data, which is either all of them or none, is copied in at the end.
std::string ChunkBytes(const TDIFFChunk& chunk, const std::vector<std::string>& children, std::string_view data,
                       std::uint64_t dataSize)
{
    const std::uint32_t word = PackChunkWord(chunk.Tag, !children.empty(), !chunk.Headers.empty());
    const std::uint64_t headerSize = HeaderBlockSize(chunk.Headers);
    const std::uint64_t chunkListSize = ChunkListBlockSize(children);
    const std::uint64_t payloadLength = headerSize + chunkListSize + dataSize;
    // Every length inside the payload is smaller than the payload's own, so this one test
    // keeps them all in their 32-bit words.
    if (payloadLength > MaxPayloadLength)
        throw EDIFFError("Payload of " + std::to_string(payloadLength)
                         + " bytes is more than a DIFF chunk can hold. (During save of " + chunk.Tag + " chunk.)");

    // One allocation of the exact size, backed by huge pages when large (faulting in a 32 MiB
    // result page by page costs more than copying into it); the data is copied once, into it.
    std::string out;
    fw::ResizeLargeBuffer(out, ChunkHeadSize + payloadLength - dataSize + data.size());
    TByteWriter writer(out.data());
    writer.Word(word);
    writer.Word(static_cast<std::uint32_t>(payloadLength));
    if (headerSize != 0) {
        writer.Word(static_cast<std::uint32_t>(headerSize - fw::WordSize));
        writer.Word(static_cast<std::uint32_t>(chunk.Headers.size()));
        for (const THeaderEntry& entry : chunk.Headers) {
            writer.String(entry.Name);
            writer.String(entry.Value);
        }
    }
    if (chunkListSize != 0) {
        writer.Word(static_cast<std::uint32_t>(chunkListSize - fw::WordSize));
        writer.Word(static_cast<std::uint32_t>(children.size()));
        for (const std::string& child : children)
            writer.Bytes(child);
    }
    writer.Bytes(data);
    return out;
}

// The bytes of chunk's children, after the nesting check. The reader refuses deeper nesting,
// and whatever is saved must load back. Children are saved first, each through its own
// (possibly overridden) writer, so a bad tag below is reported before this chunk's own. With
// SaveToString, this frame is what each level of nesting keeps on the stack, so all else is
// left to ChunkBytes and the errors.
std::vector<std::string> SavedChildren(const TDIFFChunk& chunk)
{
    if (NestedDeeperThan(chunk, MaxNestingDepth))
        throw SaveNestingDepthError(chunk.Tag);
    std::vector<std::string> children;
    children.reserve(chunk.Chunks.size());
    for (const auto& child : chunk.Chunks)
        children.push_back(child->SaveToString());
    return children;
}

}  // namespace

std::string TDIFFChunk::SaveToString() const
{
    return ChunkBytes(*this, SavedChildren(*this), Data, Data.size());
}

std::string TDIFFChunk::SaveHeadToString(std::uint64_t dataSize) const
{
    return ChunkBytes(*this, SavedChildren(*this), {}, dataSize);
}

void TDIFFChunk::SaveToStream(fw::TStream& stream) const
{
    const std::string bytes = SaveToString();
    stream.WriteBuffer(bytes.data(), bytes.size());
}

}  // namespace diffchunks
