// adataview: the ADATA viewer. With a FILE alone, or nothing, it opens the window; with
// --png, --csv or --hdf5 it exports FILE, with the rest of the split recording FILE is a part
// of, without a window and without a display, to a file or, for "-", to standard output.
#include <CLI/CLI.hpp>

#include <charconv>
#include <exception>
#include <future>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "adata/AdataRecording.h"
#include "framework/ConsoleOutput.h"
#include "framework/EscapedBytes.h"
#include "framework/Exception.h"
#include "framework/FileIdentity.h"
#include "framework/FileNames.h"
#include "framework/NamedOutput.h"
#include "framework/Platform.h"
#include "framework/cli/CommandLine.h"
#include "framework/gui/Application.h"
#include "framework/gui/Display.h"
#include "framework/gui/HeadlessApplication.h"
#include "viewer/ChannelList.h"
#include "viewer/CsvExport.h"
#include "viewer/ExportOptions.h"
#include "viewer/Hdf5Export.h"
#include "viewer/MainUnit.h"
#include "viewer/PngExport.h"
#include "viewer/TimeAxis.h"
#include "viewer/WideCsvExport.h"

namespace {

constexpr const char* ProgramName = "adataview";
constexpr int ExitFailed = 1;
// The usage message in main spells this limit out as 16384, so the two have to change together.
constexpr int MaxImageSide = 16384;

// "WIDTHxHEIGHT", each side 1 to MaxImageSide pixels.
std::optional<QSize> ParseImageSize(const std::string& text)
{
    // Splits at the first x: "1200x800" gives "1200" and "800". A second x stays in the second
    // part, where the number ends before it and the text is refused.
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    int sides[2] = {0, 0};
    const std::string_view parts[2] = {std::string_view(text).substr(0, x), std::string_view(text).substr(x + 1)};
    for (int i = 0; i < 2; ++i) {
        // from_chars stops at the first character that is no digit, so the end has to be compared
        // as well: "800px" would otherwise pass as 800. It does read a minus sign, which the lower
        // limit of 1 then refuses, and it reports a number too large for an int as an error.
        const auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), sides[i]);
        if (parts[i].empty() || error != std::errc() || end != parts[i].data() + parts[i].size() || sides[i] < 1
            || sides[i] > MaxImageSide)
            return std::nullopt;
    }
    return QSize(sides[0], sides[1]);
}

// The channels of a set as the user would list them: "3-5, 9".
std::string ListText(const adataview::TChannelSet& channels)
{
    std::string text;
    // Walks the set run by run. For channels 3, 4, 5 and 9, first stops at 3, last runs on to 5,
    // "3-5" is added and first jumps to 5, so that the loop goes on at 6; 9 then adds ", 9".
    for (std::size_t first = 0; first < channels.size(); ++first) {
        if (!channels.test(first))
            continue;
        std::size_t last = first;
        // The bound comes before the test, since bitset::test throws for a position past the end,
        // as a run up to the last channel would reach.
        while (last + 1 < channels.size() && channels.test(last + 1))
            ++last;
        text += (text.empty() ? "" : ", ") + std::to_string(first) + (last > first ? "-" + std::to_string(last) : "");
        first = last;
    }
    return text;
}

// Whether two names stand for one file: an existing file under any of its names, or a file
// yet to be made under the same name in the same folder.
bool NameOneFile(const std::string& first, const std::string& second)
{
    const auto firstFile = fw::IdentifyFile(first);
    const auto secondFile = fw::IdentifyFile(second);
    // If just one of the two can be identified, the identities differ and the names count as two
    // files. The comparison by folder below is for two names that both lack an identity.
    if (firstFile || secondFile)
        return firstFile == secondFile;
    const auto folderOf = [](const std::string& name) {
        const std::string folder = fw::ExtractFilePath(name);
        // A bare name such as out.csv has no folder part, so the current folder stands in for it.
        return fw::IdentifyFile(folder.empty() ? "." : folder);
    };
    const auto firstFolder = folderOf(first);
    // Two folders that cannot be identified would compare equal as empty values; asking for
    // firstFolder first makes that case a "no".
    return firstFolder && firstFolder == folderOf(second) && fw::ExtractFileName(first) == fw::ExtractFileName(second);
}

