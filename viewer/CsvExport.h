#pragma once
// The columns of an ADATA file or recording as CSV text: a header row, then one row per sample
// in file order, "sample_number,channel,range,code" with the range code and the signed code in
// decimal; with a rate, "time" (seconds) after the sample number, and with volts, "volts" last
// (empty for a range that gives none). A recording's parts follow one another, each channel's
// sample numbers going on across them. No Qt.

#include <string>

#include "adata/AdataColumns.h"
#include "adata/AdataRecording.h"
#include "framework/Streams.h"
#include "viewer/ChannelList.h"
#include "viewer/ExportOptions.h"

namespace adataview {

// The header and the rows of a file of one part: every channel, codes alone.
void WriteCsv(const adata::TAdataColumns& columns, fw::TStream& output);

// Reads the recording part by part and replaces outputFileName with the CSV text of the
// channels asked for only once that is complete; "-" writes it to standard output. Warns
// of a range with no volts and of more rows than Excel opens. Gives the channels the
// recording holds.
TChannelSet ExportCsv(const adata::TRecording& recording, const std::string& outputFileName,
                      const TExportOptions& options = {});

}  // namespace adataview
