#pragma once
// Whether two chunk trees hold the same tags, entries, children and data, for the tests and
// the fuzz targets.

#include "container/DIFFChunk.h"

namespace diffchunks::testing {

inline bool SameTree(const TDIFFChunk& a, const TDIFFChunk& b)
{
    if (a.Tag != b.Tag || a.Data != b.Data || a.Headers.size() != b.Headers.size()
        || a.Chunks.size() != b.Chunks.size())
        return false;
    for (std::size_t i = 0; i < a.Headers.size(); ++i)
        if (a.Headers[i].Name != b.Headers[i].Name || a.Headers[i].Value != b.Headers[i].Value)
            return false;
    for (std::size_t i = 0; i < a.Chunks.size(); ++i)
        if (!SameTree(*a.Chunks[i], *b.Chunks[i]))
            return false;
    return true;
}

}  // namespace diffchunks::testing
