#pragma once
// The hexadecimal numbers of the counter-gap report.

#include <cstdint>
#include <string>

namespace gapscan {

// Signed hexadecimal: upper-case digits, no leading zeros, no prefix, "-" before a negative
// value. The most negative value keeps its magnitude: -2,147,483,648 gives "-80000000".
std::string FormatSignedHex(std::int32_t value);

// A word index or word count, which is never negative and reaches 2^31 and beyond only in
// files of 8 GiB and more; written in hexadecimal of its full value, so below 2^31 it reads
// exactly as FormatSignedHex would write it.
std::string FormatIndexHex(std::uint64_t value);

}  // namespace gapscan
