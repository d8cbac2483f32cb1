#pragma once
// The counter-gap scan: reads a raw counter file, whose 32-bit little-endian words should
// count up by one, and reports the value it starts on, every place where the count does not
// go up by one, and the number of words.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/Streams.h"

namespace gapscan {

// Words per block: the scan holds one block in memory and reads the file a block at a time.
inline constexpr std::int64_t BlockWords = 65536;

// How the scan reports, each call made synchronously on the scan's thread. A callback left
// empty is not called.
struct TGapScanEvents {
    // Once, after the file is opened and sized, before anything else; for a stream read to its
    // end, once that is reached, before the total line.
    std::function<void(std::int64_t count)> OnWordCount;
    // Before each block is read, with the index of its first word; at least once, with 0.
    std::function<void(std::int64_t index)> OnBlock;
    // Each report line, without a line terminator, in report order.
    std::function<void(const std::string& text)> OnLine;
    // The facts of the first-value and gap lines as numbers, each just before its line, for
    // a report that is not text.
    std::function<void(std::uint32_t firstWord)> OnFirstValue;
    std::function<void(std::uint64_t index, std::int32_t gap, std::uint32_t previousWord, std::uint32_t word)> OnGap;
};

// Scans the file fileName, read only and shared with every other program. Throws EFOpenError
// before any callback when it cannot be opened, and EReadError when a block comes up short
// (the file was cut shorter meanwhile); the lines made so far stay delivered, and the file is
// closed before the total line and before an error leaves the scan.
void ScanCounterFile(const std::string& fileName, const TGapScanEvents& events);

// The same scan over the words of any stream, read from its start to the end of its last
// whole word. The stream stays the caller's, open after the scan.
void ScanCounterStream(fw::TStream& stream, const TGapScanEvents& events);

// The scan of a stream whose size is not known before it ends, such as a pipe, read from
// where it stands until a read gives nothing; trailing bytes of a last part word are ignored.
void ScanCounterStreamToItsEnd(fw::TStream& stream, const TGapScanEvents& events);

}  // namespace gapscan
