// Linux alone: resident memory is read from /proc.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "adata/AdataRecording.h"
#include "adata/AdataRecordingReads.h"
#include "viewer/OverviewPass.h"
#include "viewer/tests/OverviewTesting.h"

namespace adataview {
namespace {

constexpr std::size_t PartWords = std::size_t{8} << 20;  // 32 MiB of data
constexpr unsigned Parts = 16;                           // 512 MiB in all
constexpr std::size_t MemoryBound = std::size_t{64} << 20;

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A recording eight times the bound: the pass's resident memory grows by less than the bound
// all along, though it reads every word.
TEST(OverviewMemory, ThePassOfARecordingManyTimesTheBoundStaysUnderIt)
{
    const fw::testing::TempFolder folder;
    const adata::TRecording recording =
        adata::FindRecording(overviewtesting::WriteLongRecording(folder, Parts, PartWords));
    ASSERT_EQ(recording.PartFileNames.size(), Parts);
    TLiveOverview live(recording, adata::ReadPartLayouts(recording));
    const std::size_t before = ResidentBytes();
    std::size_t peak = before;
    const std::atomic<bool> stop{false};
    std::thread pass([&] { RunOverviewPass(live, stop); });
    while (!live.Snapshot().Complete) {
        peak = std::max(peak, ResidentBytes());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pass.join();

    EXPECT_EQ(live.Snapshot().WordsRead, PartWords * Parts);
    EXPECT_EQ(live.Overview().Channels.size(), 4u);
    EXPECT_LT(peak - before, MemoryBound) << peak - before << " bytes more";
}

}  // namespace
}  // namespace adataview
