#include "gap_check/ReportLines.h"

#include "gap_check/SignedHex.h"

namespace gapscan {

std::string FirstValueLine(std::int32_t firstWord)
{
    return "Starts on " + FormatSignedHex(firstWord) + ".";
}

std::string GapLine(std::uint64_t index, std::int32_t gap, std::int32_t previousWord, std::int32_t word)
{
    return "[" + FormatIndexHex(index) + "] skipped " + FormatSignedHex(gap) + " from " +
           FormatSignedHex(previousWord) + " to " + FormatSignedHex(word) + ".";
}

std::string TotalLine(std::uint64_t wordCount)
{
    return FormatIndexHex(wordCount) + " total samples.";
}

bool IsGapLine(std::string_view line)
{
    return line.starts_with('[');
}

}  // namespace gapscan
