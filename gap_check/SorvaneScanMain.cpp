// sorvane-scan FILE: the counter-gap scan from the command line. Prints the report lines as
// the checker window shows them, one per line on standard output, and exits 0 when the count
// never breaks, 1 when the report has a gap line, 2 when the scan, its arguments or the
// output of the report fail.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "framework/ConsoleOutput.h"
#include "framework/ErrorText.h"
#include "framework/Exception.h"
#include "framework/Platform.h"
#include "framework/cli/CommandLine.h"
#include "gap_check/GapScan.h"
#include "gap_check/ReportLines.h"
#include "gap_check/ScanProgressBar.h"

namespace {

constexpr int ExitCounting = 0;
constexpr int ExitGaps = 1;
constexpr int ExitFailed = 2;

constexpr const char* ProgramName = "sorvane-scan";

}  // namespace

int main(int argc, char** argv)
{
    fw::ReportFileSizeLimitAsWriteError();
    CLI::App app("Checks that the 32-bit little-endian words of a raw counter file count up by "
                 "one, and prints the value it starts on, every place where the count jumps and "
                 "the number of words, all numbers in hexadecimal.\n"
                 "Exit status: 0 no jump, 1 at least one jump, 2 the scan failed.",
                 ProgramName);
    std::string fileName;
    app.add_option("FILE", fileName, "raw counter file to scan")->required();
    if (const auto status = fw::ParseCommandLine(app, argc, argv, ExitFailed))
        return *status;

    std::ios::sync_with_stdio(false);
    std::unique_ptr<gapscan::TScanProgressBar> progress;
    if (fw::IsTerminal(2))
        progress = std::make_unique<gapscan::TScanProgressBar>(std::cerr, std::cout);

    bool gapFound = false;
    gapscan::TGapScanEvents events;
    if (progress) {
        events.OnWordCount = [&](std::int64_t count) { progress->SetTotal(count); };
        events.OnBlock = [&](std::int64_t index) { progress->Show(index); };
    }
    events.OnLine = [&](const std::string& line) {
        if (progress)
            progress->Erase();
        gapFound = gapFound || gapscan::IsGapLine(line);
        std::cout << line << '\n';
    };

    try {
        gapscan::ScanCounterFile(fileName, events);
    } catch (const std::exception& error) {
        progress.reset();
        std::cout.flush();
        fw::PrintProgramError(ProgramName, fw::ExceptionMessage(error));
        return ExitFailed;
    }
    progress.reset();
    return fw::FinishOutput(ProgramName, gapFound ? ExitGaps : ExitCounting, ExitFailed);
}
