#pragma once
// TDIFFChunk: one chunk of the DIFF container in memory, and through its children a whole
// chunk tree, with its editing operations, its writer and its strictly checking reader.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Streams.h"

namespace diffchunks {

struct THeaderEntry {
    std::string Name;
    std::string Value;
};
using THeaderEntries = std::vector<THeaderEntry>;

class TDIFFChunk;
using TDIFFChunks = std::vector<std::unique_ptr<TDIFFChunk>>;

class TDIFFChunk {
public:
    // All four fields are open to users; Data is assigned directly, the others are changed
    // through the operations below and replaced by loading.
    std::string Tag;
    THeaderEntries Headers;
    TDIFFChunks Chunks;
    std::string Data;

    // An empty chunk with an empty tag, as NewChunk makes it; Create has not run.
    TDIFFChunk() = default;
    virtual ~TDIFFChunk() = default;
    TDIFFChunk(const TDIFFChunk&) = delete;
    TDIFFChunk& operator=(const TDIFFChunk&) = delete;

    // The overridable constructors. Each makes a T, runs its Create and then its load; when the
    // load throws, the new chunk is destroyed and the exception goes on.
    template <class T = TDIFFChunk>
    static std::unique_ptr<T> New();
    template <class T = TDIFFChunk>
    static std::unique_ptr<T> CreateFromFile(const std::string& fileName);
    template <class T = TDIFFChunk>
    static std::unique_ptr<T> CreateFromStream(fw::TStream& stream);
    template <class T = TDIFFChunk>
    static std::unique_ptr<T> CreateFromString(std::string_view bytes);

    // Tag of five NUL bytes, no entries, no children, no data.
    virtual void Create();

    virtual void LoadFromFile(const std::string& fileName);
    virtual void LoadFromStream(fw::TStream& stream);
    virtual void LoadFromString(std::string_view bytes);

    virtual void SaveToStream(fw::TStream& stream) const;
    virtual std::string SaveToString() const;

    virtual std::int32_t AddHeader(std::string_view name, std::string_view value);
    virtual std::int32_t AddChunk(std::unique_ptr<TDIFFChunk> child);
    // An empty chunk of this chunk's own class (Create not run), added with AddChunk.
    virtual TDIFFChunk& NewChunk();
    // The first entry of that name, or nullptr; valid until the header list next changes.
    virtual THeaderEntry* FindHeader(std::string_view name);
    virtual void DeleteHeader(std::string_view name);

    // EDIFFParseError unless tag is exactly 5 bytes; the tag is then unchanged.
    void SetTag(std::string_view tag);
    void SetHeader(std::string_view name, std::string_view value);

protected:
    // The virtual factory behind NewChunk: an empty object of this chunk's dynamic class.
    // A derived class overrides it to return its own type.
    virtual std::unique_ptr<TDIFFChunk> NewEmpty() const;

private:
    // The parser behind LoadFromString, at the given nesting level (the top-level chunk is
    // level 1). It fills this chunk only when the whole input has passed.
    void Parse(std::string_view bytes, std::uint32_t level);
    // A child's stream load: the chunk at the stream's position, parsed in place over the
    // parent's bytes; the stream then stands after it.
    void LoadNested(fw::TBytesViewStream& stream, std::uint32_t level);
};

template <class T>
std::unique_ptr<T> TDIFFChunk::New()
{
    auto chunk = std::make_unique<T>();
    chunk->Create();
    return chunk;
}

template <class T>
std::unique_ptr<T> TDIFFChunk::CreateFromFile(const std::string& fileName)
{
    auto chunk = New<T>();
    chunk->LoadFromFile(fileName);
    return chunk;
}

template <class T>
std::unique_ptr<T> TDIFFChunk::CreateFromStream(fw::TStream& stream)
{
    auto chunk = New<T>();
    chunk->LoadFromStream(stream);
    return chunk;
}

template <class T>
std::unique_ptr<T> TDIFFChunk::CreateFromString(std::string_view bytes)
{
    auto chunk = New<T>();
    chunk->LoadFromString(bytes);
    return chunk;
}

}  // namespace diffchunks
