// ambrel-convert: the batch front end of the Ambrel conversion. Converts each raw log named
// on the command line with the same routine as the window, to the name the window's save
// dialog would propose or to the one --output gives.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "export_tool/RawLogConversion.h"
#include "export_tool/RawWordDecoder.h"
#include "export_tool/SourceDevice.h"
#include "framework/ConsoleOutput.h"
#include "framework/ErrorText.h"
#include "framework/Exception.h"
#include "framework/FileIdentity.h"
#include "framework/FileNames.h"
#include "framework/Platform.h"
#include "framework/cli/CommandLine.h"

namespace {

constexpr const char* ProgramName = "ambrel-convert";
constexpr int ExitFailed = 1;

// The outputs this run has written and the source each came from: two sources whose names
// differ only in their extension map to one output, and the second must not overwrite the
// first's conversion.
class TWrittenOutputs {
public:
    void Check(const std::string& source, const std::string& output) const
    {
        const auto identity = fw::IdentifyFile(output);
        if (!identity)
            return;
        if (const auto earlier = writtenFrom_.find(*identity); earlier != writtenFrom_.end())
            throw fw::Exception("Not converting " + source + ": its output " + output + " was written from " +
                                earlier->second + " in this run");
    }
    void Add(const std::string& source, const std::string& output)
    {
        if (const auto identity = fw::IdentifyFile(output))
            writtenFrom_.emplace(*identity, source);
    }

private:
    std::map<fw::TFileIdentity, std::string> writtenFrom_;
};

}  // namespace

int main(int argc, char** argv)
{
    fw::ReportFileSizeLimitAsWriteError();
    CLI::App app{"Converts raw device logs into Analog DIFF Data (.adata) files.", ProgramName};

    std::vector<std::string> deviceNames;
    for (const auto& model : rawlog::SourceDevices)
        deviceNames.emplace_back(model.Name);
    std::string deviceName;
    app.add_option("-d,--device", deviceName, "The device model that recorded the logs (any case)")
        ->required()
        ->transform(CLI::IsMember(deviceNames, CLI::ignore_case));
    std::string outputName;
    CLI::Option* outputOption = app.add_option(
        "-o,--output", outputName, "The output file, for a single SOURCE (default: SOURCE with the extension .adata)");
    bool split = false;
    app.add_flag("-s,--split", split,
                 "Convert every word of a log longer than one file holds, into OUT, then OUT with .2, .3, ... "
                 "before its extension");
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose, "Print one line per file written: source, output, words, scans");
    std::vector<std::string> sources;
    app.add_option("SOURCE", sources, "Raw log files (*.bin)")->required();

    const auto usageStatus = fw::ParseCommandLine(app, argc, argv, ExitFailed, [&] {
        if (outputOption->count() != 0 && sources.size() != 1)
            throw CLI::ValidationError("--output", "allowed only with exactly one SOURCE");
    });
    if (usageStatus)
        return *usageStatus;

    // The transform has turned the name into the table's own spelling.
    const auto row = std::find(deviceNames.begin(), deviceNames.end(), deviceName) - deviceNames.begin();
    const rawlog::TSourceDevice device = rawlog::SourceDevices[static_cast<std::size_t>(row)].Device;
    int status = 0;
    TWrittenOutputs written;
    for (const std::string& source : sources) {
        const std::string output = outputOption->count() != 0 ? outputName : fw::ChangeFileExt(source, ".adata");
        rawlog::TConversionOptions options;
        options.Split = split;
        options.OnFileWritten = [&](const rawlog::TFileSummary& file) {
            written.Add(source, file.FileName);
            if (verbose)
                std::cout << source << " -> " << file.FileName << ": " << file.WordsConverted << " words, "
                          << file.ScanCount << " scans\n";
        };
        try {
            written.Check(source, output);
            const rawlog::TConversionSummary summary = rawlog::ConvertRawLog(source, device, output, options);
            if (summary.WordsLeftOut != 0)
                std::cerr << ProgramName << ": warning: " << source << ": only the first " << rawlog::MaxWords
                          << " words were converted; " << summary.WordsLeftOut << " words were left out\n";
        } catch (const std::exception& e) {
            fw::PrintProgramError(ProgramName, fw::ExceptionMessage(e));
            status = ExitFailed;
        }
    }
    return fw::FinishOutput(ProgramName, status, ExitFailed);
}
