// Every export's volts are those of the one rule (AdataVolts.h), for the range texts the
// devices write, and a range that gives none says so once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "adata/AdataVolts.h"
#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"
#include "viewer/CsvExport.h"
#include "viewer/Hdf5Export.h"
#include "viewer/WideCsvExport.h"
#include "viewer/tests/Hdf5File.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

// The range texts of a Tamsin model, which has no "Range6".
const testfiles::Headers TamsinHeaders = {
    {"Ver", "100"},         {"EncodingFlags", "00000000FFFFFFFF"},
    {"Range0", "24.576 V"}, {"Range1", "10.24 V"},
    {"Range2", "5.12 V"},   {"Range3", "2.56 V"},
    {"Range4", "1.28 V"},   {"Range5", "0.64 V"},
    {"Range7", "20.48 V"},
};

// A sample's volts as an export gives them: nothing for a range that gives none.
using TVolts = std::vector<std::optional<double>>;

// Reads one CSV field, with an empty one standing for no volts. The whole text has to be a number:
// "10 V" would stop from_chars at the space and throw here rather than pass as 10.
std::optional<double> Number(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error("not a number: " + text);
    return value;
}

// Splits at commas and line ends alone, without quoting, which suffices for the plain names and
// numbers these exports write. A comma opens a new field at once, so "0,0,9,1," gives five fields,
// the last empty; that is how a sample without volts stays visible to the callers.
std::vector<std::vector<std::string>> CsvFields(const std::string& csv)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields(1);
        for (const char c : line)
            if (c == ',')
                fields.emplace_back();
            else
                fields.back() += c;
        rows.push_back(fields);
    }
    return rows;
}

// An export, and its volts read back, by channel.
struct ExportCase {
    const char* Name;
    // Runs the export in the given folder with the options as passed, so warnings reach the test's
    // own Warn. The result holds each channel's volts in sample order, with nullopt where the
    // export gives none.
    std::function<std::map<unsigned, TVolts>(const adata::TRecording&, const fw::testing::TempFolder&,
                                             const TExportOptions&)>
        VoltsOf;
};

std::map<unsigned, TVolts> LongCsvVolts(const adata::TRecording& recording, const fw::testing::TempFolder& folder,
                                        const TExportOptions& options)
{
    ExportCsv(recording, folder.PathOf("out.csv"), options);
    const auto rows = CsvFields(fw::testing::TempFolder::Read(folder.PathOf("out.csv")));
    // The columns are read by position below, channel at 1 and volts at 4, so the header is
    // compared first.
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"sample_number", "channel", "range", "code", "volts"}));
    std::map<unsigned, TVolts> volts;
    for (std::size_t row = 1; row < rows.size(); ++row)
        volts[std::stoul(rows[row][1])].push_back(Number(rows[row][4]));
    return volts;
}

// A wide row holds one sample of both channels, so the two columns are read side by side. An empty
// cell could mean either a range without volts or a channel that has run out of samples; the test
// gives both channels equally many, which leaves only the first meaning.
std::map<unsigned, TVolts> WideCsvVolts(const adata::TRecording& recording, const fw::testing::TempFolder& folder,
                                        const TExportOptions& options)
{
    ExportWideCsv(recording, folder.PathOf("out.csv"), options);
    const auto rows = CsvFields(fw::testing::TempFolder::Read(folder.PathOf("out.csv")));
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"sample_number", "volts_0", "volts_1"}));
    std::map<unsigned, TVolts> volts;
    for (std::size_t row = 1; row < rows.size(); ++row)
        for (unsigned channel = 0; channel < 2; ++channel)
            volts[channel].push_back(Number(rows[row][1 + channel]));
    return volts;
}

