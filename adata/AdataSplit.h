#pragma once
// What ties the files of a split together: a log longer than one file takes becomes several
// files, and each of them carries three header entries, between the range texts and
// "ScanCt", that say which recording it belongs to and where in it. A file of its own
// (every conversion of a log that fits in one file) has none and keeps the bytes it always had.
//
//   "SplitId"     the recording's identifier, 32 hexadecimal digits drawn at random for each
//                 split, the same in all its parts
//   "SplitPart"   the part's number in decimal, 1 for the first
//   "SplitFinal"  "1" in the recording's last part, "0" in the others
//
// Readers join a file to a recording only when these say it belongs there, and the
// conversion removes only the parts of the split its output held before.

#include <optional>
#include <string>
#include <string_view>

#include "container/DIFFChunk.h"

namespace adata {

inline constexpr std::string_view SplitIdName = "SplitId";
inline constexpr std::string_view SplitPartName = "SplitPart";
inline constexpr std::string_view SplitFinalName = "SplitFinal";

struct TSplitTie {
    std::string Id;
    unsigned Part = 0;  // from 1
    bool Final = false;
    bool operator==(const TSplitTie&) const = default;
};

// A new recording's identifier, random.
std::string NewSplitId();

// Appends the three entries; the conversion then appends "ScanCt".
void SetSplitTie(diffchunks::TDIFFChunk& chunk, const TSplitTie& tie);

// The tie a chunk's head carries; nothing when it has none, or entries that are not as the
// conversion writes them (each once, an identifier of 32 hexadecimal digits, a part number
// from 1 without leading zeros, a final flag of "0" or "1").
std::optional<TSplitTie> SplitTieOf(const diffchunks::TDIFFChunk& head);

// Whether name is one of the three.
bool IsSplitTieName(std::string_view name);

}  // namespace adata
