#pragma once
// A recording: the ADATA files one conversion made of one log. A log longer than a file takes
// is split into "log.adata", "log.2.adata", "log.3.adata", ..., each file cut where a scan
// ends, so the parts' samples one after the other are the log's, and each channel's sample
// numbers go on from one part to the next. A file that is not part of a split is a recording
// of one part. No Qt.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataFormat.h"

namespace adata {

// The name of the index-th part (from 1) of a recording whose first part is firstFileName:
// the first part keeps it, the others put ".2", ".3", ... before its extension.
std::string PartFileName(const std::string& firstFileName, unsigned index);

struct TRecording {
    std::vector<std::string> PartFileNames;  // the first part first; never empty
    // Why the recording ends before a file at a later part's name: one that is not an ADATA
    // file, cannot be read, or has header entries (other than "ScanCt") unlike the first
    // part's, as another device's ranges. The message names the file.
    std::optional<std::string> Warning;
};

// The recording fileName is a part of: the first part is the file itself, or, for a name
// such as "log.3.adata", "log.adata" when that exists and "log.3.adata" belongs to its
// recording. The parts follow up to the first missing number or the first file that does not
// fit (Warning). Only the heads of the later parts are read; the first part is not opened.
TRecording FindRecording(const std::string& fileName);

// Where a part lies in its recording.
struct TRecordingPart {
    std::string FileName;
    std::uint32_t ScanCount = 0;  // its own "ScanCt"
    std::uint64_t FirstRow = 0;   // its first sample among the recording's, in file order
    // The sample number of each channel's first sample in it: the samples of that channel in
    // the parts before it.
    std::array<std::uint64_t, ChannelCount> FirstSampleNumbers{};
};

// Loads the parts one after another, the next ones while onPart works on the one before, and
// hands each to onPart, in order, with its place. Failures as LoadAdataColumns, naming the part.
void ReadRecordingColumns(const TRecording& recording,
                          const std::function<void(const TRecordingPart&, TAdataColumns&&)>& onPart);
void ReadRecordingChannelColumns(const TRecording& recording,
                                 const std::function<void(const TRecordingPart&, TAdataChannelColumns&&)>& onPart);

}  // namespace adata
