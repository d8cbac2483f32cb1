#pragma once
// The columns of an ADATA file or recording as CSV text: a header row, then one row per sample
// in file order, "sample_number,channel,range,code" with the range code and the signed code in
// decimal. A recording's parts follow one another, each channel's sample numbers going on
// across them. No Qt.

#include <array>
#include <cstdint>
#include <string>

#include "adata/AdataColumns.h"
#include "adata/AdataRecording.h"
#include "framework/Streams.h"

namespace adataview {

void WriteCsvHeader(fw::TStream& output);
// The rows of one part, each sample number counted on from its channel's first one.
void WriteCsvRows(const adata::TAdataColumns& columns,
                  const std::array<std::uint64_t, adata::ChannelCount>& firstSampleNumbers, fw::TStream& output);
// The header and the rows of a file of one part.
void WriteCsv(const adata::TAdataColumns& columns, fw::TStream& output);

// Reads the recording part by part and replaces outputFileName with its CSV text only once
// that is complete; "-" writes it to standard output.
void ExportCsv(const adata::TRecording& recording, const std::string& outputFileName);

}  // namespace adataview
