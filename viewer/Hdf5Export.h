#pragma once
// The --hdf5 export: the samples of an ADATA file or recording as an HDF5 file that MATLAB,
// Julia, HDFView and h5py read. No Qt.
//
//   /                   attributes: each header entry of the first part but "ScanCt" (a
//                       string each: "Ver", "EncodingFlags", "Range0", ...), "ScanCt" (each
//                       part's, strings) and "source_files" (the parts' file names, strings)
//   /channel_N          a group for each channel present, attribute "channel" (uint8)
//     code              int16, the signed codes in sample-number order
//     range             uint8, their range codes
//     sample_number     uint64, 0, 1, 2, ... across the parts
//
// The datasets are chunked and compressed (shuffle and deflate), and as long as the channel.

#include <string>

#include "adata/AdataRecording.h"

namespace adataview {

// Reads the recording part by part and replaces outputFileName with its HDF5 file only once
// that is complete; "-" writes it to standard output. When the HDF5 library fails, an exception
// names the call and gives the library's own words for why.
void ExportHdf5(const adata::TRecording& recording, const std::string& outputFileName);

}  // namespace adataview
