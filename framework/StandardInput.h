#pragma once
// Standard input as a file's bytes, for the programs that take "-" for a file, as coreutils do.

#include <string>
#include <string_view>

namespace fw {

// The name that stands for standard input among a program's file arguments.
inline constexpr std::string_view StandardInputName = "-";

// Everything standard input holds, up to its end, byte for byte (KeepStandardStreamBytes must
// have run on Windows). EReadError when the system fails a read; EOutOfMemory when it does not fit.
std::string ReadStandardInput();

}  // namespace fw
