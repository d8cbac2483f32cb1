// make-counter-file FILE MIB: writes MIB MiB of counting words with a gap every 256 MiB, the
// input of the scan benchmark.
#include <cstdint>
#include <iostream>
#include <string>

#include "framework/LittleEndian.h"
#include "framework/Streams.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: make-counter-file FILE MIB\n";
        return 2;
    }
    constexpr std::uint64_t ChunkWords = 1 << 20;
    constexpr std::uint64_t GapEveryWords = 64 << 20;
    const std::uint64_t totalWords = std::stoull(argv[2]) << 18;
    fw::TFileStream file(argv[1], fw::TFileMode::CreateExclusive);
    std::string chunk(fw::WordSize * ChunkWords, '\0');
    std::uint32_t word = 0;
    for (std::uint64_t start = 0; start < totalWords; start += ChunkWords) {
        for (std::uint64_t i = 0; i < ChunkWords; ++i) {
            const std::uint64_t index = start + i;
            // Well inside a block, so the gaps exercise the single-word path and not a block edge.
            if (index % GapEveryWords == GapEveryWords / 2 + 12345)
                word += 3;
            fw::PutLE32(chunk.data() + fw::WordSize * i, word++);
        }
        file.WriteBuffer(chunk.data(), chunk.size());
    }
}
