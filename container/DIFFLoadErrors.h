#pragma once
// The reader's refusals. Each names the field, the bytes it claims or needs, the bytes that
// were there and the tag of the innermost chunk being read.

#include <cstdint>
#include <string_view>

#include "container/DIFFErrors.h"

namespace diffchunks {

// 1: fewer than the 8 bytes of a chunk head.
EDIFFBufferError ShortChunkError(std::uint64_t available);
// 2: a payload length beyond the bytes after the head.
EDIFFBufferError PayloadLengthError(std::uint32_t claimed, std::uint64_t available, std::string_view tag);
// 3, 7: a flagged block without room for its length and count words.
EDIFFBufferError MissingHeaderError(std::uint32_t available, std::string_view tag);
EDIFFBufferError MissingChunkListError(std::uint32_t available, std::string_view tag);
// 4, 8: a block length beyond the payload left.
EDIFFBufferError HeaderLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag);
EDIFFBufferError ChunkListLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag);
// 5, 6: a name or value beyond the header block left.
EDIFFBufferError HeaderNameLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag);
EDIFFBufferError HeaderValueLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag);

// A block whose length leaves no room for its count word.
EDIFFBufferError HeaderCountError(std::uint32_t available, std::string_view tag);
EDIFFBufferError ChunkListCountError(std::uint32_t available, std::string_view tag);
// A name-length or value-length word that would reach past the header block.
EDIFFBufferError HeaderNameWordError(std::uint32_t available, std::string_view tag);
EDIFFBufferError HeaderValueWordError(std::uint32_t available, std::string_view tag);
// Children nested deeper than MaxNestingDepth.
EDIFFBufferError NestingDepthError(std::string_view tag);
// A stream whose position lies outside its size.
EDIFFBufferError StreamPositionError(std::int64_t position, std::int64_t size);

}  // namespace diffchunks
