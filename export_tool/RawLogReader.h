#pragma once
// Reading a raw log piece by piece, so that a log of any length costs only one block of
// memory.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "framework/LargeVector.h"
#include "framework/Streams.h"

namespace rawlog {

// The words of a raw log held in memory at a time: 256 KiB, few enough that a block read is
// still in the processor's cache when it is decoded and written, many enough that the calls
// to read and write cost nothing beside the copying.
inline constexpr std::size_t BlockWords = std::size_t{1} << 16;

class TRawLogReader {
public:
    // Reads stream, positioned at its start, which the caller keeps open; words past the first
    // maxWords are never read. beforeEachRead, when given, runs before every Read: what it
    // throws, that Read throws.
    TRawLogReader(fw::TStream& stream, std::uint64_t maxWords, std::function<void()> beforeEachRead = {});

    // The stream's size when the reader was made, and its whole words.
    std::uint64_t FileSize() const { return fileSize_; }
    std::uint64_t WordsInFile() const;
    // The words that may be read: the whole words, at most maxWords of them.
    std::uint64_t WordCount() const { return wordCount_; }

    // Words [first, first + count) of the log, count at most BlockWords, in a buffer of the
    // reader's that the caller may overwrite and that the next Read reuses. EReadError when
    // the stream no longer holds them (a file that shrank meanwhile).
    char* Read(std::uint64_t first, std::size_t count);

private:
    fw::TStream& stream_;
    std::uint64_t fileSize_;
    std::uint64_t wordCount_;
    std::function<void()> beforeEachRead_;
    fw::TLargeVector<char> block_;
};

}  // namespace rawlog
