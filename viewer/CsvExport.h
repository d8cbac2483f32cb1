#pragma once
// The columns of an ADATA file as CSV text: a header row, then one row per sample in file
// order, "sample_number,channel,range,code" with the range code and the signed code in
// decimal. No Qt.

#include <string>

#include "adata/AdataColumns.h"
#include "framework/Streams.h"

namespace adataview {

void WriteCsv(const adata::TAdataColumns& columns, fw::TStream& output);

// Reads fileName and replaces outputFileName with its CSV text only once that is complete;
// "-" writes it to standard output.
void ExportCsv(const std::string& fileName, const std::string& outputFileName);

}  // namespace adataview
