/*
 * Checks the wide CSV export end to end: each case writes the same two-part recording to a
 * temporary folder, exports it with its own options and compares the whole output file with the
 * expected text. The cases differ only in channel selection and rate, so the samples and every
 * expected string must change together.
 */
#include "viewer/WideCsvExport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"
#include "viewer/tests/RecordingFiles.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

struct WideCase {
    const char* Name;
    TExportOptions Options;
    std::string Csv;
};

TExportOptions With(const char* channels, std::optional<double> rate)
{
    TExportOptions options;
    // The list must be one that ParseChannelList accepts, because its result is dereferenced
    // without a check.
    options.Channels = *ParseChannelList(channels);
    options.Rate = rate;
    return options;
}

class WideCsv : public ::testing::TestWithParam<WideCase> {};

// Two parts in which channel 0 has four samples and channel 3 two: row n holds the n-th of
// each, the numbering going on across the parts; channel 3's field is empty from row 2.
TEST_P(WideCsv, HoldsEachChannelsNthSampleInRowN)
{
    const fw::testing::TempFolder folder;
    std::vector<std::unique_ptr<diffchunks::TDIFFChunk>> parts;
    parts.push_back(testfiles::AdataChunk(testfiles::SampleBytes({{0, 1, 10}, {3, 1, -11}, {0, 1, 12}}), "$2"));
    parts.push_back(testfiles::AdataChunk(testfiles::SampleBytes({{3, 2, 13}, {0, 2, 14}, {0, 2, -32768}}), "$2"));
    const std::string first = recordingfiles::WriteRecording(folder, "log.adata", parts).front();

    // Only the first part's path is passed in; the expected values 13, 14 and -32768 come from the
    // second.
    ExportWideCsv(adata::FindRecording(first), folder.PathOf("out.csv"), GetParam().Options);
    EXPECT_EQ(fw::testing::TempFolder::Read(folder.PathOf("out.csv")), GetParam().Csv);
}

// With a rate, time is the row number divided by it: row 1 at 2.5 gives 0.4. Channel 7 has no
// samples and so gets no column, and leaving out channel 0 cuts the rows to channel 3's two.
INSTANTIATE_TEST_SUITE_P(
    WideCsvExport, WideCsv,
    ::testing::Values(
        WideCase{"AllChannels", With("0-255", std::nullopt),
                 "sample_number,code_0,code_3\n0,10,-11\n1,12,13\n2,14,\n3,-32768,\n"},
        WideCase{"AtARate", With("0-255", 1000),
                 "sample_number,time,code_0,code_3\n0,0,10,-11\n1,0.001,12,13\n2,0.002,14,\n3,0.003,-32768,\n"},
        WideCase{"TheChannelsAskedFor", With("3,7", 2.5), "sample_number,time,code_3\n0,0,-11\n1,0.4,13\n"},
        WideCase{"NoneOfThem", With("5", std::nullopt), "sample_number\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace adataview
