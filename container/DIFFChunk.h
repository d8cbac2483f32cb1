#pragma once
// TDIFFChunk: one chunk of the DIFF container in memory, and through its children a whole
// chunk tree, with its editing operations, its writer and its strictly checking reader; and
// TDIFFChunkOf, the base of classes derived from it.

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
    // Destroys the whole subtree, each child from the first to the last with its own subtree
    // before the next, without a stack frame per level.
    virtual ~TDIFFChunk();
    TDIFFChunk(const TDIFFChunk&) = delete;
    TDIFFChunk& operator=(const TDIFFChunk&) = delete;

    // The overridable constructors of the base class. Each makes a chunk, runs its Create and
    // then its load; when the load throws, the new chunk is destroyed and the exception goes
    // on. A derived class gets its own through TDIFFChunkOf.
    static std::unique_ptr<TDIFFChunk> New() { return Construct<TDIFFChunk>(); }
    static std::unique_ptr<TDIFFChunk> CreateFromFile(const std::string& fileName)
    {
        return ConstructFromFile<TDIFFChunk>(fileName);
    }
    static std::unique_ptr<TDIFFChunk> CreateFromStream(fw::TStream& stream)
    {
        return ConstructFromStream<TDIFFChunk>(stream);
    }
    static std::unique_ptr<TDIFFChunk> CreateFromString(std::string_view bytes)
    {
        return ConstructFromString<TDIFFChunk>(bytes);
    }

    // Tag of five NUL bytes, no entries, no children, no data.
    virtual void Create();

    virtual void LoadFromFile(const std::string& fileName);
    virtual void LoadFromStream(fw::TStream& stream);
    virtual void LoadFromString(std::string_view bytes);

    // Loads the chunk up to where its data begin (tag, header entries, children), with the
    // checks of LoadFromStream, which fail alike, and leaves Data empty without reading it:
    // SaveHeadToString's counterpart, for telling what a file holds without loading its data.
    // The stream is set back to where the chunk begins. LoadHeadFromStream gives where the
    // data lie, so that a reader may take them from the stream in pieces.
    void LoadHeadFromFile(const std::string& fileName);
    struct TDataPlace {
        std::uint64_t Position = 0;  // from the chunk's first byte
        std::uint64_t Size = 0;
    };
    TDataPlace LoadHeadFromStream(fw::TStream& stream);
    // The same for a stream that only goes forward (standard input): the data is read past in
    // pieces without being kept, and its size given. It succeeds and fails as LoadFromString
    // over the bytes the stream has left would; the stream is left after the chunk, or at its
    // end.
    std::uint64_t LoadHeadPassingData(fw::TStream& stream);

    virtual void SaveToStream(fw::TStream& stream) const;
    virtual std::string SaveToString() const;
    // The bytes SaveToString would give up to where the data begins, were Data dataSize bytes
    // long (the chunk's own Data is not looked at): a writer may then stream a data field too
    // large to hold in memory right after them.
    std::string SaveHeadToString(std::uint64_t dataSize) const;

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
    // TDIFFChunkOf overrides it for each derived class.
    virtual std::unique_ptr<TDIFFChunk> NewEmpty() const;

    // The steps of the overridable constructors for a chunk of class T.
    template <class T>
    static std::unique_ptr<T> Construct()
    {
        auto chunk = std::make_unique<T>();
        chunk->Create();
        return chunk;
    }
    template <class T>
    static std::unique_ptr<T> ConstructFromFile(const std::string& fileName)
    {
        auto chunk = Construct<T>();
        chunk->LoadFromFile(fileName);
        return chunk;
    }
    template <class T>
    static std::unique_ptr<T> ConstructFromStream(fw::TStream& stream)
    {
        auto chunk = Construct<T>();
        chunk->LoadFromStream(stream);
        return chunk;
    }
    template <class T>
    static std::unique_ptr<T> ConstructFromString(std::string_view bytes)
    {
        auto chunk = Construct<T>();
        chunk->LoadFromString(bytes);
        return chunk;
    }
};

// The base of a class derived from TDIFFChunk, written as
//     class TMyChunk : public TDIFFChunkOf<TMyChunk> { ... };
// Its overridable constructors make a TMyChunk and run TMyChunk's Create and loads, and its
// NewChunk makes TMyChunk children, without the class having to repeat any of it.
template <class Derived>
class TDIFFChunkOf : public TDIFFChunk {
public:
    static std::unique_ptr<Derived> New() { return Construct<Derived>(); }
    static std::unique_ptr<Derived> CreateFromFile(const std::string& fileName)
    {
        return ConstructFromFile<Derived>(fileName);
    }
    static std::unique_ptr<Derived> CreateFromStream(fw::TStream& stream)
    {
        return ConstructFromStream<Derived>(stream);
    }
    static std::unique_ptr<Derived> CreateFromString(std::string_view bytes)
    {
        return ConstructFromString<Derived>(bytes);
    }

protected:
    std::unique_ptr<TDIFFChunk> NewEmpty() const override { return std::make_unique<Derived>(); }
};

}  // namespace diffchunks
