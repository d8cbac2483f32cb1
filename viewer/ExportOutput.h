#pragma once
// Where an export's bytes go: the output named, as every program names one
// (framework/NamedOutput.h), with the files the export reads as its inputs. No Qt.

#include <functional>
#include <string>
#include <vector>

#include "framework/FileIdentity.h"

#include "framework/Streams.h"

namespace adataview {

// Runs write on the output outputName names. A file is replaced only when write returns;
// when it throws, the file stays as it was. inputs are the files the export reads, which the
// replacing never takes for temporaries a killed export left.
void WriteExportOutput(const std::string& outputName, const std::vector<fw::TFileIdentity>& inputs,
                       const std::function<void(fw::TStream& output)>& write);

// As WriteExportOutput, for a write that goes back over what it wrote, and reads it: for "-"
// it writes into a file of the system's temporary folder that has no name (or one removed
// with it, as the replacing's own temporaries), copied to standard output once write returns.
void WriteSeekableExportOutput(const std::string& outputName, const std::vector<fw::TFileIdentity>& inputs,
                               const std::function<void(fw::TStream& output)>& write);

}  // namespace adataview
