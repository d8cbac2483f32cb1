#pragma once
// Names a user may give files that look like the temporaries a replaced file has beside it,
// with a stem, a number and ".tmp", but that no stream for out.adata made: what removes a
// killed stream's leftovers for out.adata must keep every one of them.

#include <string>
#include <vector>

namespace fw::testing {

inline std::vector<std::string> LookAlikeTemporaries()
{
    return {
        ".notes.2024.tmp",          ".thesis.tex.3.tmp",      ".raw.1.tmp", ".a.1.tmp", ".log.adata.77.tmp",
        ".out.adata.123456789.tmp", ".results.csv.31337.tmp",
    };
}

}  // namespace fw::testing
