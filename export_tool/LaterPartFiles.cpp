/*
 * Finds the later parts that an earlier split left beside an output file and clears them away for
 * a new conversion. The file at the output's name is read first, and its tie decides which
 * numbered files belong to the same split. The constructor runs this search so that the check can
 * refuse early; MakeRoom repeats it, rejects foreign files in the way, and only then removes
 * anything.
 */
#include "export_tool/LaterPartFiles.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "adata/AdataFormat.h"
#include "adata/AdataRecording.h"
#include "adata/AdataSplit.h"
#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"
#include "framework/Exception.h"
#include "framework/FileEntries.h"

namespace rawlog {

namespace {

enum class TFileKind { NotAdata, Untied, Tied };

struct TFoundFile {
    TFileKind Kind = TFileKind::NotAdata;
    adata::TSplitTie Tie;
};

// What stands at fileName: a regular file, not a link, with an ADATA head, and its tie. Only
// the head is loaded: a part holds up to 32 MiB of data, which tell nothing more.
TFoundFile Inspect(const std::string& fileName)
{
    TFoundFile found;
    if (fw::EntryKind(fileName) != fw::TEntryKind::RegularFile)
        return found;
    const auto head = diffchunks::TDIFFChunk::New();
    try {
        head->LoadHeadFromFile(fileName);
    } catch (const diffchunks::EDIFFError&) {
        // A head that does not parse just means some other kind of file; exceptions of other types
        // pass on to the caller.
        return found;
    }
    if (head->Tag != adata::AdataTag)
        return found;
    const auto tie = adata::SplitTieOf(*head);
    if (!tie)
        return {TFileKind::Untied, {}};
    return {TFileKind::Tied, *tie};
}

}  // namespace

TLaterPartFiles::TLaterPartFiles(std::string sourceFileName, std::string firstFileName, TCheck check)
    : sourceFileName_(std::move(sourceFileName)),
      firstFileName_(std::move(firstFileName)),
      check_(std::move(check))
{
    // Called only for its checks, so the result is dropped. It reads the members, which are all
    // initialized by now.
    EarlierSplitParts(1);
}

std::vector<unsigned> TLaterPartFiles::EarlierSplitParts(unsigned through) const
{
    std::vector<unsigned> parts;
    const TFoundFile first = Inspect(firstFileName_);
    // Only a first part that is not also the final one can have later parts.
    if (first.Kind != TFileKind::Tied || first.Tie.Part != 1 || first.Tie.Final)
        return parts;
    for (unsigned index = 2;; ++index) {
        const std::string fileName = adata::PartFileName(firstFileName_, index);
        if (fw::EntryKind(fileName) == fw::TEntryKind::None) {
            // Gaps up to through are stepped over: with through 4 and part 2 missing, part 3 is
            // still found, and the search ends at the first missing name from 5 on. Files that do
            // not belong are passed over without ending it.
            if (index > through)
                return parts;
            continue;
        }
        const TFoundFile found = Inspect(fileName);
        // The number in the tie must match the one in the name too, so a copy of part 2 under part
        // 3's name is not taken for a part.
        if (found.Kind == TFileKind::Tied && found.Tie.Id == first.Tie.Id && found.Tie.Part == index) {
            if (check_)
                check_(fileName);
            parts.push_back(index);
        }
    }
}

void TLaterPartFiles::MakeRoom(unsigned partCount, const std::function<void(const std::string&, bool)>& onRemoved) const
{
    const std::vector<unsigned> earlier = EarlierSplitParts(partCount);
    // Goes through all the needed names before the first removal, so a refusal here leaves the old
    // recording whole.
    for (unsigned index = 2; index <= partCount; ++index) {
        const std::string fileName = adata::PartFileName(firstFileName_, index);
        if (fw::EntryKind(fileName) == fw::TEntryKind::None
            || std::find(earlier.begin(), earlier.end(), index) != earlier.end())
            continue;
        // The caller's word on a file in the way comes first: it may skip the conversion.
        if (check_)
            check_(fileName);
        const std::string why = Inspect(fileName).Kind == TFileKind::NotAdata
            ? "is not an ADATA file"
            : "was not written by a split to " + firstFileName_;
        throw fw::Exception("Not converting " + sourceFileName_ + ": " + fileName + " is named as a later part but "
                            + why);
    }
    // Going down leaves no gap if interrupted: with parts 2 to 4, losing 4 first leaves 2 and 3
    // findable, whereas losing 2 first would hide the others from a search that stops at the first
    // missing name.
    for (auto index = earlier.rbegin(); index != earlier.rend(); ++index) {
        const std::string fileName = adata::PartFileName(firstFileName_, *index);
        fw::RemoveFile(fileName);
        // With parts 2 to 5 found and partCount 3, parts 5 and 4 are reported as removed for good,
        // 3 and 2 as replaced.
        if (onRemoved)
            onRemoved(fileName, *index <= partCount);
    }
}

}  // namespace rawlog
