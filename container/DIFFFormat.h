#pragma once
// The fixed sizes and bit positions of the DIFF chunk format, in one place for the writer,
// the reader and the tests.

#include <cstddef>
#include <cstdint>

namespace diffchunks {

inline constexpr std::size_t TagLength = 5;                    // bytes of a tag, always exactly
inline constexpr std::size_t ChunkHeadSize = 8;                // chunk word + payload length
inline constexpr std::size_t BlockHeadSize = 8;                // block length + entry or child count
inline constexpr std::size_t MinEntrySize = 8;                 // name length + value length, both empty
inline constexpr std::size_t MinChunkSize = 8;                 // a chunk with an empty payload
inline constexpr std::size_t NestingLevelSize = 16;            // chunk head + chunk-list block head
inline constexpr std::uint64_t MaxPayloadLength = 0xFFFFFFFF;  // what the length word can say

// Chunks nested deeper than this are refused by the reader, and so by the writer, as what it
// saves must load back. The format sets no limit; the parser keeps its way down on the heap,
// but the writer recurses once per level, through each child's own SaveToString. 1,024
// levels is far beyond any real file and fits the 1 MiB stack a thread gets by default, also
// in sanitizer builds.
inline constexpr std::uint32_t MaxNestingDepth = 1024;  // levels, the top-level chunk is 1

// The chunk word, stored little-endian; the first tag character sits lowest:
//
//   31      26 25      20 19      14 13       8 7        2   1   0
//  +----------+----------+----------+----------+----------+---+---+
//  |  code 5  |  code 4  |  code 3  |  code 2  |  code 1  | L | H |
//  +----------+----------+----------+----------+----------+---+---+
//   H: a header block starts the payload   L: a chunk-list block follows it
inline constexpr std::uint32_t HasHeaderBit = 1u << 0;
inline constexpr std::uint32_t HasChunkListBit = 1u << 1;
inline constexpr unsigned FirstTagCodeShift = 2;
inline constexpr unsigned TagCodeBits = 6;  // shift from one character's code to the next
inline constexpr std::uint32_t TagCodeMask = 0x3F;

}  // namespace diffchunks
