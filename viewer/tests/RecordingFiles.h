#pragma once
// Split recordings for the viewer's tests. What makes files one recording is written here
// alone, so a test that needs a recording hands over its parts and does not name files.

#include <memory>
#include <string>
#include <vector>

#include "adata/AdataRecording.h"
#include "container/DIFFChunk.h"
#include "framework/testing/TempFolder.h"

namespace adataview::recordingfiles {

// Saves parts in folder as the recording whose first part is named firstName, under the names
// a split gives its parts; their paths, the first part's first.
inline std::vector<std::string> WriteRecording(const fw::testing::TempFolder& folder, const std::string& firstName,
                                               const std::vector<std::unique_ptr<diffchunks::TDIFFChunk>>& parts)
{
    std::vector<std::string> paths;
    for (std::size_t index = 0; index < parts.size(); ++index)
        paths.push_back(folder.Write(adata::PartFileName(firstName, static_cast<unsigned>(index + 1)),
                                     parts[index]->SaveToString()));
    return paths;
}

}  // namespace adataview::recordingfiles
