/*
 * Writes small ADATA inputs, exports them as CSV and compares the resulting text exactly, down to
 * number formatting and line ends. The first tests hand columns in memory to WriteCsv, while the
 * later ones go through FindRecording and ExportCsv with files in a temporary folder. Between them
 * they pin the row order, the numbering of samples per channel, the joining of a recording's
 * parts, the optional columns and the warning about long outputs.
 */
#include "viewer/CsvExport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

// The sample number counts within a channel, not over the file: the third sample here is channel
// 0's second, so its row starts with 1, while channel 255's first sample, coming later, starts
// again at 0.
TEST(CsvExport, OneRowPerSampleInFileOrder)
{
    const auto chunk = testfiles::AdataChunk(
        testfiles::SampleBytes({{0, 1, 100}, {1, 7, -1}, {0, 1, -32768}, {255, 15, 32767}, {1, 0, 0}}), "$2");
    fw::TStringStream csv("");
    WriteCsv(adata::ReadAdataColumns(*chunk, "run.adata"), csv);
    EXPECT_EQ(csv.DataString(),
              "sample_number,channel,range,code\n"
              "0,0,1,100\n"
              "0,1,7,-1\n"
              "1,0,1,-32768\n"
              "0,255,15,32767\n"
              "1,1,0,0\n");
}

TEST(CsvExport, ManyRowsCrossTheWriteBuffer)
{
    std::vector<testfiles::Sample> samples;
    std::string expected = "sample_number,channel,range,code\n";
    // The codes run through the whole 16-bit range and wrap: i = 65535 gives 32767 and i = 65536
    // gives -32768 again. Channels take turns, so i = 7 is sample 2 of channel 1.
    for (int i = 0; i < 100000; ++i) {
        samples.push_back({static_cast<unsigned>(i % 3), 2, i % 65536 - 32768});
        expected +=
            std::to_string(i / 3) + "," + std::to_string(i % 3) + ",2," + std::to_string(i % 65536 - 32768) + "\n";
    }
    fw::TStringStream csv("");
    WriteCsv(adata::ReadAdataColumns(*testfiles::AdataChunk(testfiles::SampleBytes(samples)), "run.adata"), csv);
    EXPECT_EQ(csv.DataString(), expected);
}

TEST(CsvExport, ReplacesTheOutputOnlyWhenTheFileReads)
{
    const fw::testing::TempFolder folder;
    const std::string good = folder.Write("good.adata", testfiles::AdataFileBytes({{4, 0, 7}}));
    // The same sample as in the good file, but with a third argument that makes reading fail, so
    // the two exports differ only in whether their input can be read.
    const std::string bad = folder.Write("bad.adata", testfiles::AdataFileBytes({{4, 0, 7}}, "$x"));
    const std::string output = folder.Write("out.csv", "old");

    // The failing export has to come first: it shows that "old" survives, and the good one then
    // replaces that same file.
    EXPECT_THROW(ExportCsv(adata::FindRecording(bad), output), adata::EAdataError);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), "old");
    ExportCsv(adata::FindRecording(good), output);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), "sample_number,channel,range,code\n0,4,0,7\n");
}

TEST(CsvExport, ARecordingsRowsAreThoseOfOneFileOfAllItsWords)
{
    // Four parts of 4, 3, 0 and 1 samples. The second stops after channel 0's turn, so the last
    // part's only sample is channel 1's sample 3. Numbering that restarted in each part, or a
    // reader that stopped at the empty one, would change the rows.
    const std::vector<std::vector<testfiles::Sample>> parts = {
        {{0, 1, 10}, {1, 1, 11}, {0, 1, 12}, {1, 1, 13}}, {{0, 2, 14}, {1, 2, 15}, {0, 2, 16}}, {}, {{1, 3, 17}}};
    const fw::testing::TempFolder folder;
    std::vector<testfiles::Sample> all;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        const auto number = static_cast<unsigned>(index + 1);
        folder.Write(adata::PartFileName("log.adata", number),
                     testfiles::PartFileBytes(parts[index], "$1", number, static_cast<unsigned>(parts.size())));
        all.insert(all.end(), parts[index].begin(), parts[index].end());
    }
    const std::string whole = folder.Write("whole.adata", testfiles::AdataFileBytes(all));
    // The export is started from the third part, which holds no samples itself, and must still
    // find the parts before and after it.
    ExportCsv(adata::FindRecording(folder.PathOf("log.3.adata")), folder.PathOf("parts.csv"));
    ExportCsv(adata::FindRecording(whole), folder.PathOf("whole.csv"));
    const std::string csv = fw::testing::TempFolder::Read(folder.PathOf("parts.csv"));
    EXPECT_EQ(csv, fw::testing::TempFolder::Read(folder.PathOf("whole.csv")));
    EXPECT_EQ(csv,
              "sample_number,channel,range,code\n0,0,1,10\n0,1,1,11\n1,0,1,12\n1,1,1,13\n2,0,2,14\n2,1,2,15\n"
              "3,0,2,16\n3,1,3,17\n");
}

