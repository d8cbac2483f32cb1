/*
 * Checks that a part index survives being written to bytes and read back, and that bytes cut short
 * or numbers that contradict each other are refused. The tests start from PartIndex, whose counts,
 * marks and data position agree exactly with PartSize. Each refusal case spoils a fresh copy, so
 * whoever changes one of those numbers must carry the change into the others.
 */
#include "adata/PartIndexRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace adata {
namespace {

// A part of 2 marks and 3 more words: channel 2 in every other word, 7 and 9 sharing the rest.
TPartIndex PartIndex()
{
    TPartIndex index;
    // Assigned whole: assigned one by one, mingw-w64's GCC 12 at -O3 read a text's engaged flag
    // before it cleared the new index.
    index.Layout.Header.RangeTexts = {std::string("0 10 V"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                      std::string()};
    index.Layout.Header.ScanCount = 77;
    index.Layout.DataPosition = 120;
    index.Layout.WordCount = MarkStride + 3;
    // The counts add up to WordCount, MarkStride + 3. A channel's marks give how many of its words
    // come before word 0 and before word MarkStride, so the second marks add up to MarkStride: a
    // half and two quarters of it.
    index.Channels = {{2, MarkStride / 2 + 2, {0, MarkStride / 2}},
                      {7, MarkStride / 4, {0, MarkStride / 4}},
                      {9, MarkStride / 4 + 1, {0, MarkStride / 4}}};
    return index;
}

// Ends exactly at the last 4-byte word, so moving DataPosition by a single byte already puts the
// words past the end.
constexpr std::uint64_t PartSize = 120 + (MarkStride + 3) * 4;

TPartIndex ReadBack(const TPartIndex& index, std::uint64_t partSize = PartSize)
{
    fw::TByteWriter writer;
    WritePartIndex(writer, index);
    fw::TByteReader reader(writer.Bytes());
    return ReadPartIndex(reader, partSize);
}

TEST(PartIndexRecords, ReadBackTheIndexWritten)
{
    EXPECT_EQ(ReadBack(PartIndex()), PartIndex());
    // A default-made index goes with a part of 0 bytes.
    EXPECT_EQ(ReadBack(TPartIndex{}, 0), TPartIndex{});
}

TEST(PartIndexRecords, BytesCutShortAreNoIndex)
{
    fw::TByteWriter writer;
    WritePartIndex(writer, PartIndex());
    // Stops one byte short of the whole, which would be read without error.
    for (std::size_t size = 0; size < writer.Bytes().size(); ++size) {
        fw::TByteReader reader(std::span<const char>(writer.Bytes().data(), size));
        EXPECT_THROW(ReadPartIndex(reader, PartSize), fw::ERecordError) << size;
    }
}

struct BrokenIndexCase {
    const char* Name;
    std::function<void(TPartIndex&)> Break;
};

class BrokenIndexes : public ::testing::TestWithParam<BrokenIndexCase> {};

// Whatever held together when it was written, an index that does not is refused, so that no
// read it guides leaves the part.
TEST_P(BrokenIndexes, AreRefused)
{
    TPartIndex index = PartIndex();
    GetParam().Break(index);
    EXPECT_THROW(ReadBack(index), fw::ERecordError);
}

INSTANTIATE_TEST_SUITE_P(
    PartIndexRecords, BrokenIndexes,
    ::testing::Values(
        BrokenIndexCase{"WordsPastThePartsEnd", [](TPartIndex& i) { i.Layout.DataPosition += 1; }},
        BrokenIndexCase{"DataPastThePartsEnd", [](TPartIndex& i) { i.Layout.DataPosition = PartSize + 1; }},
        BrokenIndexCase{"CountsShortOfTheWords", [](TPartIndex& i) { i.Channels[0].Count -= 1; }},
        BrokenIndexCase{"CountsPastTheWords", [](TPartIndex& i) { i.Channels[2].Count += 1; }},
        BrokenIndexCase{"ChannelsOutOfOrder", [](TPartIndex& i) { std::swap(i.Channels[0], i.Channels[1]); }},
        BrokenIndexCase{"AChannelTwice", [](TPartIndex& i) { i.Channels[1].Channel = 2; }},
        BrokenIndexCase{"AChannelWithoutSamples",
                        [](TPartIndex& i) {
                            // A count of 0 leaves the sums of counts and marks as they were, so
                            // only the empty channel itself is wrong.
                            i.Channels.push_back({200, 0, {0, 0}});
                        }},
        BrokenIndexCase{"AMarkMissing", [](TPartIndex& i) { i.Channels[1].Marks.pop_back(); }},
        BrokenIndexCase{"AMarkTooMany", [](TPartIndex& i) { i.Channels[1].Marks.push_back(MarkStride / 4); }},
        BrokenIndexCase{"MarksShortOfTheWordsBefore", [](TPartIndex& i) { i.Channels[1].Marks[1] -= 1; }},
        BrokenIndexCase{"MarksPastTheWordsBefore",
                        [](TPartIndex& i) {
                            // The second marks still add up to MarkStride, but the first now add
                            // up to 1, though no word comes before word 0. Channel 7's second mark
                            // also ends one above its count.
                            i.Channels[1].Marks[1] += 1;
                            i.Channels[2].Marks[1] -= 1;
                            i.Channels[2].Marks[0] += 1;
                        }},
        BrokenIndexCase{"AMarkPastTheCount", [](TPartIndex& i) { i.Channels[1].Marks[1] = i.Channels[1].Count + 1; }}),
    [](const ::testing::TestParamInfo<BrokenIndexCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace adata
