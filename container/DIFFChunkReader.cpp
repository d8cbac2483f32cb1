// TDIFFChunk: the reader. Every claimed length is checked by subtraction against the bytes
// actually left before anything is taken, so no sum can overflow and no byte outside the
// input is ever read.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "container/DIFFChunk.h"
#include "container/DIFFFormat.h"
#include "container/DIFFLoadErrors.h"
#include "container/DIFFPacking.h"
#include "framework/LargeVector.h"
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
        rest_.remove_prefix(fw::WordSize);
        return value;
    }
    std::string_view Rest() const { return rest_; }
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
    const std::uint32_t payloadLength = fw::GetLE32(head + fw::WordSize);
    if (payloadLength > available - ChunkHeadSize)
        throw PayloadLengthError(payloadLength, available - ChunkHeadSize, UnpackChunkWord(fw::GetLE32(head)).Tag);
    return ChunkHeadSize + payloadLength;
}

// The chunk at the front of bytes, its head checked as a stream load over them would check
// it: the bytes available are those from its start to the end of bytes. The parse of a whole
// string and the load of a child from its parent's chunk list are alike in this.
std::string_view ChunkAtFront(std::string_view bytes)
{
    fw::TBytesViewStream stream(bytes);
    return bytes.substr(0, ClaimedChunkSize(stream, 0));
}

// How each kind of block is refused when its length and count words do not fit.
struct TBlockErrors {
    EDIFFBufferError (*Missing)(std::uint32_t available, std::string_view tag);
    EDIFFBufferError (*Length)(std::uint32_t claimed, std::uint32_t available, std::string_view tag);
    EDIFFBufferError (*Count)(std::uint32_t available, std::string_view tag);
};
constexpr TBlockErrors HeaderBlockErrors{MissingHeaderError, HeaderLengthError, HeaderCountError};
constexpr TBlockErrors ChunkListBlockErrors{MissingChunkListError, ChunkListLengthError, ChunkListCountError};

struct TBlock {
    std::uint32_t Count;
    TByteCursor Body;  // what follows the count
};

// The block at the front of the payload, its length and count words checked; the payload is
// left after the block.
TBlock TakeBlock(TByteCursor& payload, const TBlockErrors& errors, std::string_view tag)
{
    if (payload.Left() < BlockHeadSize)
        throw errors.Missing(payload.Left(), tag);
    const std::uint32_t blockLength = payload.Word();
    if (blockLength > payload.Left())
        throw errors.Length(blockLength, payload.Left(), tag);
    TByteCursor body(payload.Take(blockLength));
    if (body.Left() < fw::WordSize)
        throw errors.Count(body.Left(), tag);
    const std::uint32_t count = body.Word();
    return {count, body};
}

THeaderEntries ReadHeaderBlock(TByteCursor& payload, std::string_view tag)
{
    auto [count, body] = TakeBlock(payload, HeaderBlockErrors, tag);
    THeaderEntries headers;
    headers.reserve(CappedCount(count, body.Left(), MinEntrySize));
    // An entry joins the list only once it has passed, so a count beyond the block never
    // makes the list grow past its capped reservation.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (body.Left() < fw::WordSize)
            throw HeaderNameWordError(body.Left(), tag);
        const std::uint32_t nameLength = body.Word();
        if (nameLength > body.Left())
            throw HeaderNameLengthError(nameLength, body.Left(), tag);
        const std::string_view name = body.Take(nameLength);
        if (body.Left() < fw::WordSize)
            throw HeaderValueWordError(body.Left(), tag);
        const std::uint32_t valueLength = body.Word();
        if (valueLength > body.Left())
            throw HeaderValueLengthError(valueLength, body.Left(), tag);
        headers.push_back(THeaderEntry{std::string(name), std::string(body.Take(valueLength))});
    }
    return headers;
}

// A chunk on the path from the top-level chunk down to the one being read: all of it is read
// and checked but the children it still waits for. Its views point into the input, as a
// copy of each level's block for the level below would make deep nesting cost time and
// memory quadratic in its size.
struct TOpenChunk {
    TChunkWordFields Word;
    THeaderEntries Headers;
    TDIFFChunks Children;                       // read so far
    TByteCursor ChunkList{std::string_view()};  // the unread rest of the chunk-list body
    std::uint32_t ChildrenLeft = 0;
    std::string_view Data;
};

