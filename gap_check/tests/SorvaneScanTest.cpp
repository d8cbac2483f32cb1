// Runs the built sorvane-scan on files in a temporary folder. Its standard error is always a
// pipe here, read back through popen, so no run may leave a progress bar in it.
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/LittleEndian.h"
#include "framework/testing/TempFolder.h"

namespace {

using fw::testing::TempFolder;
using testing::HasSubstr;
using testing::StartsWith;

struct TRun {
    int status;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

TRun RunCommand(const TempFolder& folder, const std::string& command)
{
    const std::string out = folder.PathOf("stdout.txt");
    std::FILE* pipe = ::popen((command + " 2>&1 >" + Quoted(out)).c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot start " + command);
    std::string err;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        err.append(chunk, n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, TempFolder::Read(out), err};
}

TRun RunScan(const TempFolder& folder, const std::string& arguments)
{
    return RunCommand(folder, Quoted(SORVANE_SCAN_PROGRAM) + " " + arguments);
}

std::string Counting(std::uint32_t first, std::size_t count)
{
    std::string bytes(4 * count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        fw::PutLE32(bytes.data() + 4 * i, first + static_cast<std::uint32_t>(i));
    return bytes;
}

// Three blocks, so a terminal would be shown the bar.
constexpr std::size_t SeveralBlocks = 3 * 65536;

TEST(SorvaneScan, CountingFileExitsZeroWithTheReportOnStandardOutput)
{
    TempFolder folder;
    const TRun run = RunScan(folder, Quoted(folder.Write("counter.bin", Counting(0, SeveralBlocks))));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "30000 total samples.\n");
    EXPECT_EQ(run.err, "");
}

TEST(SorvaneScan, GapExitsOne)
{
    TempFolder folder;
    const std::string file = folder.Write("counter.bin", Counting(1, 65536) + Counting(70000, SeveralBlocks));
    const TRun run = RunScan(folder, Quoted(file));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Starts on 1.\n[10000] skipped 116F from 10000 to 11170.\n40000 total samples.\n");
    EXPECT_EQ(run.err, "");
}

TEST(SorvaneScan, FailedScanExitsTwoWithTheMessageEndedByAFullStop)
{
    TempFolder folder;
    const std::string missing = folder.PathOf("missing.bin");
    const TRun run = RunScan(folder, Quoted(missing));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "sorvane-scan: Cannot open file " + missing + ".\n");
}

TEST(SorvaneScan, UsageErrorsExitTwoWithTheUsageOnStandardError)
{
    TempFolder folder;
    for (const std::string arguments : {"", "a.bin b.bin", "--frobnicate a.bin"}) {
        const TRun run = RunScan(folder, arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_THAT(run.err, StartsWith("sorvane-scan: ")) << arguments;
        EXPECT_THAT(run.err, HasSubstr("Usage: sorvane-scan [OPTIONS] FILE")) << arguments;
    }
}

TEST(SorvaneScan, HelpExitsZeroWithTheUsageOnStandardOutput)
{
    TempFolder folder;
    const TRun run = RunScan(folder, "--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("Usage: sorvane-scan [OPTIONS] FILE"));
    EXPECT_EQ(run.err, "");
}

// The other side of the pipe rule: under a terminal (script(1) gives the program one) the bar
// is drawn on standard error and erased again before the report ends.
TEST(SorvaneScan, TerminalIsShownTheBarAndItsErasure)
{
    if (!std::filesystem::exists("/usr/bin/script"))
        GTEST_SKIP() << "script(1) is not installed";
    TempFolder folder;
    const std::string file = folder.Write("counter.bin", Counting(0, SeveralBlocks));
    const TRun run =
        RunCommand(folder, "/usr/bin/script -qec \"" + Quoted(SORVANE_SCAN_PROGRAM) + " " + Quoted(file) + "\" /dev/null");
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("\r[----------------------------------------]   0%"));
    EXPECT_THAT(run.out, HasSubstr("\r\x1b[K30000 total samples.\r\n"));
}

}  // namespace
