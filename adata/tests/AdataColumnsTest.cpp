/*
 * Checks how the data words and header entries of an ADATA chunk become columns, and which chunks
 * are refused. Most tests build a chunk in memory, read it with ReadAdataColumns and compare the
 * result with values worked out by hand. The grouped channel columns are checked against the row
 * columns of the same chunk, so a slip in either reader shows as a difference between the two.
 * Refused chunks go through both readers, which must give the same message, and only the loading
 * test touches files on disk.
 */
#include "adata/AdataColumns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "container/DIFFErrors.h"
#include "framework/testing/TempFolder.h"

namespace adata {
namespace {

using testfiles::AdataChunk;
using testfiles::Sample;
using testfiles::SampleBytes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The chunk is a temporary that is gone once the columns are returned, so what they hold must not
// point into it.
TAdataColumns Read(const std::vector<Sample>& samples, const std::string& scanCount = "$1")
{
    return ReadAdataColumns(*AdataChunk(SampleBytes(samples), scanCount), "run.adata");
}

TEST(AdataColumns, TakesEachWordApartInFileOrder)
{
    // Each sample is given as channel, range code and code. Samples keeps the 16 bits as they lie
    // in the word, so -1 shows as 0xFFFF and -32768 as 0x8000 until SignedCode turns them back.
    const TAdataColumns columns = Read({{3, 1, 0x1234}, {0, 7, -1}, {255, 15, -32768}, {128, 0, 32767}});
    EXPECT_THAT(columns.Samples, ElementsAre(0x1234, 0xFFFF, 0x8000, 0x7FFF));
    EXPECT_THAT(columns.RangeCodes, ElementsAre(1, 7, 15, 0));
    EXPECT_THAT(columns.Channels, ElementsAre(3, 0, 255, 128));
    EXPECT_EQ(adata::SignedCode(columns.Samples[2]), -32768);
    EXPECT_EQ(adata::SignedCode(columns.Samples[1]), -1);
}

TEST(AdataColumns, IgnoresTheAlwaysZeroBitsOfTheWord)
{
    // The word splits into 0x03 for the channel, 1 for the range code, F for the four ignored bits
    // and 0x1234 for the sample; the F must reach neither neighbour.
    const TAdataColumns columns = ReadAdataColumns(*AdataChunk(testfiles::WordBytes({0x031F1234})), "run.adata");
    EXPECT_THAT(columns.Samples, ElementsAre(0x1234));
    EXPECT_THAT(columns.RangeCodes, ElementsAre(1));
    EXPECT_THAT(columns.Channels, ElementsAre(3));
}

struct SampleNumberCase {
    const char* Name;
    std::vector<unsigned> Channels;
    std::vector<std::uint32_t> Expected;
};

class SampleNumbers : public ::testing::TestWithParam<SampleNumberCase> {};

// A row's sample number is how many earlier rows have its channel: channels 0, 1, 0, 5, 1, 0 give
// 0, 0, 1, 0, 1, 2.
TEST_P(SampleNumbers, CountEachChannelsOwnSamples)
{
    std::vector<Sample> samples;
    for (const unsigned channel : GetParam().Channels)
        samples.push_back({channel, 0, 0});
    EXPECT_THAT(Read(samples).SampleNumbers, ElementsAreArray(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SampleNumbers,
    ::testing::Values(SampleNumberCase{"interleaved", {0, 1, 2, 0, 1, 2, 0, 1}, {0, 0, 0, 1, 1, 1, 2, 2}},
                      SampleNumberCase{"channel_met_once", {0, 1, 0, 5, 1, 0}, {0, 0, 1, 0, 1, 2}},
                      SampleNumberCase{"skipped_channels", {2, 9, 200, 2, 9, 200, 2}, {0, 0, 0, 1, 1, 1, 2}},
                      SampleNumberCase{"one_channel", {7, 7, 7, 7}, {0, 1, 2, 3}},
                      SampleNumberCase{"no_samples", {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// The channel columns hold what the row columns hold, regrouped: channel by channel in
// channel order, each channel's samples in file order.
TEST(AdataChannelColumns, GroupTheRowsByChannelInFileOrder)
{
    std::vector<Sample> samples;
    // A fixed seed and wrapping 32-bit arithmetic give the same rows on every run. The top four
    // bits make a range code of 0 to 15, and bits 12 to 27 make the code. Channel 3 comes twice in
    // every five rows and the channels are out of order, so columns left in file order would not
    // match.
    std::uint32_t noise = 7;
    for (int i = 0; i < 500; ++i) {
        noise = noise * 1103515245u + 12345u;
        const unsigned channels[] = {255, 3, 0, 3, 128};
        samples.push_back({channels[i % 5], noise >> 28, static_cast<std::int16_t>(noise >> 12)});
    }
    // Both ends of the codes, each with an end of the range codes, whatever the noise gave.
    samples.push_back({3, 15, -32768});
    samples.push_back({255, 0, 32767});
    const auto chunk = AdataChunk(SampleBytes(samples), "$1A");
    const TAdataColumns rows = ReadAdataColumns(*chunk, "run.adata");
    const adata::TAdataChannelColumns channels = adata::ReadAdataChannelColumns(*chunk, "run.adata");

    // The expected grouping is built the slow way, with one pass over all the rows for each
    // channel, straight from the rule that the columns must keep.
    std::vector<std::int16_t> codes;
    std::vector<std::uint8_t> ranges;
    std::vector<std::size_t> counts(adata::ChannelCount);
    for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
        for (std::size_t row = 0; row < rows.Size(); ++row)
            if (rows.Channels[row] == channel) {
                codes.push_back(adata::SignedCode(rows.Samples[row]));
                ranges.push_back(rows.RangeCodes[row]);
                ++counts[channel];
            }
    EXPECT_THAT(channels.Codes, ElementsAreArray(codes));
    EXPECT_THAT(channels.RangeCodes, ElementsAreArray(ranges));
    EXPECT_THAT(channels.Counts, ElementsAreArray(counts));
    EXPECT_EQ(channels.ScanCount, 26u);
    EXPECT_EQ(channels.RangeTexts, rows.RangeTexts);
}

TEST(AdataColumns, RangeTextsByCodeAndTheScanCount)
{
    // Range5 comes twice and the first text must stay. Range16 lies past the last code, 15, and
    // must be taken neither for code 0 nor for code 1.
    const testfiles::Headers headers = {{"Range0", "24.576 V"}, {"Range5", "0.64 V"}, {"Range7", "20.48 V"},
                                        {"Range12", "odd"},     {"Range5", "second"}, {"Range16", "none"}};
    const TAdataColumns columns = ReadAdataColumns(*AdataChunk("", "$1A", headers), "run.adata");
    EXPECT_EQ(columns.ScanCount, 26u);
    EXPECT_EQ(columns.RangeTexts[0], "24.576 V");
    EXPECT_EQ(columns.RangeTexts[5], "0.64 V");
    EXPECT_EQ(columns.RangeTexts[7], "20.48 V");
    EXPECT_EQ(columns.RangeTexts[12], "odd");
    for (const std::size_t code : {1, 2, 3, 4, 6, 8, 15})
        EXPECT_FALSE(columns.RangeTexts[code].has_value()) << code;
    EXPECT_EQ(columns.Size(), 0u);
}

struct ScanCountCase {
    const char* Text;
    std::uint32_t Expected;
};

class ScanCounts : public ::testing::TestWithParam<ScanCountCase> {};

TEST_P(ScanCounts, ReadAsTheConversionWritesThem)
{
    EXPECT_EQ(Read({}, GetParam().Text).ScanCount, GetParam().Expected);
}

// The digits are hexadecimal in either case, so $1A is 16 + 10 = 26; eight digits reach the
// largest 32-bit count, and leading zeros change nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ScanCounts,
                         ::testing::Values(ScanCountCase{"$0", 0}, ScanCountCase{"$1A", 26}, ScanCountCase{"$1a", 26},
                                           ScanCountCase{"$800000", 8388608}, ScanCountCase{"$FFFFFFFF", 0xFFFFFFFFu},
                                           ScanCountCase{"$00000001", 1}));

struct RefusalCase {
    const char* Name;
    // Makes the chunk when the test runs: test parameters are copied, and a unique_ptr cannot be.
    std::function<std::unique_ptr<diffchunks::TDIFFChunk>()> Chunk;
    std::string Message;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameTheFileAndTheFault)
{
    const auto chunk = GetParam().Chunk();
    EXPECT_THAT([&] { ReadAdataColumns(*chunk, "/logs/run.adata"); },
                ThrowsMessage<EAdataError>(StrEq(GetParam().Message)));
    EXPECT_THAT([&] { adata::ReadAdataChannelColumns(*chunk, "/logs/run.adata"); },
                ThrowsMessage<EAdataError>(StrEq(GetParam().Message)));
}

std::unique_ptr<diffchunks::TDIFFChunk> Retagged(const char* tag)
{
    // The chunk is right but for its tag, so nothing else can be the cause of the refusal.
    auto chunk = AdataChunk("");
    chunk->SetTag(tag);
    return chunk;
}

std::unique_ptr<diffchunks::TDIFFChunk> WithoutScanCount()
{
    auto chunk = AdataChunk("");
    chunk->DeleteHeader("ScanCt");
    return chunk;
}

// The two halves of the message for a bad scan count; each case puts the quoted value between
// them.
const std::string BadCount = "Not an ADATA file: the \"ScanCt\" value ";
const std::string BadCountEnd = " of /logs/run.adata is not \"$\" followed by 1 to 8 hexadecimal digits";

// Seven bytes are one whole word and 3 bytes over. $100000000 is 2 to the power 32, one more than
// 32 bits hold, and its nine digits already rule it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    ::testing::Values(
        RefusalCase{"other_tag", [] { return Retagged("GROUP"); },
                    "Not an ADATA file: /logs/run.adata holds a chunk tagged \"GROUP\" where \"ADATA\" was expected"},
        RefusalCase{"lower_case_tag", [] { return Retagged("adata"); },
                    std::string("Not an ADATA file: /logs/run.adata holds a chunk tagged \"adata\" where "
                                "\"ADATA\" was expected")},
        RefusalCase{"data_not_whole_words", [] { return AdataChunk(std::string(7, '\0')); },
                    "Not an ADATA file: the data of /logs/run.adata are 7 bytes long, not a whole number of "
                    "4-byte sample words"},
        RefusalCase{"no_scan_count", WithoutScanCount,
                    "Not an ADATA file: /logs/run.adata has no \"ScanCt\" header entry"},
        RefusalCase{"empty_scan_count", [] { return AdataChunk("", ""); }, BadCount + "\"\"" + BadCountEnd},
        RefusalCase{"dollar_alone", [] { return AdataChunk("", "$"); }, BadCount + "\"$\"" + BadCountEnd},
        RefusalCase{"decimal_without_dollar", [] { return AdataChunk("", "26"); }, BadCount + "\"26\"" + BadCountEnd},
        RefusalCase{"nine_digits", [] { return AdataChunk("", "$100000000"); },
                    BadCount + "\"$100000000\"" + BadCountEnd},
        RefusalCase{"not_hex", [] { return AdataChunk("", "$1G"); }, BadCount + "\"$1G\"" + BadCountEnd},
        RefusalCase{"signed", [] { return AdataChunk("", "$-1"); }, BadCount + "\"$-1\"" + BadCountEnd},
        RefusalCase{"trailing_space", [] { return AdataChunk("", "$1 "); }, BadCount + "\"$1 \"" + BadCountEnd}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LoadAdataColumns, ReadsAFileAndPassesTheReadersErrorsOn)
{
    const fw::testing::TempFolder folder;
    const std::string good = folder.Write("good.adata", testfiles::AdataFileBytes({{1, 2, -5}}, "$1"));
    const TAdataColumns columns = adata::LoadAdataColumns(good);
    EXPECT_THAT(columns.Channels, ElementsAre(1));
    EXPECT_EQ(adata::SignedCode(columns.Samples[0]), -5);

    // Two bytes are too few for a chunk, and the chunk reader's own error type must reach the
    // caller.
    const std::string truncated = folder.Write("short.adata", "\x69\x9D");
    EXPECT_THROW(adata::LoadAdataColumns(truncated), diffchunks::EDIFFBufferError);
    const std::string missing = folder.PathOf("missing.adata");
    EXPECT_THAT([&] { adata::LoadAdataColumns(missing); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + missing)));
}

}  // namespace
}  // namespace adata
