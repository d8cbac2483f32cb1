/*
 * Checks what BuildAdataChunk makes of small hand-written logs and of one just over the word
 * limit: headers, scan count, data bytes and the reuse of the source's storage. The tables give
 * literal expected values, so they do not depend on the decoder they test.
 */
#include "export_tool/AdataChunk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "export_tool/tests/RawWords.h"

namespace rawlog {
namespace {

using ::testing::ElementsAreArray;
using namespace rawlog::testwords;

using TEntries = std::vector<std::pair<std::string, std::string>>;

TEntries EntriesOf(const diffchunks::TDIFFChunk& chunk)
{
    TEntries entries;
    for (const auto& entry : chunk.Headers)
        entries.emplace_back(entry.Name, entry.Value);
    return entries;
}

std::string ScanCtOf(diffchunks::TDIFFChunk& chunk)
{
    // A chunk without the header gives "(none)", so the comparison fails with a readable value
    // instead of reading through a null pointer.
    const diffchunks::THeaderEntry* entry = chunk.FindHeader("ScanCt");
    return entry != nullptr ? entry->Value : "(none)";
}

struct THeaderCase {
    TSourceDevice Device;
    TEntries Entries;
};

TEST(AdataChunkTest, EmptySourceGivesTheDevicesFullHeaderAndNoData)
{
    // The two Tamsin models write one header: no "Range6".
    const TEntries tamsin = {{"Ver", "100"},         {"EncodingFlags", "00000000FFFFFFFF"},
                             {"Range0", "24.576 V"}, {"Range1", "10.24 V"},
                             {"Range2", "5.12 V"},   {"Range3", "2.56 V"},
                             {"Range4", "1.28 V"},   {"Range5", "0.64 V"},
                             {"Range7", "20.48 V"},  {"ScanCt", "$0"}};
    const std::vector<THeaderCase> cases = {
        {sdKestrel,
         {{"Ver", "100"},
          {"EncodingFlags", "00000000FFFFFFFF"},
          {"Range0", "0 10 V"},
          {"Range1", "10 V"},
          {"Range2", "0 5 V"},
          {"Range3", "5 V"},
          {"Range4", "0 2 V"},
          {"Range5", "2 V"},
          {"Range6", "0 1 V"},
          {"Range7", "1 V"},
          {"ScanCt", "$0"}}},
        {sdTamsin8, tamsin},
        {sdTamsin16, tamsin},
    };
    for (const THeaderCase& row : cases) {
        SCOPED_TRACE(SourceDeviceModel(row.Device).Name);
        const auto chunk = BuildAdataChunk(std::string(), row.Device);
        EXPECT_EQ(chunk->Tag, "ADATA");
        // ElementsAreArray compares the order too, so a header that is right but out of place
        // fails.
        EXPECT_THAT(EntriesOf(*chunk), ElementsAreArray(row.Entries));
        EXPECT_TRUE(chunk->Chunks.empty());
        EXPECT_EQ(chunk->Data, "");
    }
}

struct TScanCtCase {
    const char* Name;
    TSourceDevice Device;
    std::string Raw;
    std::string ScanCt;
    std::string Data;
};

TEST(AdataChunkTest, FinishesDataAndScanCount)
{
    // In the first row 0x08301234 holds range 1, channel 3 and sample 0x1234, which pack to
    // 0x03101234. In the worked example the channels run 0 to 3 twice and then 0, 1: two repeats
    // of channel 0 close two scans, and the unfinished third counts as well.
    const std::vector<TScanCtCase> cases = {
        {"7 bytes: one word, the last 3 bytes dropped", sdKestrel, WordBytes({0x08301234}) + "\x01\x02\x03", "$1",
         WordBytes({0x03101234})},
        {"every Kestrel word skipped", sdKestrel, WordBytes(Repeated(0x80000000, 5)), "$0", ""},
        {"every Tamsin word skipped", sdTamsin16, WordBytes(Repeated(0x80B50012, 5)), "$0", ""},
        {"26 scans in upper-case hexadecimal", sdKestrel, WordBytes(Repeated(0, 26)), "$1A",
         WordBytes(Repeated(0, 26))},
        {"the worked example", sdKestrel,
         WordBytes(
             {0x000, 0x00100000, 0x00200000, 0x00300000, 0x000, 0x00100000, 0x00200000, 0x00300000, 0x000, 0x00100000}),
         "$3",
         WordBytes({0x00000000, 0x01000000, 0x02000000, 0x03000000, 0x00000000, 0x01000000, 0x02000000, 0x03000000,
                    0x00000000, 0x01000000})},
    };
    for (const TScanCtCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const auto chunk = BuildAdataChunk(std::string(row.Raw), row.Device);
        EXPECT_EQ(ScanCtOf(*chunk), row.ScanCt);
        EXPECT_EQ(chunk->Headers.back().Name, "ScanCt");
        EXPECT_EQ(chunk->Data, row.Data);
    }
}

TEST(AdataChunkTest, SourceJustOverTheLimitGivesAtMost32MiBOfData)
{
    // The source is 8,388,609 words and the last is not converted, which leaves 8,388,608 * 4 =
    // 33,554,432 bytes. The repeats close 8,388,607 scans and the end adds one, 0x800000 in all.
    const auto chunk = BuildAdataChunk(std::string(4 * (MaxWords + 1), '\0'), sdKestrel);
    EXPECT_EQ(chunk->Data.size(), 33'554'432u);
    EXPECT_EQ(ScanCtOf(*chunk), "$800000");  // every word is channel 0 and closes a scan
}

TEST(AdataChunkTest, RawBufferBecomesDataWithoutACopy)
{
    // A skipped word makes the buffer shorter; it still keeps its storage.
    std::string raw = WordBytes(Joined({Repeated(0x08301234, 1000), {0x80000000}}));
    // The address has to be taken before the move. The log is 4,004 bytes, too long for a string's
    // internal buffer, so moving it hands over the allocation itself; a very short log could
    // change address without any fault in the conversion.
    const char* storage = raw.data();
    TDecodeCounts counts;
    const auto chunk = BuildAdataChunk(std::move(raw), sdKestrel, &counts);
    EXPECT_EQ(chunk->Data.data(), storage);
    EXPECT_EQ(chunk->Data.size(), 4000u);
    EXPECT_EQ(counts.EmittedCount, 1000u);
    // The 1,000 kept words are all on channel 3: 999 repeats close a scan each, and the last scan
    // is added at the end.
    EXPECT_EQ(counts.ScanCount, 1000u);
}

}  // namespace
}  // namespace rawlog
