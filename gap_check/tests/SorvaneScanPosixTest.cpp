// sorvane-scan on what only a POSIX system gives it: file names of any bytes, a standard
// input that is closed or a folder, and a heap that runs out where the test says
// (HEAP_LIMIT of the heap-limited build).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/LittleEndian.h"
#include "framework/SystemErrorText.h"
#include "framework/testing/RunProgram.h"
#include "framework/testing/TempFolder.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using fw::testing::ShellQuoted;
using fw::testing::TempFolder;
using gapscan::testing::CountingWords;
using TRun = fw::testing::TProgramRun;

TRun RunIn(const TempFolder& folder, const std::string& program, const std::vector<std::string>& arguments,
           const std::vector<std::string>& environment = {})
{
    fw::testing::TRunOptions options;
    options.Folder = folder.Path().string();
    options.Environment = environment;
    return fw::testing::RunProgram(program, arguments, options);
}

// The JSON line as the report was made before it was written as the scan went: the whole
// document built as a tree from the words and dumped at once.
std::string JsonDocument(const std::string& fileName, const std::string& bytes)
{
    const std::size_t count = bytes.size() / 4;
    const auto word = [&bytes](std::size_t i) { return fw::GetLE32(bytes.data() + 4 * i); };
    nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
    for (std::size_t j = 1; j < count; ++j)
        if (word(j) != word(j - 1) + 1)
            gaps.push_back({{"index", std::uint64_t{j}},
                            {"gap", static_cast<std::int32_t>(word(j) - word(j - 1) - 1)},
                            {"from", word(j - 1)},
                            {"to", word(j)}});
    const nlohmann::ordered_json report = {
        {"file", fileName}, {"words", static_cast<std::int64_t>(count)}, {"start", count == 0 ? 0u : word(0)},
        {"gaps", gaps},     {"total", static_cast<std::int64_t>(count)},
    };
    return report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Words from a small linear congruential generator: a gap at nearly every one.
std::string GarbledWords(std::size_t count)
{
    std::string bytes(4 * count, '\0');
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        fw::PutLE32(bytes.data() + 4 * i, state);
    }
    return bytes;
}

TEST(SorvaneScan, JsonIsByteForByteTheDocumentOfTheWholeReport)
{
    TempFolder folder;
    const std::string names[] = {"plain.bin", "quote\" and \\ back.bin", "tab\tcontrol\x01.bin", "bad\xff\xfename.bin",
                                 "caf\xc3\xa9 \xe2\x82\xac.bin"};
    const std::string contents[] = {
        "",
        "\x05\x00\x00",
        CountingWords(0x7FFFFFFE, 5),
        CountingWords(1, 65536) + CountingWords(70000, 3) + CountingWords(7, 1) + CountingWords(7, 2),
        GarbledWords(5000),
    };
    for (const std::string& name : names)
        for (const std::string& bytes : contents) {
            folder.Write(name, bytes);
            const TRun run = RunIn(folder, SORVANE_SCAN_PROGRAM, {"--json", name});
            EXPECT_EQ(run.Status, bytes.size() < 8 || bytes.size() == 4 * 5 ? 0 : 1) << name;
            EXPECT_TRUE(run.Out == JsonDocument(name, bytes)) << name << ", " << bytes.size() << " bytes";
            EXPECT_EQ(run.Err, "");
        }
}

// 100,000 gaps would need megabytes were they kept; a mebibyte of heap is all there is.
TEST(SorvaneScan, EveryFormOfTheReportFitsInAFixedHeap)
{
    TempFolder folder;
    folder.Write("garbled.bin", GarbledWords(100000));
    for (const std::string form : {"--json", "--quiet", "--text"}) {
        std::vector<std::string> arguments = {form, "garbled.bin"};
        if (form == "--text")
            arguments.erase(arguments.begin());
        const TRun limited = RunIn(folder, HEAP_LIMITED_SORVANE_SCAN, arguments, {"HEAP_LIMIT=1048576"});
        EXPECT_EQ(limited.Status, 1) << form << ": " << limited.Err;
        EXPECT_EQ(limited.Err, "") << form;
        // Megabytes of report: compared without printing them.
        EXPECT_TRUE(limited.Out == RunIn(folder, SORVANE_SCAN_PROGRAM, arguments).Out) << form;
    }
}

// A kilobyte runs out while the arguments are read, 100 KiB at the scan's block buffer.
TEST(SorvaneScan, MemoryRunningOutAnywhereIsAFailureNotAnAbort)
{
    TempFolder folder;
    folder.Write("counter.bin", CountingWords(0, 10));
    for (const std::string limit : {"1024", "102400"})
        for (const std::string form : {"--json", "--quiet", "--text"}) {
            std::vector<std::string> arguments = {form, "counter.bin", "counter.bin"};
            if (form == "--text")
                arguments.erase(arguments.begin());
            const TRun run = RunIn(folder, HEAP_LIMITED_SORVANE_SCAN, arguments, {"HEAP_LIMIT=" + limit});
            EXPECT_EQ(run.Status, 2) << limit << " " << form;
            EXPECT_EQ(run.Err, "sorvane-scan: Out of memory.\n") << limit << " " << form;
        }
}

// A standard input the system cannot read fails with the system's reason, as a file does.
TEST(SorvaneScan, StandardInputThatCannotBeReadIsReportedWithTheSystemsReason)
{
    TempFolder folder;
    const std::string program = ShellQuoted(SORVANE_SCAN_PROGRAM);
    const struct {
        const char* Name;
        std::string Command;
        int Error;
    } cases[] = {
        {"closed", "exec " + program + " - <&-", EBADF},
        {"a folder", "exec " + program + " - <" + ShellQuoted(folder.Path().string()), EISDIR},
    };
    for (const auto& c : cases) {
        const TRun run = fw::testing::RunProgram("/bin/sh", {"-c", c.Command});
        EXPECT_EQ(run.Status, 2) << c.Name;
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_EQ(run.Err, "sorvane-scan: Stream read error: " + fw::SystemErrorText(c.Error) + ".\n") << c.Name;
    }
}

}  // namespace
