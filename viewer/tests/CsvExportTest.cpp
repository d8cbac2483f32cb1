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

    EXPECT_THROW(ExportCsv(bad, output), adata::EAdataError);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), "old");
    ExportCsv(good, output);
    EXPECT_EQ(fw::testing::TempFolder::Read(output), "sample_number,channel,range,code\n0,4,0,7\n");
}

}  // namespace
}  // namespace adataview
