// TDIFFChunk: the reader. Every claimed length is checked by subtraction against the bytes
// actually left before anything is taken, so no sum can overflow and no byte outside the
// input is ever read.
#include <algorithm>
#include <cstring>
#include <string>

#include "container/DIFFChunk.h"
#include "container/DIFFFormat.h"
#include "container/DIFFLoadErrors.h"
#include "container/DIFFPacking.h"
#include "framework/LittleEndian.h"
#include "framework/Platform.h"
#include "framework/Streams.h"

namespace diffchunks {

namespace {

// The unread rest of a payload or block. The caller checks that the bytes are there.
class TByteCursor {
public:
    explicit TByteCursor(std::string_view bytes) : rest_(bytes) {}

    std::uint32_t Left() const { return static_cast<std::uint32_t>(rest_.size()); }
    std::uint32_t Word()
    {
        const std::uint32_t value = fw::GetLE32(rest_.data());
        rest_.remove_prefix(WordSize);
        return value;
    }
    std::string_view Take(std::uint32_t count)
    {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }

private:
    std::string_view rest_;
};

// What a claimed count may reserve: never more items than the bytes can hold, so a count of
// FFFFFFFF in a small block allocates nothing big.
std::size_t CappedCount(std::uint32_t claimed, std::uint32_t bytes, std::size_t minItemSize)
{
    return std::min<std::size_t>(claimed, bytes / minItemSize);
}

// Checks the head of the chunk at the stream's position (the bytes available, the payload
// length against them) and gives the chunk's full size. The stream is left after the head.
std::size_t ClaimedChunkSize(fw::TStream& stream, std::int64_t start)
{
    const std::int64_t size = stream.Size();
    if (start < 0 || start > size)
        throw StreamPositionError(start, size);
    const auto available = static_cast<std::uint64_t>(size - start);
    if (available < ChunkHeadSize)
        throw ShortChunkError(available);
    char head[ChunkHeadSize];
    stream.ReadBuffer(head, ChunkHeadSize);
    const std::uint32_t payloadLength = fw::GetLE32(head + WordSize);
    if (payloadLength > available - ChunkHeadSize)
        throw PayloadLengthError(payloadLength, available - ChunkHeadSize,
                                 UnpackChunkWord(fw::GetLE32(head)).Tag);
    return ChunkHeadSize + payloadLength;
}

void LoadNested(TDIFFChunk& chunk, fw::TBytesViewStream& stream, std::uint32_t level);

// The parser behind LoadFromString, at the given nesting level (the top-level chunk is level
// 1). It fills the chunk only when the whole input has passed.
void Parse(TDIFFChunk& chunk, std::string_view bytes, std::uint32_t level)
{
    if (bytes.size() < ChunkHeadSize)
        throw ShortChunkError(bytes.size());
    TChunkWordFields word = UnpackChunkWord(fw::GetLE32(bytes.data()));
    const std::uint32_t payloadLength = fw::GetLE32(bytes.data() + WordSize);
    if (payloadLength > bytes.size() - ChunkHeadSize)
        throw PayloadLengthError(payloadLength, bytes.size() - ChunkHeadSize, word.Tag);
    TByteCursor payload(bytes.substr(ChunkHeadSize, payloadLength));

    THeaderEntries headers;
    if (word.HasHeader) {
        if (payload.Left() < BlockHeadSize)
            throw MissingHeaderError(payload.Left(), word.Tag);
        const std::uint32_t blockLength = payload.Word();
        if (blockLength > payload.Left())
            throw HeaderLengthError(blockLength, payload.Left(), word.Tag);
        TByteCursor body(payload.Take(blockLength));
        if (body.Left() < WordSize)
            throw HeaderCountError(body.Left(), word.Tag);
        const std::uint32_t count = body.Word();
        headers.reserve(CappedCount(count, body.Left(), MinEntrySize));
        // An entry joins the list only once it has passed, so a count beyond the block never
        // makes the list grow past its capped reservation.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (body.Left() < WordSize)
                throw HeaderNameWordError(body.Left(), word.Tag);
            const std::uint32_t nameLength = body.Word();
            if (nameLength > body.Left())
                throw HeaderNameLengthError(nameLength, body.Left(), word.Tag);
            const std::string_view name = body.Take(nameLength);
            if (body.Left() < WordSize)
                throw HeaderValueWordError(body.Left(), word.Tag);
            const std::uint32_t valueLength = body.Word();
            if (valueLength > body.Left())
                throw HeaderValueLengthError(valueLength, body.Left(), word.Tag);
            headers.push_back(THeaderEntry{std::string(name), std::string(body.Take(valueLength))});
        }
    }

    TDIFFChunks children;
    if (word.HasChunkList) {
        if (payload.Left() < BlockHeadSize)
            throw MissingChunkListError(payload.Left(), word.Tag);
        const std::uint32_t blockLength = payload.Word();
        if (blockLength > payload.Left())
            throw ChunkListLengthError(blockLength, payload.Left(), word.Tag);
        TByteCursor body(payload.Take(blockLength));
        if (body.Left() < WordSize)
            throw ChunkListCountError(body.Left(), word.Tag);
        const std::uint32_t count = body.Word();
        if (count != 0 && level >= MaxNestingDepth)
            throw NestingDepthError(word.Tag);
        children.reserve(CappedCount(count, body.Left(), MinChunkSize));
        // The children read the parent's bytes in place: copying each level's block for the
        // level below would make deep nesting cost time and memory quadratic in its size.
        fw::TBytesViewStream stream(body.Take(body.Left()));
        for (std::uint32_t i = 0; i < count; ++i) {
            auto child = TDIFFChunk::New();
            LoadNested(*child, stream, level + 1);
            children.push_back(std::move(child));
        }
    }

    const std::string_view data = payload.Take(payload.Left());
    std::string newData;
    fw::ResizeLargeBuffer(newData, data.size());
    if (!data.empty())
        std::memcpy(newData.data(), data.data(), data.size());
    // Nothing below can fail, so the chunk takes all four fields or keeps all four.
    chunk.Tag = std::move(word.Tag);
    chunk.Headers = std::move(headers);
    chunk.Chunks = std::move(children);
    chunk.Data = std::move(newData);
}

// A child's stream load: the chunk at the stream's position, parsed in place over the
// parent's bytes; the stream then stands after it.
void LoadNested(TDIFFChunk& chunk, fw::TBytesViewStream& stream, std::uint32_t level)
{
    const std::int64_t start = stream.Position();
    const std::size_t size = ClaimedChunkSize(stream, start);
    Parse(chunk, stream.Bytes().substr(static_cast<std::size_t>(start), size), level);
    stream.SetPosition(start + static_cast<std::int64_t>(size));
}

}  // namespace

void TDIFFChunk::LoadFromString(std::string_view bytes)
{
    Parse(*this, bytes, 1);
}

void TDIFFChunk::LoadFromStream(fw::TStream& stream)
{
    const std::int64_t start = stream.Position();
    try {
        const std::size_t size = ClaimedChunkSize(stream, start);
        std::string bytes;
        fw::ResizeLargeBuffer(bytes, size);
        stream.SetPosition(start);
        stream.ReadBuffer(bytes.data(), size);
        LoadFromString(bytes);
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
}

void TDIFFChunk::LoadFromFile(const std::string& fileName)
{
    fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
    LoadFromStream(file);
}

}  // namespace diffchunks
