// diffdump: prints the chunk tree at the start of any DIFF file, as a readable listing or as
// JSON.
#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>

#include "container/DIFFChunk.h"
#include "container/diffdump/ChunkJson.h"
#include "container/diffdump/ChunkListing.h"
#include "framework/ConsoleOutput.h"
#include "framework/Exception.h"
#include "framework/Platform.h"
#include "framework/cli/CommandLine.h"

namespace {

constexpr const char* ProgramName = "diffdump";
constexpr int ExitFailed = 1;

}  // namespace

int main(int argc, char** argv)
{
    fw::ReportFileSizeLimitAsWriteError();
    CLI::App app{"Prints the tree of DIFF chunks at the start of FILE.", ProgramName};
    bool json = false;
    app.add_flag("--json", json, "Print the tree as one JSON object (texts byte for byte as U+0000 to U+00FF)");
    std::string fileName;
    app.add_option("FILE", fileName, "The DIFF file")->required();

    if (const auto status = fw::ParseCommandLine(app, argc, argv, ExitFailed))
        return *status;

    try {
        const auto chunk = diffchunks::TDIFFChunk::CreateFromFile(fileName);
        std::cout << (json ? diffdump::ChunkJson(*chunk) + '\n' : diffdump::ChunkListing(*chunk));
    } catch (const std::exception& e) {
        fw::PrintProgramError(ProgramName, e);
        return ExitFailed;
    }
    return fw::FinishOutput(ProgramName, 0, ExitFailed);
}
