// make-bench-adata FILE [PARTS]: writes the benchmarks' largest ADATA file, or a recording of
// PARTS such files: FILE and the later parts beside it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "adata/AdataRecording.h"
#include "adata/AdataSplit.h"
#include "framework/ErrorText.h"
#include "framework/Streams.h"
#include "viewer/bench/BenchAdata.h"

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, which the check below turns into the usage message;
    // argv[2] is read only when it is there.
    const unsigned parts = argc == 3 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;
    if ((argc != 2 && argc != 3) || parts < 1) {
        std::fputs("usage: make-bench-adata FILE [PARTS]\n", stderr);
        return 2;
    }
    try {
        const std::string splitId = adata::NewSplitId();
        for (unsigned part = 0; part < parts; ++part) {
            fw::TFileStream file(adata::PartFileName(argv[1], part + 1), fw::TFileMode::CreateExclusive);
            // The parts share one splitId and count from 1, the last one flagged: of 3 parts, 1
            // and 2 get false and 3 gets true. A lone file gets no tie. LargestAdataChunk counts
            // from 0.
            const auto tie =
                parts == 1 ? std::nullopt : std::optional<adata::TSplitTie>({splitId, part + 1, part + 1 == parts});
            adataview::bench::LargestAdataChunk(part, tie)->SaveToStream(file);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-bench-adata: %s\n", fw::ExceptionMessage(error).c_str());
        return 1;
    }
    return 0;
}