// An export's option and the output it names.
struct TExportOutput {
    // Both point at objects in main. The list is built before the command line is parsed, and
    // through the pointers the checks see the counts and names as parsing left them.
    const CLI::Option* Option;
    const std::string* Name;
};

// An export writes to a file it names; an empty name names none, and would write nothing.
void RefuseEmptyOutputNames(const std::vector<TExportOutput>& outputs)
{
    // The count tells an option given with an empty name from one left out, whose name is empty as
    // well. Export goes by the names alone and would skip both without a word.
    for (const TExportOutput& output : outputs)
        if (output.Option->count() != 0 && output.Name->empty())
            throw CLI::ValidationError(output.Option->get_name(), "the output's name is empty");
}

// An export may replace neither the file it reads nor another export's output: the file
// would be lost, or the one export's output replaced by the other's.
void RefuseOutputsThatReplaceAnother(const std::string& fileName, const std::vector<TExportOutput>& outputs)
{
    for (const TExportOutput& output : outputs)
        if (output.Option->count() != 0 && NameOneFile(*output.Name, fileName))
            throw CLI::ValidationError(output.Option->get_name(), *output.Name + " is the input file " + fileName);
    // Looks at each pair once, as j starts past i. Two exports to "-" are refused here too, being
    // one name in one folder.
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j)
            if (outputs[i].Option->count() != 0 && outputs[j].Option->count() != 0
                && NameOneFile(*outputs[i].Name, *outputs[j].Name))
                throw CLI::ValidationError(outputs[i].Option->get_name(),
                                           *outputs[i].Name + " is the output of " + outputs[j].Option->get_name()
                                               + " too");
}

// Nor may it replace another part of the recording it reads.
void RefuseOutputsThatReplaceAPart(const adata::TRecording& recording, const std::vector<TExportOutput>& outputs)
{
    // Needs the recording's parts, so it runs in Export once they are found, not with the usage
    // checks, and throws a program error rather than a usage error. "-" is passed over: it stands
    // for standard output, not for a part of that name.
    for (const TExportOutput& output : outputs)
        for (const std::string& part : recording.PartFileNames)
            if (output.Option->count() != 0 && !fw::NamesStandardOutput(*output.Name)
                && NameOneFile(*output.Name, part))
                throw fw::Exception("Not exporting to " + *output.Name + ": it is a part of the recording of "
                                    + recording.PartFileNames.front());
}

// What main hands to Export once the command line has passed its checks. An empty name means that
// this export was not asked for.
struct TExports {
    std::string PngName;
    QSize PngSize;
    std::string CsvName;
    bool WideCsv = false;
    std::string Hdf5Name;
    // The exports'; the channels all unless the user lists them.
    adataview::TExportOptions Options;
    // Lets Export tell a user's list from the default of all channels, for which a warning about
    // each channel the file lacks would be noise.
    bool ChannelsListed = false;
};

