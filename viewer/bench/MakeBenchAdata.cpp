// make-bench-adata FILE: writes the benchmarks' largest ADATA file.
#include <cstdio>
#include <exception>

#include "framework/ErrorText.h"
#include "framework/Streams.h"
#include "viewer/bench/BenchAdata.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: make-bench-adata FILE\n", stderr);
        return 2;
    }
    try {
        fw::TFileStream file(argv[1], fw::TFileMode::CreateExclusive);
        adataview::bench::LargestAdataChunk()->SaveToStream(file);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-bench-adata: %s\n", fw::ExceptionMessage(error).c_str());
        return 1;
    }
    return 0;
}
