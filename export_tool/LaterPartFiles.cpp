#include "export_tool/LaterPartFiles.h"

#include <utility>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataRecording.h"
#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"
#include "framework/Exception.h"
#include "framework/FileEntries.h"

namespace rawlog {

TLaterPartFiles::TLaterPartFiles(std::string sourceFileName, std::string firstFileName, TCheck check)
    : sourceFileName_(std::move(sourceFileName)),
      firstFileName_(std::move(firstFileName)),
      check_(std::move(check))
{
    for (unsigned index = 2;; ++index) {
        const std::string fileName = adata::PartFileName(firstFileName_, index);
        if (fw::EntryKind(fileName) == fw::TEntryKind::None)
            return;
        Check(fileName);
    }
}

// Only the head is loaded: a part holds up to 32 MiB of data, which tell nothing more.
void TLaterPartFiles::Check(const std::string& fileName) const
{
    if (check_)
        check_(fileName);
    bool isAdata = false;
    if (fw::EntryKind(fileName) == fw::TEntryKind::RegularFile) {
        const auto chunk = diffchunks::TDIFFChunk::New();
        try {
            chunk->LoadHeadFromFile(fileName);
            isAdata = chunk->Tag == adata::AdataTag;
        } catch (const diffchunks::EDIFFError&) {
        }
    }
    if (!isAdata)
        throw fw::Exception("Not converting " + sourceFileName_ + ": " + fileName
                            + " is named as a later part but is not an ADATA file");
}

void TLaterPartFiles::MakeRoom(unsigned partCount, const std::function<void(const std::string&, bool)>& onRemoved) const
{
    struct TFound {
        std::string FileName;
        bool Replaced;  // by a new part
    };
    std::vector<TFound> found;
    for (unsigned index = 2;; ++index) {
        const std::string fileName = adata::PartFileName(firstFileName_, index);
        if (fw::EntryKind(fileName) != fw::TEntryKind::None) {
            Check(fileName);
            found.push_back({fileName, index <= partCount});
        } else if (index > partCount) {
            break;
        }
    }
    for (auto file = found.rbegin(); file != found.rend(); ++file) {
        fw::RemoveFile(file->FileName);
        if (onRemoved)
            onRemoved(file->FileName, file->Replaced);
    }
}

}  // namespace rawlog