// Finds the recording, then runs the CSV, HDF5 and PNG exports one after the other. An exception
// from any of these steps ends the run with ExitFailed, and the exports after it are not started.
// Warnings leave the status at 0.
int Export(int argc, char** argv, const std::string& fileName, const TExports& exports,
           const std::vector<TExportOutput>& outputs)
{
    // Each warning once, however many exports meet it.
    std::set<std::string> warned;
    const auto warn = [&warned](const std::string& warning) {
        // insert reports whether the text was new, which is what keeps a repeated warning quiet.
        // The set has no lock; the thread that reads for the PNG below is not handed warn.
        if (warned.insert(warning).second)
            std::cerr << ProgramName << ": warning: " << fw::EscapedControlBytes(warning) << '\n';
    };
    try {
        const adata::TRecording recording = adata::FindRecording(fileName);
        // Has to come before the first export, which could already overwrite a part.
        RefuseOutputsThatReplaceAPart(recording, outputs);
        if (recording.Warning)
            warn(*recording.Warning);
        // A copy, since exports is const and Warn refers to the set of warnings that lives in this
        // call.
        adataview::TExportOptions options = exports.Options;
        options.Warn = warn;
        // The union of the channel sets that the exports return, held against the user's list at
        // the end.
        adataview::TChannelSet present;
        if (!exports.CsvName.empty())
            present |= exports.WideCsv ? adataview::ExportWideCsv(recording, exports.CsvName, options)
                                       : adataview::ExportCsv(recording, exports.CsvName, options);
        if (!exports.Hdf5Name.empty())
            present |= adataview::ExportHdf5(recording, exports.Hdf5Name, options);
        if (!exports.PngName.empty()) {
            // The PNG takes the channels to leave out, not those to show: a list of 0,2-5 hides 1
            // and 6 to 255. Declared ahead of the future, because the reading thread refers to it:
            // should starting Qt throw, the future waits for that thread in its destructor, while
            // hidden and the recording still exist.
            const adataview::TChannelSet hidden = ~options.Channels;
            // The recording is read on a second thread while Qt starts on this one.
            auto document = std::async(std::launch::async, [&recording, &fileName, &exports, &hidden] {
                return adataview::OpeningViewDocument(recording, fileName, exports.PngSize, hidden);
            });
            // Stays alive until ExportPng returns, as Qt needs its application object to lay out
            // and draw text.
            const fw::gui::THeadlessApplication application(argc, argv);
            present |= adataview::ExportPng(std::move(document), exports.PngName, exports.PngSize,
                                            adata::PartIdentities(recording), hidden);
        }
        // With 0,2-5 listed and channels 0 to 3 returned by the exports, 4 and 5 are left and the
        // warning names "4-5".
        if (exports.ChannelsListed && (options.Channels & ~present).any())
            warn("--channels: " + fileName + " holds none of " + ListText(options.Channels & ~present));
    } catch (const std::exception& e) {
        fw::PrintProgramError(ProgramName, e);
        return ExitFailed;
    }
    return 0;
}

int ShowWindow(int argc, char** argv, const std::string& fileName, std::optional<double> rate)
{
    // Asked before the application object is made, because Qt ends the whole process when it
    // cannot reach a display, and no status could be returned then.
    if (const auto status = fw::gui::RequireDisplay(ProgramName))
        return *status;
    fw::gui::TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("ADATA Viewer"));
    adataview::TViewerForm& form = application.CreateForm<adataview::TViewerForm>();
    form.show();
    if (!fileName.empty())
        form.Guard([&form, &fileName] { form.OpenFile(fileName); });
    // Set after the file is opened, since the rate is kept for the recording that is open.
    if (rate)
        form.SetSampleRate(rate);
    return application.Run();
}

}  // namespace

