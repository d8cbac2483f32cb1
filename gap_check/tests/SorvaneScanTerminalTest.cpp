// sorvane-scan under a terminal, which script(1) gives it: POSIX only.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using fw::testing::TempFolder;
using gapscan::testing::CountingWords;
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

}  // namespace
