#include "gap_check/ReportLines.h"

#include "gap_check/SignedHex.h"

// Each line is appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a string
// literal + std::string.
namespace gapscan {

std::string FirstValueLine(std::int32_t firstWord)
{
    std::string line = "Starts on ";
    line += FormatSignedHex(firstWord);
    line += '.';
    return line;
}

std::string GapLine(std::uint64_t index, std::int32_t gap, std::int32_t previousWord, std::int32_t word)
{
    std::string line = "[";
    line += FormatIndexHex(index);
    line += "] skipped ";
    line += FormatSignedHex(gap);
    line += " from ";
    line += FormatSignedHex(previousWord);
    line += " to ";
    line += FormatSignedHex(word);
    line += '.';
    return line;
}

std::string TotalLine(std::uint64_t wordCount)
{
    std::string line = FormatIndexHex(wordCount);
    line += " total samples.";
    return line;
}

}  // namespace gapscan
