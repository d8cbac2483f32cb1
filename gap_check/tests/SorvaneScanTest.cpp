// Runs the built sorvane-scan on files in a temporary folder. Its standard error is a file
// here, never a terminal, so no run may leave a progress bar in it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/testing/RunProgram.h"
#include "framework/testing/SystemReasons.h"
#include "framework/testing/TempFolder.h"
#include "gap_check/ReportLines.h"
#include "gap_check/tests/CounterWords.h"

namespace {

using fw::testing::MissingFileReason;
using fw::testing::TempFolder;
using gapscan::testing::CountingWords;
using testing::HasSubstr;
using testing::StartsWith;
using TRun = fw::testing::TProgramRun;

// Runs the program without a shell, each argument passed as one element. With outputRefused the
// run's standard output takes no writes, which is how the write error is brought about.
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
    // Counts are hexadecimal: 3 * 65536 = 196608 = 0x30000. A counter that starts on 0 gets no
    // line about its first value.
    EXPECT_EQ(run.Out, "30000 total samples.\n");
    EXPECT_EQ(run.Err, "");
}

TEST(SorvaneScan, GapExitsOne)
{
    TempFolder folder;
    // The gap falls exactly between two blocks, so the last word of one block must be remembered
    // for the next. That word is 65536 (10000 in hexadecimal) and the next is 70000 (11170), which
    // skips 70000 - 65536 - 1 = 4463 values (116F).
    const std::string file = folder.Write("counter.bin", CountingWords(1, 65536) + CountingWords(70000, SeveralBlocks));
    const TRun run = RunScan({file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "Starts on 1.\n[10000] skipped 116F from 10000 to 11170.\n40000 total samples.\n");
    EXPECT_EQ(run.Err, "");
}

// Starts high, jumps forward past the sign, goes back, repeats a value: every kind of fact.
std::string EventfulCounter()
{
    // The words are 7FFFFFFE, 7FFFFFFF, 80000000, 5, 6, 6, 100 and on. Passing from 7FFFFFFF to
    // 80000000 is no gap, since the words count as unsigned. The gaps are at index 3, at index 5
    // (the repeat, -1) and at index 6 (100 - 6 - 1 = 93).
    return CountingWords(0x7FFFFFFE, 3) + CountingWords(5, 2) + CountingWords(6, 1) + CountingWords(100, 65536);
}

// The text report made back from the JSON one, with the report's own line rules.
std::string TextFromJson(const nlohmann::json& report)
{
    std::string text;
    // The text report says nothing about a start of 0. JSON holds the words as unsigned numbers
    // and the text shows them signed, hence the casts: 2147483648 becomes -80000000.
    if (report.at("start").get<std::uint32_t>() != 0)
        text += gapscan::FirstValueLine(static_cast<std::int32_t>(report.at("start").get<std::uint32_t>())) + "\n";
    for (const auto& gap : report.at("gaps"))
        text += gapscan::GapLine(gap.at("index").get<std::uint64_t>(), gap.at("gap").get<std::int32_t>(),
                                 static_cast<std::int32_t>(gap.at("from").get<std::uint32_t>()),
                                 static_cast<std::int32_t>(gap.at("to").get<std::uint32_t>()))
            + "\n";
    return text + gapscan::TotalLine(report.at("total").get<std::uint64_t>()) + "\n";
}

TEST(SorvaneScan, JsonReportHoldsTheFactsOfTheTextReport)
{
    TempFolder folder;
    const std::string file = folder.Write("counter.bin", EventfulCounter());
    const TRun text = RunScan({file});
    const TRun json = RunScan({"--json", file});

    EXPECT_EQ(json.Status, text.Status);
    EXPECT_EQ(json.Status, 1);
    EXPECT_EQ(json.Err, "");
    // The whole report must be one line, ended by the only newline. The assertion stops the test
    // here, before anything else is parsed.
    ASSERT_EQ(std::count(json.Out.begin(), json.Out.end(), '\n'), 1) << json.Out;
    const nlohmann::json report = nlohmann::json::parse(json.Out);
    EXPECT_EQ(report.at("file"), file);
    EXPECT_EQ(report.at("words"), 3 + 2 + 1 + 65536);
    EXPECT_EQ(report.at("start"), 0x7FFFFFFEu);
    // The gap is the 32-bit difference read as signed: 5 - 0x80000000 - 1 wraps to 0x80000004,
    // which is -2147483644.
    EXPECT_EQ(report.at("gaps").at(0),
              (nlohmann::json{{"index", 3}, {"gap", -2147483644}, {"from", 0x80000000u}, {"to", 5}}));
    // Rebuilding the text from the JSON compares every fact at once: a gap missing from either
    // report, or a differing number, makes the texts differ.
    EXPECT_EQ(TextFromJson(report), text.Out);
}

// "-" is standard input, a pipe whose word count comes at its end: the JSON report gives it
// after the gaps.
TEST(SorvaneScan, DashScansStandardInput)
{
    TempFolder folder;
    const std::string file = folder.Write("counter.bin", EventfulCounter());
    const TRun fromFile = RunScan({file});
    fw::testing::TRunOptions piped;
    // The run reads this file as its standard input, so the reports must equal those of the same
    // file given by name, except for the name itself.
    piped.Input = file;

    const TRun text = fw::testing::RunProgram(SORVANE_SCAN_PROGRAM, {"-"}, piped);
    EXPECT_EQ(text.Status, 1);
    EXPECT_EQ(text.Err, "");
    EXPECT_EQ(text.Out, fromFile.Out);

    const TRun json = fw::testing::RunProgram(SORVANE_SCAN_PROGRAM, {"--json", "-"}, piped);
    EXPECT_EQ(json.Status, 1);
    EXPECT_EQ(json.Err, "");
    const nlohmann::json report = nlohmann::json::parse(json.Out);
    EXPECT_EQ(report.at("file"), "-");
    EXPECT_EQ(report.at("words"), 3 + 2 + 1 + 65536);
    EXPECT_EQ(TextFromJson(report), fromFile.Out);
}

TEST(SorvaneScan, SeveralFilesAreHeadedAndExitWithTheWorstStatus)
{
    TempFolder folder;
    const std::string counting = folder.Write("counting.bin", CountingWords(0, 4));
    const std::string gap = folder.Write("gap.bin", EventfulCounter());
    const std::string missing = folder.PathOf("missing.bin");

    const TRun two = RunScan({counting, gap});
    EXPECT_EQ(two.Status, 1);
    // With more than one file each report gets a heading, and a blank line parts it from the one
    // before. The gap file's part must be exactly what a run on that file alone prints.
    EXPECT_EQ(two.Out, "==> " + counting + " <==\n4 total samples.\n\n==> " + gap + " <==\n" + RunScan({gap}).Out);

    // The file that fails comes first, to show that the next one is still scanned and that its
    // status of 0 does not replace the 2. The heading of the missing file is printed although no
    // report follows it.
    const TRun failing = RunScan({missing, counting});
    EXPECT_EQ(failing.Status, 2);
    EXPECT_EQ(failing.Out, "==> " + missing + " <==\n\n==> " + counting + " <==\n4 total samples.\n");
    EXPECT_EQ(failing.Err, "sorvane-scan: Cannot open file " + missing + ": " + MissingFileReason() + ".\n");

    const TRun json = RunScan({"--json", counting, gap});
    EXPECT_EQ(json.Status, 1);
    // JSON output has no headings or blank lines, just one document on a line for each file, so a
    // reader can split it at the newlines.
    ASSERT_EQ(std::count(json.Out.begin(), json.Out.end(), '\n'), 2);
    EXPECT_EQ(nlohmann::json::parse(json.Out.substr(0, json.Out.find('\n'))).at("file"), counting);
}

TEST(SorvaneScan, QuietPrintsNothingAndOnlySetsTheStatus)
{
    TempFolder folder;
    const std::string counting = folder.Write("counting.bin", CountingWords(0, 4));
    const std::string gap = folder.Write("gap.bin", EventfulCounter());
    const struct {
        std::vector<std::string> Arguments;
        int Status;
    } cases[] = {{{"-q", counting}, 0}, {{"--quiet", counting, gap}, 1}};
    for (const auto& row : cases) {
        const TRun run = RunScan(row.Arguments);
        EXPECT_EQ(run.Status, row.Status) << row.Arguments.size();
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "");
    }
}

