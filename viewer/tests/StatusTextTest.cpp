#include "viewer/StatusText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "adata/testing/AdataFiles.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

using testfiles::Sample;
using ::testing::ElementsAre;

TAdataDocument Document(const std::vector<Sample>& samples, const std::string& scanCount,
                        const testfiles::Headers& headers = testfiles::KestrelHeaders)
{
    const auto chunk = testfiles::AdataChunk(testfiles::SampleBytes(samples), scanCount, headers);
    return TAdataDocument("run.adata", adata::ReadAdataChannelColumns(*chunk, "run.adata"));
}

TEST(StatusText, NamesTheSampleUnderThePointer)
{
    const TAdataDocument document =
        Document({{3, 1, 100}, {9, 0, 0}, {3, 12, -1234}, {9, 7, 32767}, {3, 2, -32768}}, "$3");
    ASSERT_EQ(document.Traces.size(), 2u);
    EXPECT_EQ(SampleText(document, 0, 0), "Channel 3, sample 0: code 100 (0x0064), range 1 (10 V)");
    EXPECT_EQ(SampleText(document, 0, 1), "Channel 3, sample 1: code -1234 (0xFB2E), range 12 (range 12)");
    EXPECT_EQ(SampleText(document, 0, 2), "Channel 3, sample 2: code -32768 (0x8000), range 2 (0 5 V)");
    EXPECT_EQ(SampleText(document, 1, 1), "Channel 9, sample 1: code 32767 (0x7FFF), range 7 (1 V)");
    EXPECT_EQ(SampleText(document, 1, 2), "Channel 9, sample 2: no sample");
}

TEST(StatusText, LanesListTheRangesTheirSamplesUse)
{
    const TAdataDocument document = Document({{0, 3, 0}, {1, 1, 0}, {0, 1, 0}, {0, 3, 0}, {1, 9, 0}}, "$3");
    EXPECT_EQ(RangeTextsOf(document.Traces[0], document), "10 V, 5 V");
    EXPECT_EQ(RangeTextsOf(document.Traces[1], document), "10 V, range 9");
}

TEST(StatusText, SummarisesTheFile)
{
    EXPECT_EQ(FileSummaryText(Document({{0, 0, 1}, {1, 0, 2}, {0, 0, 3}}, "$2")), "2 scans, 3 samples");
    EXPECT_EQ(FileSummaryText(Document({{0, 0, 1}}, "$1")), "1 scan, 1 sample");
    EXPECT_EQ(FileSummaryText(Document({}, "$0")), "0 scans, no samples");
}

TEST(AdataDocument, OneTracePerChannelInChannelOrderBySampleNumber)
{
    const TAdataDocument document =
        Document({{200, 0, 5}, {2, 0, -1}, {200, 4, 6}, {2, 0, -2}, {40, 0, 9}, {2, 0, -3}}, "$3");
    ASSERT_EQ(document.Traces.size(), 3u);
    EXPECT_EQ(document.Traces[0].Channel, 2);
    EXPECT_THAT(document.Traces[0].Samples, ElementsAre(-1, -2, -3));
    EXPECT_EQ(document.Traces[1].Channel, 40);
    EXPECT_THAT(document.Traces[1].Samples, ElementsAre(9));
    EXPECT_EQ(document.Traces[2].Channel, 200);
    EXPECT_THAT(document.Traces[2].RangeCodes, ElementsAre(0, 4));
    EXPECT_EQ(document.Traces[0].Extremes().Min, -3);
    EXPECT_EQ(document.Traces[0].Extremes().Max, -1);
    EXPECT_EQ(document.SampleNumberEnd(), 3u);
    EXPECT_EQ(document.SampleCount, 6u);
    EXPECT_EQ(document.ScanCount, 3u);
}

}  // namespace
}  // namespace adataview
