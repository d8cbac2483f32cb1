#pragma once
// How a raw log becomes one ADATA file, or consecutive ones when it holds more words than a
// file takes: each file ends where a scan ends, so that no scan is torn across two files,
// unless a single scan is longer than a file, which is then cut at the limit.

#include <cstdint>
#include <optional>

#include "export_tool/RawLogReader.h"
#include "export_tool/RawWordDecoder.h"

namespace rawlog {

// Where a file's words begin in the log.
struct TPartStart {
    std::uint64_t RawIndex = 0;       // the raw word the first packed word comes from
    std::uint64_t EmittedBefore = 0;  // the samples of the log before it
};

// What a file holds: known before it is written, since "ScanCt" precedes the data.
struct TPart {
    TPartStart Start;
    std::uint32_t EmittedCount = 0;  // its packed words
    std::uint32_t ScanCount = 0;     // its own scans, counted as if its words were a log alone
    std::optional<TPartStart> Next;  // where the next file begins; none for the last
};

// The file of at most wordLimit packed words that begins at start: reads the log from there
// until that file is full or the words run out.
TPart PlanPart(TRawLogReader& log, TPartStart start, TWordLayout layout, TChannelRule rule, std::uint32_t wordLimit);

}  // namespace rawlog
