// diffdump: prints the chunk tree at the start of any DIFF file, as a readable listing or as
// JSON.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "container/DIFFChunk.h"
#include "container/diffdump/ChunkJson.h"
#include "container/diffdump/ChunkListing.h"
#include "framework/ConsoleOutput.h"
#include "framework/Exception.h"
#include "framework/Platform.h"
#include "framework/StandardInput.h"
#include "framework/cli/CommandLine.h"

namespace {

// Reads the input to its end before parsing, so all of it must fit in memory, even what follows
// the first chunk.
std::unique_ptr<diffchunks::TDIFFChunk> CreateFromStandardInput()
{
    const fw::TLargeVector<char> bytes = fw::ReadStandardInput();
    return diffchunks::TDIFFChunk::CreateFromString(std::string_view(bytes.data(), bytes.size()));
}

constexpr const char* ProgramName = "diffdump";
constexpr int ExitFailed = 1;

}  // namespace

int main(int argc, char** argv)
{
    fw::ReportFileSizeLimitAsWriteError();
    CLI::App app{"Prints the tree of DIFF chunks at the start of FILE.", ProgramName};
    // The options are bound to these variables by reference and filled in by ParseCommandLine, so
    // they hold only their defaults until then.
    bool json = false;
    app.add_flag("--json", json, "Print the tree as one JSON object (texts byte for byte as U+0000 to U+00FF)");
    bool noData = false;
    app.add_flag("--no-data", noData, "Show each chunk's data size alone, without its bytes");
    std::string fileName;
    app.add_option("FILE", fileName, "The DIFF file; - reads standard input")->required();

    // Tests whether there is a status, not its value, so a status of 0 ends the program as well.
    if (const auto status = fw::ParseCommandLine(app, argc, argv, ExitFailed))
        return *status;

    try {
        // Only standard input takes this path; a named file with --no-data is loaded by
        // CreateFromFile below and merely shown without its bytes.
        if (noData && fileName == fw::StandardInputName) {
            // Standard input may hold more than memory does: the data is read past, not kept.
            const auto head = diffchunks::TDIFFChunk::New();
            fw::TStandardInputStream input;
            // The size has to be kept here, as head does not hold the data it describes.
            const std::uint64_t dataSize = head->LoadHeadPassingData(input);
            // The listing ends its last line itself; the JSON text has no newline, so one is
            // added.
            std::cout << (json ? diffdump::ChunkHeadJson(*head, dataSize) + '\n'
                               : diffdump::ChunkHeadListing(*head, dataSize));
        } else {
            const auto chunk = fileName == fw::StandardInputName ? CreateFromStandardInput()
                                                                 : diffchunks::TDIFFChunk::CreateFromFile(fileName);
            const auto data = noData ? diffdump::TDataShown::SizeOnly : diffdump::TDataShown::Bytes;
            // The whole text is built before any of it is written, so a failure while loading or
            // formatting leaves no partial tree on standard output.
            std::cout << (json ? diffdump::ChunkJson(*chunk, data) + '\n' : diffdump::ChunkListing(*chunk, data));
        }
    } catch (const std::exception& e) {
        fw::PrintProgramError(ProgramName, e);
        return ExitFailed;
    }
    // Reached only after success, as the handler above has already returned; the exit status is
    // whatever FinishOutput returns, not a plain 0.
    return fw::FinishOutput(ProgramName, 0, ExitFailed);
}
