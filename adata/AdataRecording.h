#pragma once
// A recording: the ADATA files one conversion made of one log. A log longer than a file takes
// is split into "log.adata", "log.2.adata", "log.3.adata", ..., each file cut where a scan
// ends, so the parts' samples one after the other are the log's, and each channel's sample
// numbers go on from one part to the next. The parts are one recording's by what they hold,
// the tie of AdataSplit.h, not by their names. A file that is not part of a split is a
// recording of one part. No Qt.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataFormat.h"
#include "framework/FileIdentity.h"
#include "framework/Streams.h"

namespace adata {

// The name of the index-th part (from 1) of a recording whose first part is firstFileName:
// the first part keeps it, the others put ".2", ".3", ... before its extension.
std::string PartFileName(const std::string& firstFileName, unsigned index);

// The first part's name and the part's number, when fileName is named as a later part
// ("log.3.adata": "log.adata" and 3; "out.2": "out" and 2); nothing otherwise.
std::optional<std::pair<std::string, unsigned>> NamedAsALaterPart(const std::string& fileName);

struct TRecording {
    std::vector<std::string> PartFileNames;  // the first part first; never empty
    // Each part as it was when it was found, checked again when it is read; nothing for a
    // first part that could not be looked at (its reading says why).
    std::vector<std::optional<fw::TFileVersion>> PartVersions;
    // Why the recording ends before its last part, or before a file at a later part's name
    // that does not belong to it: a part missing, a file that is not an ADATA file, cannot be
    // read, is not tied to the first part by its split, is another part of it or one already
    // joined under another name, or has header entries (other than those of the tie and
    // "ScanCt") unlike the first part's. The message names the file.
    std::optional<std::string> Warning;
};

// The recording fileName is a part of: the first part is the file itself, or, for a name
// such as "log.3.adata", "log.adata" when that exists and "log.3.adata" belongs to its
// recording. A first part tied to a split is followed by the parts its tie names, up to its
// final part, the first missing one or the first that does not fit (Warning); any other file
// is a recording of one part. Only the parts' heads are read.
TRecording FindRecording(const std::string& fileName);

// The files the recording's parts were when it was found.
std::vector<fw::TFileIdentity> PartIdentities(const TRecording& recording);

// Where a part lies in its recording.
struct TRecordingPart {
    std::string FileName;
    std::uint32_t ScanCount = 0;  // its own "ScanCt"
    std::uint64_t FirstRow = 0;   // its first sample among the recording's, in file order
    // The sample number of each channel's first sample in it: the samples of that channel in
    // the parts before it.
    std::array<std::uint64_t, ChannelCount> FirstSampleNumbers{};
};

// Opens the part anew and hands it to read while it is the file its recording found: its
// version then is checked before and after read. EAdataError when it is not (another file at
// its name, or written to since), and, before read, when the part's first word is not an
// ADATA chunk's (RequireAdataTag); in a recording of several parts, the streams' and the
// chunk reader's errors name the part.
void ReadPartFile(const TRecording& recording, std::size_t index, const std::function<void(fw::TFileStream&)>& read);

// Loads the parts one after another, the next ones while onPart works on the one before, and
// hands each to onPart, in order, with its place. Failures as LoadAdataColumns, and
// EAdataError when a part is no longer the file that was found (another file at its name, or
// written to since); in a recording of several parts each names the part.
void ReadRecordingColumns(const TRecording& recording,
                          const std::function<void(const TRecordingPart&, TAdataColumns&&)>& onPart);
void ReadRecordingChannelColumns(const TRecording& recording,
                                 const std::function<void(const TRecordingPart&, TAdataChannelColumns&&)>& onPart);

}  // namespace adata
