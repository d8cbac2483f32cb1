// sorvane-scan under a terminal, which script(1) gives it: POSIX only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using fw::testing::ShellQuoted;
using fw::testing::TempFolder;
using gapscan::testing::CountingWords;
using testing::EndsWith;
using testing::HasSubstr;
using TRun = fw::testing::TProgramRun;

// Three blocks, so a terminal is shown the bar.
constexpr std::size_t SeveralBlocks = 3 * 65536;

// The other side of the file rule: under a terminal (script(1) gives the program one) the bar
// is drawn on standard error and erased again before the report ends.
TEST(SorvaneScan, TerminalIsShownTheBarAndItsErasure)
{
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "script(1) is not installed";
    TempFolder folder;
    const std::string file = folder.Write("counter.bin", CountingWords(0, SeveralBlocks));
    const std::string command = fw::testing::ShellQuoted(SORVANE_SCAN_PROGRAM) + " " + fw::testing::ShellQuoted(file);
    const TRun run = fw::testing::RunProgram("/usr/bin/script", {"-qec", command, "/dev/null"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_THAT(run.Out, HasSubstr("\r[----------------------------------------]   0%"));
    EXPECT_THAT(run.Out, HasSubstr("\r\x1b[K30000 total samples.\r\n"));
}

// With standard output redirected the report lines go to the file, and the bar, alone on the
// terminal, stays drawn until the scan ends. The input stalls half-way, so that the bar is
// drawn again after the first gap: each gap line would otherwise have wiped it.
TEST(SorvaneScan, RedirectedReportLeavesTheBarOnTheTerminal)
{
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "script(1) is not installed";
    TempFolder folder;
    const std::string before = folder.Write("before.bin", CountingWords(0, 65536) + CountingWords(100000, 65536));
    const std::string after = folder.Write("after.bin", CountingWords(200000, 65536));
    const std::string report = folder.PathOf("report.txt");
    const std::string command = "{ cat " + ShellQuoted(before) + "; sleep 0.5; cat " + ShellQuoted(after) + "; } | "
        + ShellQuoted(SORVANE_SCAN_PROGRAM) + " - >" + ShellQuoted(report);
    const TRun run = fw::testing::RunProgram("/usr/bin/script", {"-qec", command, "/dev/null"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Out, HasSubstr("\r0 words read"));
    EXPECT_THAT(run.Out, HasSubstr("\r196608 words read"));
    const std::string erasure = "\r\x1b[K";
    EXPECT_THAT(run.Out, EndsWith(erasure));
    EXPECT_EQ(run.Out.find(erasure), run.Out.size() - erasure.size()) << "the bar was erased before the scan ended";
    EXPECT_EQ(TempFolder::Read(report),
              "[10000] skipped 86A0 from FFFF to 186A0.\n"
              "[20000] skipped 86A0 from 2869F to 30D40.\n"
              "30000 total samples.\n");
}

}  // namespace
