// read-alignment-bench FILE ROUNDS: reads the warm FILE whole through a file stream in blocks
// of 256 KiB, into a buffer of the reads' own (TLargeVector) and into the same buffer 16 and
// 64 bytes on, the three taken in turn ROUNDS times; prints each one's median in ms and
// GiB/s. Were the reads' buffers to lose their alignment, the second line shows the cost.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/LargeVector.h"
#include "framework/Streams.h"

namespace {

constexpr std::size_t BlockBytes = 256 * 1024;

double SecondsToRead(const std::string& fileName, char* buffer)
{
    const auto start = std::chrono::steady_clock::now();
    fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
    while (file.Read(buffer, BlockBytes) == BlockBytes) {}
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: read-alignment-bench FILE ROUNDS\n");
        return 2;
    }
    const std::string fileName = argv[1];
    const int rounds = std::max(1, std::atoi(argv[2]));
    const double gib =
        static_cast<double>(fw::TFileStream(fileName, fw::TFileMode::OpenReadShareDenyNone).Size()) / (1 << 30);
    fw::TLargeVector<char> buffer(BlockBytes + fw::PageSize);
    const std::size_t offsets[] = {0, 16, 64};
    std::vector<double> seconds[std::size(offsets)];
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < std::size(offsets); ++i)
            seconds[i].push_back(SecondsToRead(fileName, buffer.data() + offsets[i]));
    for (std::size_t i = 0; i < std::size(offsets); ++i) {
        std::sort(seconds[i].begin(), seconds[i].end());
        const double median = seconds[i][seconds[i].size() / 2];
        std::printf("read into the buffer %s%-3zu %8.1f ms  %5.2f GiB/s\n", offsets[i] == 0 ? "itself " : "+ ",
                    offsets[i], median * 1e3, gib / median);
    }
}
