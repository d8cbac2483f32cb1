/*
 * Packs a few interleaved samples into a chunk in memory, reads them back as a document, and
 * checks the texts written about it: one sample's, a lane's ranges and the file's summary. The
 * last test checks the document itself, on whose order of traces and numbering of samples the
 * texts rest.
 */
#include "viewer/StatusText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "adata/testing/AdataFiles.h"
#include "viewer/AdataDocument.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

using testfiles::Sample;
using ::testing::ElementsAre;

// Samples are given in file order, channels interleaved. The chunk is a local freed on return, so
// the document must hold nothing that points into it.
TAdataDocument Document(const std::vector<Sample>& samples, const std::string& scanCount,
                        const testfiles::Headers& headers = testfiles::KestrelHeaders)
{
    const auto chunk = testfiles::AdataChunk(testfiles::SampleBytes(samples), scanCount, headers);
    return TAdataDocument("run.adata", adata::ReadAdataChannelColumns(*chunk, "run.adata"));
}

// Trace is the place in the document's traces, not the channel: trace 1 below is channel 9.
// Without a Rate the text leaves out the time.
struct SampleTextCase {
    std::size_t Trace;
    std::size_t SampleNumber;
    std::optional<double> Rate;
    const char* Text;
};

class SampleTexts : public ::testing::TestWithParam<SampleTextCase> {};

// Code and volts by the sample's own range, "no volts" for a range without text, and the
// time at a rate.
TEST_P(SampleTexts, NameTheSampleUnderThePointer)
{
    // Channel 3 gets three samples and channel 9 two, as the last scan is cut short; sample 2 of
    // channel 9 is therefore the missing one.
    const TAdataDocument document =
        Document({{3, 1, -26347}, {9, 0, 0}, {3, 12, -1234}, {9, 7, 32767}, {3, 2, -32768}}, "$3");
    ASSERT_EQ(document.Traces.size(), 2u);
    EXPECT_EQ(SampleText(document, GetParam().Trace, GetParam().SampleNumber, GetParam().Rate), GetParam().Text);
}

// The hex is the code's 16-bit pattern: -26347 + 65536 = 39189 = 0x9915. Code 0 on the range from
// 0 to 10 V is (0 + 32768) * 10 / 65535, so 5.0001 V and not 5. The time is the sample number over
// the rate: 2 / 2.5e6 s is 800 ns, given even where there is no sample.
INSTANTIATE_TEST_SUITE_P(
    StatusText, SampleTexts,
    ::testing::Values(
        SampleTextCase{0, 0, std::nullopt, "Channel 3, sample 0: code -26347 (0x9915), -8.0404 V, range 1 (10 V)"},
        SampleTextCase{0, 1, std::nullopt, "Channel 3, sample 1: code -1234 (0xFB2E), no volts, range 12 (range 12)"},
        SampleTextCase{0, 2, std::nullopt, "Channel 3, sample 2: code -32768 (0x8000), 0.00000 V, range 2 (0 5 V)"},
        SampleTextCase{1, 0, std::nullopt, "Channel 9, sample 0: code 0 (0x0000), 5.0001 V, range 0 (0 10 V)"},
        SampleTextCase{1, 1, std::nullopt, "Channel 9, sample 1: code 32767 (0x7FFF), 1.00000 V, range 7 (1 V)"},
        SampleTextCase{1, 2, std::nullopt, "Channel 9, sample 2: no sample"},
        SampleTextCase{0, 2, 1000.0, "Channel 3, sample 2 (2 ms): code -32768 (0x8000), 0.00000 V, range 2 (0 5 V)"},
        SampleTextCase{1, 1, 3.0, "Channel 9, sample 1 (333.333 ms): code 32767 (0x7FFF), 1.00000 V, range 7 (1 V)"},
        SampleTextCase{1, 2, 2.5e6, "Channel 9, sample 2 (800 ns): no sample"}));

// A range text of 8-bit characters reads as the lanes' labels read it.
TEST(StatusText, RangeTextsAreEightBitText)
{
    testfiles::Headers headers = testfiles::KestrelHeaders;
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // 1 and 0 would join the B1.
    headers.push_back({"Range9",
                       "\xB1"
                       "10 V"});
    const TAdataDocument document = Document({{0, 9, 5}}, "$1", headers);
    EXPECT_EQ(SampleText(document, 0, 0), "Channel 0, sample 0: code 5 (0x0005), no volts, range 9 (\u00B110 V)");
}

TEST(StatusText, LanesListTheRangesTheirSamplesUse)
{
    // Channel 0 uses ranges 3, 1, 3, and its text names range 1 (10 V) before range 3 (5 V): by
    // range code, each once, not by first use.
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
    // A sample's number counts within its own channel: code 6 is third in the file but sample 1 of
    // channel 200. The end of the sample numbers is therefore the longest trace's length, 3, while
    // the sample count is all 6.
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
