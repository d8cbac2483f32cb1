#include "viewer/CsvExport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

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
    const std::string bad = folder.Write("bad.adata", testfiles::AdataFileBytes({{4, 0, 7}}, "$x"));
    const std::string output = folder.Write("out.csv", "old");

    EXPECT_THROW(ExportCsv(adata::FindRecording(bad), output), adata::EAdataError);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), "old");
    ExportCsv(adata::FindRecording(good), output);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), "sample_number,channel,range,code\n0,4,0,7\n");
}

TEST(CsvExport, ARecordingsRowsAreThoseOfOneFileOfAllItsWords)
{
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
    ExportCsv(adata::FindRecording(folder.PathOf("log.3.adata")), folder.PathOf("parts.csv"));
    ExportCsv(adata::FindRecording(whole), folder.PathOf("whole.csv"));
    const std::string csv = fw::testing::TempFolder::Read(folder.PathOf("parts.csv"));
    EXPECT_EQ(csv, fw::testing::TempFolder::Read(folder.PathOf("whole.csv")));
    EXPECT_EQ(csv,
              "sample_number,channel,range,code\n0,0,1,10\n0,1,1,11\n1,0,1,12\n1,1,1,13\n2,0,2,14\n2,1,2,15\n"
              "3,0,2,16\n3,1,3,17\n");
}

}  // namespace
}  // namespace adataview