// Reads a chunk of exactly 8 + P bytes, at the given nesting level (the top-level chunk is
// level 1), up to its first child.
TOpenChunk OpenChunk(std::string_view bytes, std::uint32_t level)
{
    TOpenChunk chunk;
    chunk.Word = UnpackChunkWord(fw::GetLE32(bytes.data()));
    const std::string_view tag = chunk.Word.Tag;
    TByteCursor payload(bytes.substr(ChunkHeadSize));
    if (chunk.Word.HasHeader)
        chunk.Headers = ReadHeaderBlock(payload, tag);
    if (chunk.Word.HasChunkList) {
        const TBlock block = TakeBlock(payload, ChunkListBlockErrors, tag);
        if (block.Count != 0 && level >= MaxNestingDepth)
            throw NestingDepthError(tag);
        chunk.Children.reserve(CappedCount(block.Count, block.Body.Left(), MinChunkSize));
        chunk.ChildrenLeft = block.Count;
        chunk.ChunkList = block.Body;
    }
    chunk.Data = payload.Take(payload.Left());
    return chunk;
}

// Nothing after the copy of the data can fail, so the chunk takes all four fields or keeps
// all four.
void Commit(TDIFFChunk& target, TOpenChunk&& chunk)
{
    std::string data;
    fw::ResizeLargeBuffer(data, chunk.Data.size());
    if (!chunk.Data.empty())
        std::memcpy(data.data(), chunk.Data.data(), chunk.Data.size());
    target.Tag = std::move(chunk.Word.Tag);
    target.Headers = std::move(chunk.Headers);
    target.Chunks = std::move(chunk.Children);
    target.Data = std::move(data);
}

// The parser behind LoadFromString. It keeps the chunks open on the way down in a list of its
// own rather than recursing, so that nesting costs heap, not stack: the deepest nesting
// allowed then loads on any thread's stack, in sanitizer builds too. A child is made, with
// TDIFFChunk's own New, only once it has passed; the chunk being loaded is filled only once
// the whole input has.
void Parse(TDIFFChunk& target, std::string_view bytes)
{
    std::vector<TOpenChunk> path;
    path.push_back(OpenChunk(ChunkAtFront(bytes), 1));
    for (;;) {
        TOpenChunk& chunk = path.back();
        if (chunk.ChildrenLeft != 0) {
            --chunk.ChildrenLeft;
            const std::string_view child = ChunkAtFront(chunk.ChunkList.Rest());
            chunk.ChunkList.Take(static_cast<std::uint32_t>(child.size()));
            path.push_back(OpenChunk(child, static_cast<std::uint32_t>(path.size()) + 1));
        } else if (path.size() == 1) {
            Commit(target, std::move(chunk));
            return;
        } else {
            auto child = TDIFFChunk::New();
            Commit(*child, std::move(chunk));
            path.pop_back();
            path.back().Children.push_back(std::move(child));
        }
    }
}

// Appends the blocks of the chunk whose head starts bytes, as append(bytes, count) reads them
// from its source, and cuts the payload length to them, so that the bytes parse as the whole
// chunk would but for its data; left, the payload's bytes not yet taken, ends as the data's
// size. False when a block does not fit the payload or holds no count (only the whole chunk's
// parse words those refusals as it does), or when append finds the source ended; the payload
// length is then as it was.
template <class Append>
bool AppendChunkHeadBlocks(std::string& bytes, std::uint64_t& left, const Append& append)
{
    const TChunkWordFields word = UnpackChunkWord(fw::GetLE32(bytes.data()));
    const auto takeBlock = [&] {
        if (left < BlockHeadSize)
            return false;
        const std::size_t at = bytes.size();
        if (!append(bytes, fw::WordSize))
            return false;
        const std::uint32_t length = fw::GetLE32(bytes.data() + at);
        if (length < fw::WordSize || length > left - fw::WordSize)  // no room for its count, or too long
            return false;
        if (!append(bytes, length))
            return false;
        left -= fw::WordSize + length;
        return true;
    };
    if ((word.HasHeader && !takeBlock()) || (word.HasChunkList && !takeBlock()))
        return false;
    fw::PutLE32(bytes.data() + fw::WordSize, static_cast<std::uint32_t>(bytes.size() - ChunkHeadSize));
    return true;
}

