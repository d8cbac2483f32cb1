#pragma once
// What the fuzz targets over ADATA files share: an input taken as the chunk it loads as and
// the columns adata reads from it, and the check that ends a run that breaks a rule.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "adata/AdataColumns.h"
#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"

namespace adata::testfiles {

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}

// The chunk the bytes load as; nothing when the chunk reader refuses them.
inline std::unique_ptr<diffchunks::TDIFFChunk> FuzzChunk(const std::uint8_t* data, std::size_t size)
{
    try {
        return diffchunks::TDIFFChunk::CreateFromString(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const diffchunks::EDIFFBufferError&) {
        return nullptr;
    }
}

// The chunk's columns; nothing when it is not an ADATA chunk.
inline std::optional<TAdataColumns> FuzzColumns(const diffchunks::TDIFFChunk& chunk)
{
    try {
        return ReadAdataColumns(chunk, "fuzz.adata");
    } catch (const EAdataError&) {
        return std::nullopt;
    }
}

}  // namespace adata::testfiles
