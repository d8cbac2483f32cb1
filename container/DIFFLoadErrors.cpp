/*
 * Turns a refusal met while reading a chunk into an exception whose text gives the numbers
 * involved. The public functions fix the field's name and its place in the chunk, and share
 * sentence builders for claimed lengths, flagged blocks and single words. Whatever takes a tag
 * ends in DuringLoad, which names the chunk. The exceptions are returned, not thrown, so the throw
 * stays with the caller.
 */
#include "container/DIFFLoadErrors.h"

#include <string>

#include "container/DIFFFormat.h"
#include "framework/LittleEndian.h"

namespace diffchunks {

namespace {

// Takes the message by value, to extend it in place and move it into the exception. The tag is
// appended by its length, so a NUL in it doesn't cut the text.
EDIFFBufferError DuringLoad(std::string message, std::string_view tag)
{
    message += " (During load of ";
    message += tag;
    message += " chunk.)";
    return EDIFFBufferError(std::move(message));
}

// available has 64 bits because PayloadLengthError passes on a 64-bit count; the 32-bit block
// counts widen without loss. where brings its own leading space, or is empty. With 40 claimed and
// 12 left, the header message reads "Claimed header was 40 bytes, but only 12 bytes were
// available."
EDIFFBufferError ClaimedError(std::string_view field, std::uint64_t claimed, std::uint64_t available,
                              std::string_view where, std::string_view tag)
{
    return DuringLoad("Claimed " + std::string(field) + " was " + std::to_string(claimed) + " bytes, but only "
                          + std::to_string(available) + " bytes were available" + std::string(where) + ".",
                      tag);
}

EDIFFBufferError MissingBlockError(std::string_view block, std::uint32_t available, std::string_view tag)
{
    return DuringLoad("Chunk claimed to have " + std::string(block) + ", but only " + std::to_string(available)
                          + " bytes were available.",
                      tag);
}

// field opens the sentence here, so callers pass it capitalised; ClaimedError's stands in
// mid-sentence and is lower case.
EDIFFBufferError WordError(std::string_view field, std::uint32_t available, std::string_view where,
                           std::string_view tag)
{
    return DuringLoad(std::string(field) + " needs " + std::to_string(fw::WordSize) + " bytes, but only "
                          + std::to_string(available) + " bytes were available" + std::string(where) + ".",
                      tag);
}

}  // namespace

// There is no tag to name, as the head that holds it did not arrive whole.
EDIFFBufferError ShortChunkError(std::uint64_t available)
{
    return EDIFFBufferError("Error loading DIFF chunk: only " + std::to_string(available) + " bytes were available.");
}

EDIFFBufferError PayloadLengthError(std::uint32_t claimed, std::uint64_t available, std::string_view tag)
{
    return ClaimedError("payload", claimed, available, "", tag);
}

EDIFFBufferError MissingHeaderError(std::uint32_t available, std::string_view tag)
{
    return MissingBlockError("a header", available, tag);
}

EDIFFBufferError MissingChunkListError(std::uint32_t available, std::string_view tag)
{
    return MissingBlockError("a chunk list", available, tag);
}

EDIFFBufferError HeaderLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag)
{
    return ClaimedError("header", claimed, available, "", tag);
}

EDIFFBufferError ChunkListLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag)
{
    return ClaimedError("chunk list", claimed, available, "", tag);
}

EDIFFBufferError HeaderNameLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag)
{
    return ClaimedError("header name", claimed, available, " in the header", tag);
}

// The message calls an entry's value "header data", as HeaderValueWordError does.
EDIFFBufferError HeaderValueLengthError(std::uint32_t claimed, std::uint32_t available, std::string_view tag)
{
    return ClaimedError("header data", claimed, available, " in the header", tag);
}

EDIFFBufferError HeaderCountError(std::uint32_t available, std::string_view tag)
{
    return WordError("Header entry count", available, " in the header", tag);
}

EDIFFBufferError ChunkListCountError(std::uint32_t available, std::string_view tag)
{
    return WordError("Chunk list count", available, " in the chunk list", tag);
}

EDIFFBufferError HeaderNameWordError(std::uint32_t available, std::string_view tag)
{
    return WordError("Header name length", available, " in the header", tag);
}

EDIFFBufferError HeaderValueWordError(std::uint32_t available, std::string_view tag)
{
    return WordError("Header data length", available, " in the header", tag);
}

EDIFFBufferError NestingDepthError(std::string_view tag)
{
    return DuringLoad("Chunks were nested deeper than " + std::to_string(MaxNestingDepth) + " levels.", tag);
}

// Both numbers are signed, so a negative position prints as negative rather than as a huge count.
EDIFFBufferError StreamPositionError(std::int64_t position, std::int64_t size)
{
    return EDIFFBufferError("Error loading DIFF chunk: stream position " + std::to_string(position)
                            + " lies outside the stream's " + std::to_string(size) + " bytes.");
}

}  // namespace diffchunks