struct OptionsCase {
    const char* Name;
    const char* Channels;
    bool Volts;
    // Without a rate there is no time column; with one, the time is the sample number divided by
    // it.
    std::optional<double> Rate;
    std::string Csv;
};

class CsvOptions : public ::testing::TestWithParam<OptionsCase> {};

// Range 1 is "10 V", -10 to 10 V over the codes, range 0 "0 10 V"; range 9 has no text and its
// volts field is empty.
TEST_P(CsvOptions, AddTheirColumnsAndLeaveOutTheChannelsNotAsked)
{
    const fw::testing::TempFolder folder;
    const std::string input = folder.Write(
        "run.adata", testfiles::AdataFileBytes({{0, 1, -32768}, {2, 1, 32767}, {0, 9, 0}, {2, 0, -32768}}));
    TExportOptions options;
    // The list is dereferenced unchecked, so a case's Channels must be a text that
    // ParseChannelList accepts.
    options.Channels = *ParseChannelList(GetParam().Channels);
    options.Volts = GetParam().Volts;
    options.Rate = GetParam().Rate;
    ExportCsv(adata::FindRecording(input), folder.PathOf("out.csv"), options);
    EXPECT_EQ(fw::testing::TempFolder::Read(folder.PathOf("out.csv")), GetParam().Csv);
}

// At rate 4, sample 1 is at 0.25; at 1e6 it is at 1e-06, which also fixes the notation for small
// times. In the "Channels" case channel 0 is left out, and channel 2's rows keep the numbers 0 and
// 1 that they have in the full export.
INSTANTIATE_TEST_SUITE_P(
    CsvExport, CsvOptions,
    ::testing::Values(OptionsCase{"Volts", "0-255", true, std::nullopt,
                                  "sample_number,channel,range,code,volts\n0,0,1,-32768,-10\n0,2,1,32767,10\n1,0,9,0,\n"
                                  "1,2,0,-32768,0\n"},
                      OptionsCase{"Rate", "0-255", false, 4,
                                  "sample_number,time,channel,range,code\n0,0,0,1,-32768\n0,0,2,1,32767\n1,0.25,0,9,0\n"
                                  "1,0.25,2,0,-32768\n"},
                      OptionsCase{"Channels", "1-2", true, 1e6,
                                  "sample_number,time,channel,range,code,volts\n0,0,2,1,32767,10\n"
                                  "1,1e-06,2,0,-32768,0\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Excel's sheet holds 1,048,576 rows, the header one of them.
TEST(CsvExport, MoreRowsThanExcelOpensAreWarnedOf)
{
    const fw::testing::TempFolder folder;
    for (const auto& [samples, warning] :
         std::vector<std::pair<int, std::string>>{{1048575, ""},
                                                  {1048576,
                                                   " has 1048577 rows, its header included: Excel opens "
                                                   "the first 1048576 and leaves the rest out"}}) {
        SCOPED_TRACE(samples);
        // Four bytes make one sample, so 1048575 samples and the header fill the sheet exactly and
        // give no warning; one sample more makes 1048577 rows.
        const std::string input = folder.Write(
            "run.adata",
            testfiles::AdataChunk(std::string(static_cast<std::size_t>(samples) * 4, '\0'))->SaveToString());
        std::vector<std::string> warnings;
        TExportOptions options;
        options.Warn = [&warnings](const std::string& text) { warnings.push_back(text); };
        ExportCsv(adata::FindRecording(input), folder.PathOf("out.csv"), options);
        EXPECT_EQ(warnings,
                  warning.empty() ? std::vector<std::string>{}
                                  : std::vector<std::string>{folder.PathOf("out.csv") + warning});
    }
}

}  // namespace
}  // namespace adataview
