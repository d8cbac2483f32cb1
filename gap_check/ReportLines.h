#pragma once
// The three kinds of line the counter-gap report is made of. Words are shown as signed
// 32-bit values; indices and counts as their full non-negative values.

#include <cstdint>
#include <string>

namespace gapscan {

// "Starts on FIRST.", made only when the first word is not 0.
std::string FirstValueLine(std::int32_t firstWord);

// "[INDEX] skipped GAP from PREVIOUS to WORD.", for the word at index that is not the
// previous word + 1; gap is word - previous - 1, wrapping.
std::string GapLine(std::uint64_t index, std::int32_t gap, std::int32_t previousWord, std::int32_t word);

// "COUNT total samples.", the last line of every scan that reaches its end.
std::string TotalLine(std::uint64_t wordCount);

}  // namespace gapscan
