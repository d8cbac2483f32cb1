#pragma once
// Reading a raw log into memory: only as much of it as can reach the output.

#include <cstdint>
#include <string>

#include "framework/Streams.h"

namespace rawlog {

struct TSourceBytes {
    // The file's first bytes, at most the MaxWords words that a conversion looks at.
    std::string Bytes;
    // The size the file had when it was opened.
    std::uint64_t FileSize = 0;
};

// Opens the existing file for reading while others may go on reading and writing it, and
// reads it whole, or its first MaxWords words when it is larger: converting a 1 GiB log
// then costs what a 32 MiB one costs, and gives the same bytes as reading it whole.
// EFOpenError naming fileName when it cannot be opened.
TSourceBytes ReadWholeFile(const std::string& fileName);

// The same from a stream just opened. A stream that delivers fewer
// bytes than its size promised (a file that shrank meanwhile, a read that failed part-way)
// gives EReadError rather than a buffer padded with bytes that were never read.
TSourceBytes ReadSourceBytes(fw::TStream& stream);

}  // namespace rawlog
