// ambrel-convert: the batch front end of the Ambrel conversion. Converts each raw log named
// on the command line with the same routine as the window, to the name the window's save
// dialog would propose, to the one --output gives, or with "-o -" to standard output.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <cstdint>
#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "export_tool/LogContents.h"
#include "export_tool/RawLogConversion.h"
#include "export_tool/RawWordDecoder.h"
#include "export_tool/SourceDevice.h"
#include "framework/ConsoleOutput.h"
#include "framework/Exception.h"
#include "framework/FileIdentity.h"
#include "framework/FileNames.h"
#include "framework/NamedOutput.h"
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
            throw fw::Exception("Not converting " + source + ": its output " + output + " was written from "
                                + earlier->second + " in this run");
    }
    void Add(const std::string& source, const std::string& output)
    {
        if (const auto identity = fw::IdentifyFile(output))
            writtenFrom_.emplace(*identity, source);
    }

private:
    std::map<fw::TFileIdentity, std::string> writtenFrom_;
};

// A derived output name that stands for the source itself (a ".adata" file among the
// sources, under any of its names) would have the source converted onto itself; only an
// output the user names may replace the source.
void RefuseSourceAsDerivedOutput(const std::string& source, const std::string& output)
{
    const auto identity = fw::IdentifyFile(source);
    if (identity && identity == fw::IdentifyFile(output))
        throw fw::Exception("Not converting " + source + ": its output " + output
                            + " is the source itself; name the output with --output to convert it in place");
}

// With --no-clobber: a file the conversion of a source would replace exists, and the source
// is skipped.
class EOutputExists : public std::exception {
public:
    explicit EOutputExists(std::string fileName) : fileName_(std::move(fileName)) {}
    const char* what() const noexcept override { return fileName_.c_str(); }
    const std::string& FileName() const noexcept { return fileName_; }

private:
    std::string fileName_;
};

// Each line goes out as soon as its file is done, so a killed run's log names every file it
// wrote or removed.
void PrintFileWritten(std::ostream& out, const std::string& source, const std::string& output, std::uint64_t words,
                      std::uint64_t scans)
{
    fw::PrintNow(
        out, source + " -> " + output + ": " + std::to_string(words) + " words, " + std::to_string(scans) + " scans\n");
}

// What the log held, once it is converted, and what of it was left out.
void PrintLogContents(std::ostream& out, const std::string& source, const rawlog::TConversionSummary& summary)
{
    fw::PrintNow(out,
                 rawlog::LogContentsNote(source, summary.WordsConverted, summary.ScanCount, summary.Contents) + "\n");
    if (summary.BytesLeftOut != 0)
        fw::PrintNow(out, rawlog::BytesLeftOutNote(source, summary.BytesLeftOut) + "\n");
}

void PrintFileRemoved(std::ostream& out, const std::string& source, const std::string& removed)
{
    fw::PrintNow(out, source + ": removed " + removed + ", left by an earlier split\n");
}

void PrintSkipped(const std::string& source, const std::string& output)
{
    std::cerr << ProgramName << ": skipping " << source << ": its output " << output << " exists\n";
}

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
        "-o,--output", outputName,
        "The output file, for a single SOURCE (default: SOURCE with the extension .adata); - for standard output");
    bool split = false;
    app.add_flag("-s,--split", split,
                 "Convert every word of a log longer than one file holds, into OUT, then OUT with .2, .3, ... "
                 "before its extension");
    bool noClobber = false;
    app.add_flag("-n,--no-clobber", noClobber, "Skip a SOURCE whose output (any file of a split) exists already");
    bool verbose = false;
    app.add_flag("-v,--verbose", verbose,
                 "Print one line per file written (source, output, words, scans) or removed, and what each log "
                 "held (samples, scans, channels, range codes, bytes after its last whole word) (on stderr with -o -)");
    std::vector<std::string> sources;
    app.add_option("SOURCE", sources, "Raw log files (*.bin)")->required();
    app.footer("With -o -, the ADATA bytes go to standard output.\n"
               "Exit status: 0 every SOURCE converted (or skipped), 1 at least one SOURCE failed, 2 usage error.");

    const auto usageStatus = fw::ParseCommandLine(app, argc, argv, ExitFailed, [&] {
        if (outputOption->count() != 0 && sources.size() != 1)
            throw CLI::ValidationError("--output", "allowed only with exactly one SOURCE");
        if (fw::NamesStandardOutput(outputName) && split)
            throw CLI::ValidationError("--output", "a split log cannot go to standard output");
    });
    if (usageStatus)
        return *usageStatus;

    // The transform has turned the name into the table's own spelling.
    const auto row = std::find(deviceNames.begin(), deviceNames.end(), deviceName) - deviceNames.begin();
    const rawlog::TSourceDevice device = rawlog::SourceDevices[static_cast<std::size_t>(row)].Device;
    const bool toStandardOutput = outputOption->count() != 0 && fw::NamesStandardOutput(outputName);
    // The report of what was written must not mix with the bytes written.
    std::ostream& report = toStandardOutput ? std::cerr : std::cout;
    int status = 0;
    TWrittenOutputs written;
    for (const std::string& source : sources) {
        const bool derived = outputOption->count() == 0;
        const std::string output = derived ? fw::ChangeFileExt(source, ".adata") : outputName;
        rawlog::TConversionOptions options;
        options.Split = split;
        options.OnFileWritten = [&](const rawlog::TFileSummary& file) {
            written.Add(source, file.FileName);
            if (verbose)
                PrintFileWritten(report, source, file.FileName, file.WordsConverted, file.ScanCount);
        };
        // The rules for the output hold for every file of a split.
        options.BeforeReplacingLaterPart = [&](const std::string& fileName) {
            if (noClobber)
                throw EOutputExists(fileName);
            written.Check(source, fileName);
        };
        options.OnFileRemoved = [&](const std::string& fileName, bool replaced) {
            if (verbose && !replaced)
                PrintFileRemoved(report, source, fileName);
        };
        try {
            rawlog::TConversionSummary summary;
            if (toStandardOutput) {
                fw::WriteNamedOutput(output, {},
                                     [&](fw::TStream& out) { summary = rawlog::ConvertRawLog(source, device, out); });
                if (verbose)
                    PrintFileWritten(report, source, output, summary.WordsConverted, summary.ScanCount);
            } else {
                if (noClobber && fw::IdentifyFile(output)) {
                    PrintSkipped(source, output);
                    continue;
                }
                if (derived)
                    RefuseSourceAsDerivedOutput(source, output);
                written.Check(source, output);
                summary = rawlog::ConvertRawLog(source, device, output, options);
            }
            if (verbose)
                PrintLogContents(report, source, summary);
            if (summary.WordsLeftOut != 0)
                std::cerr << ProgramName << ": warning: " << rawlog::WordsLeftOutNote(source, summary.WordsLeftOut)
                          << '\n';
            // Written all the same: the device is the user's word, and the log has no other.
            if (const auto mismatch = rawlog::DeviceMismatchNote(source, device, summary.Contents))
                std::cerr << ProgramName << ": warning: " << *mismatch << '\n';
        } catch (const EOutputExists& exists) {
            PrintSkipped(source, exists.FileName());
        } catch (const std::exception& e) {
            fw::PrintProgramError(ProgramName, e);
            status = ExitFailed;
        }
    }
    return fw::FinishOutput(ProgramName, status, ExitFailed);
}