// The bytes of the chunk at the stream's position up to where its data begin, its payload
// length cut to them; nothing when its blocks do not fit (AppendChunkHeadBlocks).
std::optional<std::string> ReadChunkHead(fw::TStream& stream, std::int64_t start)
{
    std::uint64_t left = ClaimedChunkSize(stream, start) - ChunkHeadSize;
    std::string bytes(ChunkHeadSize, '\0');
    stream.SetPosition(start);
    stream.ReadBuffer(bytes.data(), ChunkHeadSize);
    // The claimed size has been checked against the stream's, so every byte is there.
    const auto append = [&stream](std::string& to, std::size_t count) {
        const std::size_t at = to.size();
        to.resize(at + count);
        stream.ReadBuffer(to.data() + at, count);
        return true;
    };
    if (!AppendChunkHeadBlocks(bytes, left, append))
        return std::nullopt;
    return bytes;
}

// What a stream that only goes forward is read in: the buffer that its data pass through.
constexpr std::size_t PassingPieceSize = 256 * 1024;

// Appends up to count bytes of the stream to bytes, in pieces, so that a count the stream
// does not hold costs no more memory than the bytes it does; false when it ends first.
bool AppendFromStream(fw::TStream& stream, std::string& bytes, std::uint64_t count)
{
    while (count != 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(count, PassingPieceSize));
        const std::size_t at = bytes.size();
        bytes.resize(at + piece);
        const std::size_t read = stream.Read(bytes.data() + at, piece);
        bytes.resize(at + read);
        if (read < piece)
            return false;
        count -= piece;
    }
    return true;
}

// Reads up to count bytes of the stream and forgets them; gives how many there were.
std::uint64_t PassStream(fw::TStream& stream, std::uint64_t count)
{
    fw::TLargeVector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(count, PassingPieceSize)));
    std::uint64_t passed = 0;
    while (passed < count) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(count - passed, piece.size()));
        const std::size_t read = stream.Read(piece.data(), want);
        passed += read;
        if (read < want)
            break;
    }
    return passed;
}

}  // namespace

void TDIFFChunk::LoadFromString(std::string_view bytes)
{
    Parse(*this, bytes);
}

void TDIFFChunk::LoadFromStream(fw::TStream& stream)
{
    const std::int64_t start = stream.Position();
    try {
        const std::size_t size = ClaimedChunkSize(stream, start);
        fw::TLargeVector<char> bytes(size);
        stream.SetPosition(start);
        stream.ReadBuffer(bytes.data(), size);
        LoadFromString(std::string_view(bytes.data(), size));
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

TDIFFChunk::TDataPlace TDIFFChunk::LoadHeadFromStream(fw::TStream& stream)
{
    const std::int64_t start = stream.Position();
    std::optional<std::string> head;
    std::size_t chunkSize = 0;
    try {
        head = ReadChunkHead(stream, start);
        stream.SetPosition(start);
        chunkSize = ClaimedChunkSize(stream, start);
    } catch (...) {
        stream.SetPosition(start);
        throw;
    }
    stream.SetPosition(start);
    if (head) {
        LoadFromString(*head);
        return {head->size(), chunkSize - head->size()};
    }
    LoadFromStream(stream);  // refuses it in its own words
    stream.SetPosition(start);
    const TDataPlace place{chunkSize - Data.size(), Data.size()};
    Data.clear();
    return place;
}

std::uint64_t TDIFFChunk::LoadHeadPassingData(fw::TStream& stream)
{
    const auto append = [&stream](std::string& to, std::uint64_t count) { return AppendFromStream(stream, to, count); };
    // A chunk that is short or whose blocks do not fit is read whole, up to the end of its
    // payload, and loaded as it is: the parse refuses it in its own words.
    const auto loadWhole = [this](const std::string& bytes) {
        LoadFromString(bytes);
        const std::uint64_t dataSize = Data.size();
        Data.clear();
        return dataSize;
    };
    std::string bytes;
    if (!append(bytes, ChunkHeadSize))
        return loadWhole(bytes);
    const std::uint32_t payloadLength = fw::GetLE32(bytes.data() + fw::WordSize);
    std::uint64_t left = payloadLength;
    if (!AppendChunkHeadBlocks(bytes, left, append)) {
        append(bytes, ChunkHeadSize + payloadLength - bytes.size());
        return loadWhole(bytes);
    }
    const std::uint64_t passed = PassStream(stream, left);
    // The whole chunk's parse checks the payload length before anything else.
    if (passed < left)
        throw PayloadLengthError(payloadLength, bytes.size() - ChunkHeadSize + passed,
                                 UnpackChunkWord(fw::GetLE32(bytes.data())).Tag);
    LoadFromString(bytes);
    return left;
}

void TDIFFChunk::LoadHeadFromFile(const std::string& fileName)
{
    fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
    LoadHeadFromStream(file);
}

}  // namespace diffchunks
