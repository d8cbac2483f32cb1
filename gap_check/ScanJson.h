#pragma once
// One scan's report in JSON for scripts, written as the scan goes so that no gap is held:
// {"file", "words", "start", "gaps": [{"index", "gap", "from", "to"}], "total"} on one line,
// every number in decimal, words as unsigned 32-bit numbers and gaps as signed ones.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace gapscan {

class TScanJsonReport {
public:
    // A file name that is not UTF-8 has its stray bytes replaced by U+FFFD.
    TScanJsonReport(std::ostream& out, const std::string& fileName);

    // The facts in the order the scan's events bring them: the word count, the first word
    // when it is not 0, then each gap. A count that comes after the first gap (a pipe's, known
    // at its end) is written after the gaps.
    void SetWords(std::int64_t count) { words_ = count; }
    void SetStart(std::uint32_t firstWord) { start_ = firstWord; }
    void AddGap(std::uint64_t index, std::int32_t gap, std::uint32_t from, std::uint32_t to);

    // After a scan that reached its end: the rest of the report and the line end.
    void Finish();
    // After a scan that failed: the line end, when part of the report is out, so that the next
    // file's report starts a line of its own.
    void Break();

private:
    void Begin();

    std::ostream& out_;
    std::string quotedFileName_;
    std::optional<std::int64_t> words_;
    std::uint32_t start_ = 0;  // 0 for an empty file, as the scan reads it
    bool begun_ = false;
    bool wordsWritten_ = false;
    bool anyGap_ = false;
};

}  // namespace gapscan