TEST(SorvaneScan, FailedScanExitsTwoWithTheMessageEndedByAFullStop)
{
    TempFolder folder;
    const std::string missing = folder.PathOf("missing.bin");
    const TRun run = RunScan({missing});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "sorvane-scan: Cannot open file " + missing + ": " + MissingFileReason() + ".\n");
}

TEST(SorvaneScan, UsageErrorsExitTwoWithOneLineAndAPointerToHelp)
{
    // Both mistakes end with 2, the status of a failed scan, so that a caller cannot take them for
    // gaps, which give 1.
    const struct {
        std::vector<std::string> Arguments;
        std::string Err;
    } cases[] = {
        {{}, "sorvane-scan: FILE is required\nTry 'sorvane-scan --help'.\n"},
        {{"--frobnicate", "a.bin"},
         "sorvane-scan: The following argument was not expected: --frobnicate\n"
         "Try 'sorvane-scan --help'.\n"},
    };
    for (const auto& row : cases) {
        const TRun run = RunScan(row.Arguments);
        EXPECT_EQ(run.Status, 2) << row.Err;
        EXPECT_EQ(run.Out, "") << row.Err;
        EXPECT_EQ(run.Err, row.Err);
    }
}

TEST(SorvaneScan, HelpExitsZeroWithTheUsageOnStandardOutput)
{
    const TRun help = RunScan({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_THAT(help.Out, HasSubstr("Usage: sorvane-scan [OPTIONS] FILE..."));
    EXPECT_EQ(help.Err, "");
}

TEST(SorvaneScan, ReportThatCannotBeWrittenExitsTwo)
{
    TempFolder folder;
    const std::string counting = folder.Write("counting.bin", CountingWords(0, SeveralBlocks));
    const std::string gap = folder.Write("gap.bin", CountingWords(1, 65536) + CountingWords(70000, SeveralBlocks));
    // The first element spells out its type because the list takes its element type from it; the
    // braces of the other two have none of their own.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{counting}, {gap}, {"--help"}}) {
        const TRun run = RunScan(arguments, true);
        // The file with a gap would end with 1 if its report could be written; the failed write
        // outranks that. The help text is held to the same rule.
        EXPECT_EQ(run.Status, 2) << arguments.front();
        EXPECT_EQ(run.Err, "sorvane-scan: Stream write error: " + fw::testing::OutputRefusedReason() + ".\n")
            << arguments.front();
    }
}

}  // namespace
