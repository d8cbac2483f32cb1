/*
 * Scans each named file in turn, routes the scan's events to a text report, a JSON report or
 * nothing, and turns the outcome into an exit status. The entry point wraps the argument handling
 * and file loop to catch exhausted memory; that loop settles the report form and whether a bar is
 * drawn, then calls the per-file function. A file that fails is reported and the loop goes on to
 * the next.
 */
#include "gap_check/SorvaneScanCommand.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "framework/ConsoleOutput.h"
#include "framework/Platform.h"
#include "framework/StandardInput.h"
#include "framework/cli/CommandLine.h"
#include "gap_check/GapScan.h"
#include "gap_check/ScanJson.h"
#include "gap_check/ScanProgressBar.h"

namespace gapscan {

namespace {

// Ordered by severity, because the statuses of several files are combined by taking the largest.
constexpr int ExitCounting = 0;
constexpr int ExitGaps = 1;
constexpr int ExitFailed = 2;

constexpr const char* ProgramName = "sorvane-scan";

enum class TReportForm { Text, Json, Quiet };

// Scans one file and prints its report in the form asked for, each line or gap as the scan
// makes it, holding none; gives its exit status.
int ScanOne(const std::string& fileName, TReportForm form, bool showProgress)
{
    // Declared outside the try block so that the handler can still erase the bar and end a JSON
    // line already begun.
    std::unique_ptr<TScanProgressBar> progress;
    std::optional<TScanJsonReport> json;
    try {
        // The last argument tells whether the report shares the bar's terminal: with standard
        // output redirected to a file it is false, and the bar stays put while lines are written.
        if (showProgress)
            progress = std::make_unique<TScanProgressBar>(std::cerr, std::cout, fw::IsTerminal(1));
        if (form == TReportForm::Json)
            json.emplace(std::cout, fileName);

        // Set by the gap event in every form, so a quiet run, which prints nothing, still returns
        // 1 for a file with a jump.
        bool gapFound = false;
        TGapScanEvents events;
        events.OnWordCount = [&](std::int64_t count) {
            if (progress)
                progress->SetTotal(count);
            if (json)
                json->SetWords(count);
        };
        if (progress)
            events.OnBlock = [&](std::int64_t index) { progress->Show(index); };
        events.OnFirstValue = [&](std::uint32_t word) {
            if (json)
                json->SetStart(word);
        };
        events.OnGap = [&](std::uint64_t index, std::int32_t gap, std::uint32_t from, std::uint32_t to) {
            gapFound = true;
            if (json)
                json->AddGap(index, gap, from, to);
        };
        if (form == TReportForm::Text)
            events.OnLine = [&](const std::string& line) {
                if (progress)
                    progress->MakeWayForReportLine();
                std::cout << line << '\n';
            };

        if (fileName == fw::StandardInputName) {
            fw::TStandardInputStream input;
            ScanCounterStreamToItsEnd(input, events);
        } else {
            ScanCounterFile(fileName, events);
        }
        progress.reset();
        if (json)
            json->Finish();
        return gapFound ? ExitGaps : ExitCounting;
    } catch (const std::exception& error) {
        // The order matters: the bar is erased first, then a partial JSON line is ended, then
        // buffered report output is flushed, so the error message follows what the scan had
        // already produced.
        progress.reset();
        if (json)
            json->Break();
        std::cout.flush();
        fw::PrintProgramError(ProgramName, error);
        return ExitFailed;
    }
}

int Run(int argc, char** argv)
{
    fw::ReportFileSizeLimitAsWriteError();
    CLI::App app("Checks that the 32-bit little-endian words of raw counter files count up by "
                 "one, and prints the value each starts on, every place where the count jumps and "
                 "the number of words, all numbers in hexadecimal.\n"
                 "Exit status: 0 no jump, 1 at least one jump, 2 a scan failed.",
                 ProgramName);
    std::vector<std::string> fileNames;
    app.add_option("FILE", fileNames, "raw counter files to scan; - reads standard input")->required();
    bool json = false;
    CLI::Option* jsonOption = app.add_flag("--json", json, "Print one JSON object per file, every number in decimal");
    bool quiet = false;
    app.add_flag("-q,--quiet", quiet, "Print no report; only the exit status tells")->excludes(jsonOption);
    if (const auto status = fw::ParseCommandLine(app, argc, argv, ExitFailed))
        return *status;

    // From here std::cout buffers apart from C stdio, so report text can still be waiting when an
    // error is printed; hence the explicit flushes in the handlers.
    std::ios::sync_with_stdio(false);
    const TReportForm form = quiet ? TReportForm::Quiet : json ? TReportForm::Json : TReportForm::Text;
    // A JSON report is one line written as the scan goes, which a bar on the same terminal
    // would overwrite.
    const bool showProgress =
        form != TReportForm::Quiet && fw::IsTerminal(2) && !(form == TReportForm::Json && fw::IsTerminal(1));
    // JSON needs no heading, as each object carries its file name. Two text files give "==> a
    // <==", a report, an empty line, then "==> b <==".
    const bool headed = form == TReportForm::Text && fileNames.size() > 1;
    int status = ExitCounting;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        // As head(1) and tail(1) head the files of one run.
        if (headed)
            std::cout << (i == 0 ? "" : "\n") << "==> " << fileNames[i] << " <==\n";
        // Files giving 0, 2 and 1 end in 2: a later success never lowers the status.
        status = std::max(status, ScanOne(fileNames[i], form, showProgress));
    }
    return fw::FinishOutput(ProgramName, status, ExitFailed);
}

}  // namespace

int RunSorvaneScan(int argc, char** argv)
{
    // Memory may run out outside a scan too: in the arguments, or in a report's heading.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc& error) {
        std::cout.flush();
        fw::PrintProgramError(ProgramName, error);
        return ExitFailed;
    }
}

}  // namespace gapscan
