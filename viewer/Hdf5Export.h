#pragma once
// The --hdf5 export: the samples of an ADATA file or recording as an HDF5 file that MATLAB,
// Julia, HDFView and h5py read. No Qt.
//
//   /                   attributes: the header entries of the first part but "ScanCt", the
//                       first of each name (a string each: "Ver", "EncodingFlags", "Range0", ...;
//                       "source_files" too, as attributes and datasets are named apart)
//   /channel_N          a group for each channel present (and asked for), in channel order;
//                       attributes "channel" (uint8), "units" ("V"), "range_scale" and
//                       "range_offset" (float64, by range code, NaN for a range that gives no
//                       volts: volts = code * range_scale[range] + range_offset[range]), and with
//                       a rate "time_step" (float64, seconds)
//     code              int16, the signed codes in sample-number order
//     range             uint8, their range codes
//     sample_number     uint64, 0, 1, 2, ... across the parts
//     volts             float32, with volts: each code's volts, NaN where its range gives none
//     time              float64, with a rate: seconds, the sample number divided by the rate;
//                       the dimension scale of code, range and volts
//   /ScanCt             variable-length strings, each part's "ScanCt", the first part's first
//   /scan_count         uint32, the same counts as numbers
//   /source_files       variable-length strings, the parts' file names, without folder
//
// Every group lists its links in the order they were made (channel_2 before channel_10).
//
// A channel's datasets are chunked and compressed (shuffle and deflate), and as long as the
// channel. What grows with the parts is a dataset, not an attribute: HDF5 keeps an attribute
// in its object's header, under 64 KiB, which a few thousand parts' strings outgrow.

#include <string>

#include "adata/AdataRecording.h"
#include "viewer/ChannelList.h"
#include "viewer/ExportOptions.h"

namespace adataview {

// Reads the recording part by part, the file written as the parts come into the new file that
// replaces outputFileName only once it is complete, so that its memory does not grow with the
// recording; "-" writes it to standard output. Gives the channels the recording holds; with
// volts, warns of a range that gives none. When the HDF5 library fails, an exception
// names the call and gives the library's own words for why; a header entry that cannot be an
// attribute as it is (no name, a NUL byte) is refused with an exception that says so.
TChannelSet ExportHdf5(const adata::TRecording& recording, const std::string& outputFileName,
                       const TExportOptions& options = {});

}  // namespace adataview
