// Runs the built sorvane-scan on files in a temporary folder. Its standard error is a file
// here, never a terminal, so no run may leave a progress bar in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using fw::testing::TempFolder;
using gapscan::testing::CountingWords;
using testing::HasSubstr;
using testing::StartsWith;
using TRun = fw::testing::TProgramRun;

TRun RunScan(const std::vector<std::string>& arguments, bool outputRefused = false)
{
    fw::testing::TRunOptions options;
    options.OutputRefused = outputRefused;
    return fw::testing::RunProgram(SORVANE_SCAN_PROGRAM, arguments, options);
}

// Three blocks, so a terminal would be shown the bar.
constexpr std::size_t SeveralBlocks = 3 * 65536;

TEST(SorvaneScan, CountingFileExitsZeroWithTheReportOnStandardOutput)
{
    TempFolder folder;
    const TRun run = RunScan({folder.Write("counter.bin", CountingWords(0, SeveralBlocks))});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out, "30000 total samples.\n");
    EXPECT_EQ(run.Err, "");
}

TEST(SorvaneScan, GapExitsOne)
{
    TempFolder folder;
    const std::string file = folder.Write("counter.bin", CountingWords(1, 65536) + CountingWords(70000, SeveralBlocks));
    const TRun run = RunScan({file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "Starts on 1.\n[10000] skipped 116F from 10000 to 11170.\n40000 total samples.\n");
    EXPECT_EQ(run.Err, "");
}

TEST(SorvaneScan, FailedScanExitsTwoWithTheMessageEndedByAFullStop)
{
    TempFolder folder;
    const std::string missing = folder.PathOf("missing.bin");
    const TRun run = RunScan({missing});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "sorvane-scan: Cannot open file " + missing + ".\n");
}

TEST(SorvaneScan, UsageErrorsExitTwoWithTheUsageOnStandardError)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {"a.bin", "b.bin"}, {"--frobnicate", "a.bin"}}) {
        const TRun run = RunScan(arguments);
        EXPECT_EQ(run.Status, 2) << arguments.size();
        EXPECT_EQ(run.Out, "") << arguments.size();
        EXPECT_THAT(run.Err, StartsWith("sorvane-scan: ")) << arguments.size();
        EXPECT_THAT(run.Err, HasSubstr("Usage: sorvane-scan [OPTIONS] FILE")) << arguments.size();
    }
}

TEST(SorvaneScan, HelpExitsZeroWithTheUsageOnStandardOutput)
{
    const TRun run = RunScan({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Out, HasSubstr("Usage: sorvane-scan [OPTIONS] FILE"));
    EXPECT_EQ(run.Err, "");
}

TEST(SorvaneScan, ReportThatCannotBeWrittenExitsTwo)
{
    TempFolder folder;
    const std::string counting = folder.Write("counting.bin", CountingWords(0, SeveralBlocks));
    const std::string gap = folder.Write("gap.bin", CountingWords(1, 65536) + CountingWords(70000, SeveralBlocks));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{counting}, {gap}, {"--help"}}) {
        const TRun run = RunScan(arguments, true);
        EXPECT_EQ(run.Status, 2) << arguments.front();
        EXPECT_EQ(run.Err, "sorvane-scan: Stream write error.\n") << arguments.front();
    }
}

}  // namespace
