#pragma once
// The facts of one scan's report, gathered from its events, and their JSON form for scripts:
// {"file", "words", "start", "gaps": [{"index", "gap", "from", "to"}], "total"}, every number
// in decimal, words as unsigned 32-bit numbers and gaps as signed ones.

#include <cstdint>
#include <string>
#include <vector>

#include "gap_check/GapScan.h"

namespace gapscan {

struct TGapFact {
    std::uint64_t Index = 0;
    std::int32_t Gap = 0;
    std::uint32_t From = 0;
    std::uint32_t To = 0;
};

struct TScanFacts {
    std::string FileName;
    std::int64_t Words = 0;    // the word count the scan was told of
    std::uint32_t Start = 0;   // the first word; 0 for an empty file, as the scan reads it
    std::vector<TGapFact> Gaps;
    std::int64_t Total = 0;    // the words counted in the total line
};

// Sets the word-count, first-value and gap events of events to fill facts.
void CollectScanFacts(TGapScanEvents& events, TScanFacts& facts);

// One line of JSON, without its line end. A file name that is not UTF-8 has its stray bytes
// replaced by U+FFFD.
std::string ScanJson(const TScanFacts& facts);

}  // namespace gapscan