int main(int argc, char** argv)
{
    fw::ReportFileSizeLimitAsWriteError();
    CLI::App app{"Shows every channel of an Analog DIFF Data (.adata) file as a waveform, or exports it "
                 "without a window.",
                 ProgramName};
    std::string pngName;
    CLI::Option* pngOption = app.add_option(
        "--png", pngName, "Render the view the window opens with into this PNG file (- for standard output)");
    std::string sizeText = "1200x800";
    CLI::Option* sizeOption = app.add_option("--size", sizeText, "The PNG's size in pixels, WIDTHxHEIGHT")
                                  ->needs(pngOption)
                                  ->capture_default_str();
    std::string csvName;
    CLI::Option* csvOption = app.add_option(
        "--csv", csvName,
        "Write one row per sample, sample_number,channel,range,code, to this CSV file (- for standard output)");
    bool wide = false;
    app.add_flag("--wide", wide,
                 "With --csv: one row per sample number, sample_number,code_0,code_1,..., a column "
                 "per channel")
        ->needs(csvOption);
    std::string hdf5Name;
    CLI::Option* hdf5Option =
        app.add_option("--hdf5", hdf5Name,
                       "Write the samples to this HDF5 file: a group per channel with the datasets code, range and "
                       "sample_number, units and each range's scale and offset, and the header entries as "
                       "attributes (- for standard output)");
    std::string channelsText;
    CLI::Option* channelsOption =
        app.add_option("--channels", channelsText,
                       "Export these channels alone, as in 0,2-5 (0 to 255; --csv, --hdf5, and the lanes of --png)");
    bool volts = false;
    CLI::Option* voltsOption =
        app.add_flag("--volts", volts,
                     "Add the volts that each range text gives: a volts column (--csv; --wide: volts in the "
                     "channels' columns), a float32 volts dataset (--hdf5)");
    // Taken as text, like the size and the channels, so that the checks below decide what is valid
    // and can quote the user's own words in the message.
    std::string rateText;
    CLI::Option* rateOption = app.add_option(
        "--rate", rateText,
        "The samples a second of each channel, in Hz: the window's time axis reads in seconds, and the rate is kept "
        "for the recording; a time column in seconds (--csv), a time dataset and time_step (--hdf5)");
    std::string fileName;
    CLI::Option* fileOption = app.add_option(
        "FILE", fileName, "The .adata file, or any part of a split recording, which is shown or exported whole");

    // The order decides which option a clash is reported under: with --png and --csv both to one
    // file, the error names --png and calls the file the output of --csv too.
    const std::vector<TExportOutput> outputs = {{pngOption, &pngName}, {csvOption, &csvName}, {hdf5Option, &hdf5Name}};
    std::optional<QSize> pngSize;
    std::optional<double> rate;
    TExports exports;
    // The callback holds the checks that span several options or look inside a value. It reports
    // by throwing CLI11's errors, and it hands its results out through rate, pngSize and exports,
    // which it captures by reference.
    const auto usageStatus = fw::ParseCommandLine(app, argc, argv, ExitFailed, [&] {
        if (rateOption->count() != 0) {
            rate = adataview::ParseSampleRate(rateText);
            if (!rate)
                throw CLI::ValidationError(rateOption->get_name(), "expected a number of Hz above 0: " + rateText);
        }
        // Runs on the default text as well, so pngSize has a value whenever the checks pass, and
        // it can be dereferenced below without a test.
        pngSize = ParseImageSize(sizeText);
        if (!pngSize)
            throw CLI::ValidationError(sizeOption->get_name(), "expected WIDTHxHEIGHT, each 1 to 16384: " + sizeText);
        // FILE cannot simply be marked as required, because the window opens without one.
        if ((pngOption->count() != 0 || csvOption->count() != 0 || hdf5Option->count() != 0)
            && fileOption->count() == 0)
            throw CLI::RequiredError("FILE is required with --png, --csv and --hdf5", CLI::ExitCodes::RequiredError);
        if (voltsOption->count() != 0 && csvOption->count() == 0 && hdf5Option->count() == 0)
            throw CLI::ValidationError(voltsOption->get_name(), "applies to --csv and --hdf5, and neither is given");
        if (channelsOption->count() != 0 && csvOption->count() == 0 && hdf5Option->count() == 0
            && pngOption->count() == 0)
            throw CLI::ValidationError(channelsOption->get_name(),
                                       "applies to --csv, --hdf5 and --png, and none is given");
        if (channelsOption->count() != 0) {
            const std::optional<adataview::TChannelSet> channels = adataview::ParseChannelList(channelsText);
            if (!channels)
                throw CLI::ValidationError(channelsOption->get_name(),
                                           "expected channels 0 to 255 and ranges of them, as in 0,2-5: "
                                               + channelsText);
            exports.Options.Channels = *channels;
            exports.ChannelsListed = true;
        }
        // Empty names go first, so that the comparison after it has real names to work on.
        RefuseEmptyOutputNames(outputs);
        RefuseOutputsThatReplaceAnother(fileName, outputs);
    });
    if (usageStatus)
        return *usageStatus;

    // The names of options not given are still empty here, which is how Export knows what to leave
    // out.
    if (pngOption->count() != 0 || csvOption->count() != 0 || hdf5Option->count() != 0) {
        exports.PngName = pngName;
        exports.PngSize = *pngSize;
        exports.CsvName = csvName;
        exports.WideCsv = wide;
        exports.Hdf5Name = hdf5Name;
        exports.Options.Volts = volts;
        exports.Options.Rate = rate;
        return Export(argc, argv, fileName, exports, outputs);
    }
    // Without an export, fileName may be empty, and the window then opens with no file.
    return ShowWindow(argc, argv, fileName, rate);
}
