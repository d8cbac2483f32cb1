#pragma once
// The files at the names of a split conversion's later parts ("log.2.adata", "log.3.adata",
// ...). Those that an earlier split to the same output wrote are known by their tie to the
// file at the output's name (adata/AdataSplit.h): a new conversion to that name replaces or
// removes them, so that none of the old recording's parts is left to seem a part of the new
// one. Any other file at such a name is not the conversion's to touch: it is left alone, and
// a split that needs its name is refused. The new parts are all written under temporary names
// first, then the earlier split's later parts are removed, the highest number first, and only
// then do the new parts take their names, the first first. Killed at any point, the names
// hold the first parts of the old recording or of the new one, which readers find incomplete
// by their tie.

#include <functional>
#include <string>
#include <vector>

namespace rawlog {

class TLaterPartFiles {
public:
    // Called with each file that the conversion would replace or remove, before it does, and
    // with each other file in the way of a new part; what it throws refuses the conversion.
    using TCheck = std::function<void(const std::string& fileName)>;

    // Finds the later parts of the split that firstFileName holds now, if it holds one, and
    // checks each of them, before the conversion starts.
    TLaterPartFiles(std::string sourceFileName, std::string firstFileName, TCheck check);

    // Makes room for partCount new parts (1 for a conversion into one file): every file at the
    // names 2 to partCount must be a later part of the split that firstFileName holds, else the
    // conversion of sourceFileName is refused (an exception naming both); then that split's
    // later parts, as found now and checked again, are removed, the highest number first.
    // onRemoved is told of each, and whether a new part takes its name. EStreamError when one
    // cannot be removed.
    void MakeRoom(unsigned partCount, const std::function<void(const std::string&, bool)>& onRemoved) const;

private:
    // The numbers of the later parts of the split firstFileName holds, from 2 on, up to the
    // first missing name past through; checked with check_.
    std::vector<unsigned> EarlierSplitParts(unsigned through) const;

    std::string sourceFileName_;
    std::string firstFileName_;
    TCheck check_;
};

}  // namespace rawlog
