#pragma once
// Split recordings for the viewer's tests. What makes files one recording is written here
// alone, so a test that needs a recording hands over its parts and does not name files.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataRecording.h"
#include "adata/AdataSplit.h"
#include "container/DIFFChunk.h"
#include "framework/testing/TempFolder.h"

namespace adataview::recordingfiles {

// Saves parts in folder as the recording whose first part is named firstName, under the names
// a split gives its parts and with the tie a split writes before "ScanCt"; their paths, the
// first part's first.
inline std::vector<std::string> WriteRecording(const fw::testing::TempFolder& folder, const std::string& firstName,
                                               const std::vector<std::unique_ptr<diffchunks::TDIFFChunk>>& parts)
{
    const std::string id = adata::NewSplitId();
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const auto number = static_cast<unsigned>(index + 1);
        auto tied = diffchunks::TDIFFChunk::CreateFromString(parts[index]->SaveToString());
        const auto scanCount = std::find_if(tied->Headers.begin(), tied->Headers.end(),
                                            [](const auto& entry) { return entry.Name == adata::ScanCountName; });
        const diffchunks::THeaderEntries after(scanCount, tied->Headers.end());
        tied->Headers.erase(scanCount, tied->Headers.end());
        adata::SetSplitTie(*tied, {id, number, number == parts.size()});
        tied->Headers.insert(tied->Headers.end(), after.begin(), after.end());
        paths.push_back(folder.Write(adata::PartFileName(firstName, number), tied->SaveToString()));
    }
    return paths;
}

}  // namespace adataview::recordingfiles
