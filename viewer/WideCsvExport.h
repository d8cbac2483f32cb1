#pragma once
// The --csv --wide export: the samples of an ADATA file or recording as a table of one row per
// sample number and one column per channel, as spreadsheets and LabVIEW read a measurement:
// "sample_number,code_0,code_2,..." under which row n holds each channel's n-th sample (the
// scan number n of a regular recording), an empty field where a channel has fewer samples.
// With a rate, "time" (seconds) follows the sample number; with volts, the channels' columns
// hold volts ("volts_0", ...), empty for a range that gives none. The range codes are the long
// CSV's. No Qt.

#include <string>

#include "adata/AdataRecording.h"
#include "viewer/ChannelList.h"
#include "viewer/ExportOptions.h"

namespace adataview {

// Indexes the recording's parts, then reads them a block of rows at a time, in memory that
// does not grow with the recording, and replaces outputFileName with the table only once it
// is complete; "-" writes it to standard output. Warns as ExportCsv does; gives the channels
// the recording holds.
TChannelSet ExportWideCsv(const adata::TRecording& recording, const std::string& outputFileName,
                          const TExportOptions& options);

}  // namespace adataview