// The volts dataset, float32, holds the double's nearest float; the scales that the
// attributes give, applied to the codes, the doubles themselves.
std::map<unsigned, TVolts> Hdf5Volts(const adata::TRecording& recording, const fw::testing::TempFolder& folder,
                                     const TExportOptions& options)
{
    ExportHdf5(recording, folder.PathOf("out.h5"), options);
    // Opened only after ExportHdf5 has returned, so the file is read back as the export left it.
    const hdf5file::TExportedFile file(folder.PathOf("out.h5"));
    std::map<unsigned, TVolts> volts;
    for (unsigned channel = 0; channel < 2; ++channel) {
        const std::string group = "channel_" + std::to_string(channel);
        EXPECT_EQ(file.StringAttribute("units", group), "V");
        // Scale and offset are indexed by range code, so each sample is converted by its own
        // range. A range code beyond either attribute makes at() throw, which fails the test.
        const std::vector<double> scale = file.NumbersAttribute("range_scale", group);
        const std::vector<double> offset = file.NumbersAttribute("range_offset", group);
        const auto codes = file.Values<std::int16_t>(group + "/code", H5T_NATIVE_INT16);
        const auto ranges = file.Values<std::uint8_t>(group + "/range", H5T_NATIVE_UINT8);
        const auto stored = file.Values<float>(group + "/volts", H5T_NATIVE_FLOAT);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const double fromAttributes = codes[i] * scale.at(ranges[i]) + offset.at(ranges[i]);
            // NaN marks a range without volts. It is turned into nullopt because NaN is unequal
            // even to itself, and the comparison with the expected map could then never succeed.
            if (std::isnan(fromAttributes)) {
                EXPECT_TRUE(std::isnan(stored[i])) << group << " sample " << i;
                volts[channel].push_back(std::nullopt);
            } else {
                EXPECT_EQ(stored[i], static_cast<float>(fromAttributes)) << group << " sample " << i;
                // The double is returned, not the stored float: the test compares exactly with
                // doubles, and a value rounded to float would mostly differ.
                volts[channel].push_back(fromAttributes);
            }
        }
    }
    return volts;
}

struct DeviceCase {
    const char* Device;
    testfiles::Headers Headers;
    // The ranges among the samples that give no volts.
    std::vector<std::string> Warnings;
};

// Each export is paired with each device, so all of them are held to the same expected volts and
// the same warnings.
class ExportVolts : public ::testing::TestWithParam<std::tuple<ExportCase, DeviceCase>> {};

TEST_P(ExportVolts, AreThoseOfTheRangeTextsRule)
{
    const auto& [exportCase, device] = GetParam();
    // Every range code a device writes, one past them, and codes from end to end of each.
    std::vector<testfiles::Sample> samples;
    std::map<unsigned, TVolts> expected;
    adata::TAdataHeader header;
    // Builds the header's range texts from the same entries that go into the file: "Range7" sets
    // the text of range 7, and names such as "Ver" are passed over. The expected volts thus come
    // straight from CodeScalesOf, without any export or file reader involved.
    for (const auto& [name, value] : device.Headers)
        if (name.rfind("Range", 0) == 0)
            header.RangeTexts[std::stoul(name.substr(5))] = value;
    const adata::TCodeScales scales = adata::CodeScalesOf(header);
    for (unsigned range = 0; range <= 8; ++range)
        for (const std::int16_t code : {-32768, -26347, -1, 0, 1, 12345, 32767})
            for (unsigned channel = 0; channel < 2; ++channel) {
                // Channel 1 gets the mirrored code, so that mixing up the channels shows. The
                // extra -1 keeps it within 16 bits: -32768 becomes 32767, where plain negation
                // would give 32768.
                const auto shifted = static_cast<std::int16_t>(channel == 0 ? code : -code - 1);
                // Both channels get a sample on every pass, 9 ranges by 7 codes or 63 each, which
                // keeps the rows of the wide CSV complete.
                samples.push_back({channel, range, shifted});
                expected[channel].push_back(scales[range] ? std::optional(scales[range]->Volts(shifted))
                                                          : std::nullopt);
            }
    const fw::testing::TempFolder folder;
    const std::string input = folder.Write(
        "run.adata", testfiles::AdataChunk(testfiles::SampleBytes(samples), "$1", device.Headers)->SaveToString());
    std::vector<std::string> warnings;
    TExportOptions options;
    options.Volts = true;
    options.Warn = [&warnings](const std::string& warning) { warnings.push_back(warning); };

    // This call also fills the warnings checked next, so it has to come first. A range without
    // text has 14 samples over the two channels here, yet one warning is expected for it.
    EXPECT_EQ(exportCase.VoltsOf(adata::FindRecording(input), folder, options), expected);
    EXPECT_EQ(warnings, device.Warnings);
}

// Three exports by two devices give six tests, named like "WideCsv_Tamsin". The warnings are
// compared in order, so range 6 must be reported before range 8.
INSTANTIATE_TEST_SUITE_P(
    ExportVolts, ExportVolts,
    ::testing::Combine(::testing::Values(ExportCase{"LongCsv", LongCsvVolts}, ExportCase{"WideCsv", WideCsvVolts},
                                         ExportCase{"Hdf5", Hdf5Volts}),
                       ::testing::Values(DeviceCase{"Kestrel",
                                                    testfiles::KestrelHeaders,
                                                    {"range 8 has no text, so its samples have no volts"}},
                                         DeviceCase{"Tamsin",
                                                    TamsinHeaders,
                                                    {"range 6 has no text, so its samples have no volts",
                                                     "range 8 has no text, so its samples have no volts"}})),
    [](const auto& info) { return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Device; });

}  // namespace
}  // namespace adataview
