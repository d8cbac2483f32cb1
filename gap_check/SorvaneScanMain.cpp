// sorvane-scan FILE...: the counter-gap scan from the command line. Prints the report lines as
// the checker window shows them, one per line on standard output (or one JSON object per file
// with --json, or nothing with --quiet), and exits with the worst status of its files: 0 when
// the count never breaks, 1 when a report has a gap line, 2 when a scan, the arguments or the
// output of the report fail.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "framework/ConsoleOutput.h"
#include "framework/Exception.h"
#include "framework/Platform.h"
#include "framework/cli/CommandLine.h"
#include "gap_check/GapScan.h"
#include "gap_check/ReportLines.h"
#include "gap_check/ScanJson.h"
#include "gap_check/ScanProgressBar.h"

namespace {

constexpr int ExitCounting = 0;
constexpr int ExitGaps = 1;
constexpr int ExitFailed = 2;

constexpr const char* ProgramName = "sorvane-scan";

enum class TReportForm { Text, Json, Quiet };

// Scans one file and prints its report in the form asked for; gives its exit status.
int ScanOne(const std::string& fileName, TReportForm form, bool showProgress)
{
    std::unique_ptr<gapscan::TScanProgressBar> progress;
    if (showProgress)
        progress = std::make_unique<gapscan::TScanProgressBar>(std::cerr, std::cout);

    bool gapFound = false;
    gapscan::TScanFacts facts;
    facts.FileName = fileName;
    gapscan::TGapScanEvents events;
    gapscan::CollectScanFacts(events, facts);
    if (progress) {
        events.OnWordCount = [&](std::int64_t count) {
            facts.Words = count;
            progress->SetTotal(count);
        };
        events.OnBlock = [&](std::int64_t index) { progress->Show(index); };
    }
    events.OnLine = [&](const std::string& line) {
        gapFound = gapFound || gapscan::IsGapLine(line);
        if (form != TReportForm::Text)
            return;
        if (progress)
            progress->Erase();
        std::cout << line << '\n';
    };

    try {
        gapscan::ScanCounterFile(fileName, events);
    } catch (const std::exception& error) {
        progress.reset();
        std::cout.flush();
        fw::PrintProgramError(ProgramName, error);
        return ExitFailed;
    }
    progress.reset();
    facts.Total = facts.Words;
    if (form == TReportForm::Json)
        std::cout << gapscan::ScanJson(facts) << '\n';
    return gapFound ? ExitGaps : ExitCounting;
}

}  // namespace

int main(int argc, char** argv)
{
    fw::ReportFileSizeLimitAsWriteError();
    CLI::App app("Checks that the 32-bit little-endian words of raw counter files count up by "
                 "one, and prints the value each starts on, every place where the count jumps and "
                 "the number of words, all numbers in hexadecimal.\n"
                 "Exit status: 0 no jump, 1 at least one jump, 2 a scan failed.",
                 ProgramName);
    std::vector<std::string> fileNames;
    app.add_option("FILE", fileNames, "raw counter files to scan")->required();
    bool json = false;
    CLI::Option* jsonOption =
        app.add_flag("--json", json, "Print one JSON object per file, every number in decimal");
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "Print no report; only the exit status tells")->excludes(jsonOption);
    if (const auto status = fw::ParseCommandLine(app, argc, argv, ExitFailed))
        return *status;

    std::ios::sync_with_stdio(false);
    const TReportForm form = quiet ? TReportForm::Quiet : json ? TReportForm::Json : TReportForm::Text;
    const bool showProgress = form != TReportForm::Quiet && fw::IsTerminal(2);
    const bool headed = form == TReportForm::Text && fileNames.size() > 1;
    int status = ExitCounting;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        // As head(1) and tail(1) head the files of one run.
        if (headed)
            std::cout << (i == 0 ? "" : "\n") << "==> " << fileNames[i] << " <==\n";
        status = std::max(status, ScanOne(fileNames[i], form, showProgress));
    }
    return fw::FinishOutput(ProgramName, status, ExitFailed);
}
