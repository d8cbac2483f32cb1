#pragma once
// The files at the names of a split conversion's later parts ("log.2.adata", "log.3.adata",
// ...), which an earlier split of the same name may have left. A reader takes the files from
// the first on, up to the first missing number, for one recording, so a split must leave none
// of another log's parts after its own, even when it is killed: its new parts are all written
// under temporary names first, then the files at the later-part names are removed, the
// highest number first, and only then do the new parts take their names, the first first.
// Killed at any point, the names hold the first parts of the old recording or of the new one.

#include <functional>
#include <string>

namespace rawlog {

class TLaterPartFiles {
public:
    // Called with each existing file that a split would replace or remove, before the checks
    // below; what it throws refuses the conversion.
    using TCheck = std::function<void(const std::string& fileName)>;

    // Checks the files at the later-part names of firstFileName from 2 up to the first missing
    // number, before the conversion starts: each must be a regular file, not a link, that
    // loads as an ADATA chunk, else the conversion of sourceFileName is refused (an exception
    // naming both; the open error of one that cannot be read).
    TLaterPartFiles(std::string sourceFileName, std::string firstFileName, TCheck check);

    // Makes room for partCount new parts: checks, as above, the files at the names 2 to
    // partCount and those from partCount + 1 up to the first missing number, then removes them
    // all, the highest number first. onRemoved is told of each, and whether a new part takes
    // its name. EStreamError when one cannot be removed.
    void MakeRoom(unsigned partCount, const std::function<void(const std::string&, bool)>& onRemoved) const;

private:
    void Check(const std::string& fileName) const;

    std::string sourceFileName_;
    std::string firstFileName_;
    TCheck check_;
};

}  // namespace rawlog
