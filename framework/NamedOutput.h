#pragma once
// An output a program is given by name: "-" is standard output, as "-o -", any other name a
// file that is replaced only once it is complete (ReplaceFileStream.h).

#include <functional>
#include <string>
#include <string_view>

#include "framework/ReplaceFileStream.h"
#include "framework/Streams.h"

namespace fw {

// Whether outputName stands for standard output.
bool NamesStandardOutput(std::string_view outputName);

// Runs write on the output outputName names: standard output, or a TReplaceFileStream made
// with options, which replaces the file only when write returns; when it throws, the file
// stays as it was.
void WriteNamedOutput(const std::string& outputName, const TReplaceOptions& options,
                      const std::function<void(TStream& output)>& write);

}  // namespace fw
