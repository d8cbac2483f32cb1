#pragma once
// Where an export's bytes go: the file named, replaced only once the export is complete, or
// standard output for "-", as ambrel-convert's "-o -". No Qt.

#include <functional>
#include <string>

#include "framework/Streams.h"

namespace adataview {

// Runs write on the output outputName names. A file is replaced only when write returns;
// when it throws, the file stays as it was.
void WriteExportOutput(const std::string& outputName, const std::function<void(fw::TStream& output)>& write);

}  // namespace adataview
