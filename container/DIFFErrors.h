#pragma once
// The container's exceptions. Each carries only its message, a byte string that may hold the
// bytes of a tag as they are, NUL bytes included.

#include <string_view>

#include "framework/Exception.h"

namespace diffchunks {

class EDIFFError : public fw::Exception {
public:
    using fw::Exception::Exception;
};

// A tag that is not exactly 5 bytes long.
class EDIFFParseError : public EDIFFError {
public:
    using EDIFFError::EDIFFError;
};

// Chunk bytes that are too short, or that claim more bytes than they hold.
class EDIFFBufferError : public EDIFFError {
public:
    using EDIFFError::EDIFFError;
};

// "DIFF tag must be 5 characters; cannot ATTEMPT LENGTH-char string "TAG"." where attempt is
// "pack from" (the writer) or "set to" (SetTag).
EDIFFParseError TagLengthError(std::string_view attempt, std::string_view tag);

}  // namespace diffchunks
