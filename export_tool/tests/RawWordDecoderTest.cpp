/*
 * Checks how raw 32-bit log words become packed words, in place in a byte string, for one Kestrel
 * and two Tamsin layouts. Tables of named cases go through WordBytes into DecodeRawWords, and the
 * tests then compare the shortened buffer and the returned counts with hand-worked values. The
 * channel probe and the single-word writer EmitSample are also called directly. Decoding
 * overwrites its input, so each case or device starts from a fresh buffer.
 */
#include "export_tool/RawWordDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "export_tool/tests/RawWords.h"

namespace rawlog {
namespace {

using ::testing::ElementsAreArray;
using namespace rawlog::testwords;

// Packed may be shorter than Raw, because a raw word with bit 31 set yields no output. The rows
// are brace-initialised by position, so the member order must match the tables.
struct TDecodeCase {
    const char* Name;
    TSourceDevice Device;
    TWords Raw;
    TWords Packed;
};

void ExpectPacked(const std::vector<TDecodeCase>& cases)
{
    for (const TDecodeCase& row : cases) {
        // The EXPECT checks let the loop go on after a failure, so the trace is what tells which
        // row failed.
        SCOPED_TRACE(row.Name);
        std::string buffer = WordBytes(row.Raw);
        const TDecodeCounts counts = DecodeRawWords(buffer, row.Device);
        EXPECT_THAT(WordsOf(buffer), ElementsAreArray(row.Packed));
        // WordsOf drops a trailing partial word, so the comparison above would not notice one to
        // three leftover bytes; the exact size does.
        EXPECT_EQ(buffer.size(), 4 * row.Packed.size());
        EXPECT_EQ(counts.EmittedCount, row.Packed.size());
    }
}

// Raw layout: sample in bits 0-15, channel in bits 20-26, range in bits 27-30. So 0x08301234 has
// channel 3 and range 1, and packs as 3 << 24 | 1 << 20 | 0x1234 = 0x03101234.
TEST(RawWordDecoderTest, PacksKestrelWords)
{
    ExpectPacked({
        {"range 1, channel 3, sample 0x1234", sdKestrel, {0x08301234}, {0x03101234}},
        {"all fields zero", sdKestrel, {0x00000000}, {0x00000000}},
        {"every field full, ignored bits set", sdKestrel, {0x7FFFFFFF}, {0x7FF0FFFF}},
        {"ignored bits 16-19 alone", sdKestrel, {0x000F0000}, {0x00000000}},
        {"channel 32 keeps its number", sdKestrel, {0x02000000}, {0x20000000}},
        {"channel 127", sdKestrel, {0x07F00000}, {0x7F000000}},
        {"skipped words vanish", sdKestrel, {0x80000001, 0x08301234, 0xFFFFFFFF}, {0x03101234}},
    });
}

// Here the range is in bits 16-19 and the channel in bits 20-23, and the sample's top bit is
// flipped to turn offset binary into two's complement: 0x0012 becomes 0x8012, and 0x8000 becomes
// 0. In the channel 11 rows bit 23 is set, so the channel number is kept as it stands on both
// devices.
TEST(RawWordDecoderTest, PacksTamsinWords)
{
    ExpectPacked({
        {"Tamsin-8 range 5, channel 3, sample 0x0012", sdTamsin8, {0x00350012}, {0x03508012}},
        {"Tamsin-16 range 5, channel 3, sample 0x0012", sdTamsin16, {0x00350012}, {0x03508012}},
        {"Tamsin-8 with the high bit keeps channel 11", sdTamsin8, {0x00B50012}, {0x0B508012}},
        {"Tamsin-16 with the high bit keeps channel 11", sdTamsin16, {0x00B50012}, {0x0B508012}},
        {"offset binary top and middle", sdTamsin8, {0x0000FFFF, 0x00008000}, {0x00007FFF, 0x00000000}},
        {"ignored bits 24-30", sdTamsin8, {0x7F000000}, {0x00008000}},
        {"range 15", sdTamsin8, {0x000F0000}, {0x00F08000}},
        {"Tamsin-8 without the high bit keeps the low three bits",
         sdTamsin8,
         {0x00100001, 0x00700002},
         {0x01008001, 0x07008002}},
        {"skipped words vanish", sdTamsin8, {0x80350012, 0x00350012, 0xFFFFFFFF}, {0x03508012}},
    });
}

// Without the high bit, emitted words at odd positions, counted from 0, gain 8: channels 1, 2, 3,
// 4 become 1, 10, 3, 12. In the second row the skipped word takes no position, so channel 3 is
// emitted at position 1 and becomes 11.
TEST(RawWordDecoderTest, AlternatesTamsin16BanksByEmittedPosition)
{
    ExpectPacked({
        {"odd emitted words go to channels 8-15",
         sdTamsin16,
         {0x00100001, 0x00200002, 0x00300003, 0x00400004},
         {0x01008001, 0x0A008002, 0x03008003, 0x0C008004}},
        {"a skipped word does not break the alternation",
         sdTamsin16,
         {0x00100001, 0x80200002, 0x00300003},
         {0x01008001, 0x0B008003}},
    });
}

TEST(RawWordDecoderTest, HighBitFirstSeenInThe257thWordIsIgnored)
{
    // 256 words without the high bit settle the probe, so the 257th word, channel 11,
    // is rewritten: to channel 3 on a Tamsin-8, and by position on a Tamsin-16.
    const TWords raw = Joined({Repeated(0x00350012, 256), {0x00B50012}});

    std::string tamsin8 = WordBytes(raw);
    DecodeRawWords(tamsin8, sdTamsin8);
    EXPECT_EQ(WordsOf(tamsin8).back(), 0x03508012u);

    // The first call overwrote its buffer, so the second device needs its own copy of the raw
    // bytes.
    std::string tamsin16 = WordBytes(raw);
    DecodeRawWords(tamsin16, sdTamsin16);
    EXPECT_EQ(WordsOf(tamsin16).back(), 0x03508012u);  // the 257th emitted word: channels 0-7
    EXPECT_EQ(WordsOf(tamsin16)[255], 0x0B508012u);    // the 256th: channels 8-15
}

struct TProbeCase {
    const char* Name;
    TWords Words;
    // A count of words, not bytes, that includes skipped ones: 300 skipped + 255 + 1 = 556. It can
    // be less than Words.size(), to show that the probe stops there.
    std::size_t N;
    bool Expected;
};

TEST(RawWordDecoderTest, ProbeLooksAtTheFirst256WordsWithoutTheSkipBit)
{
    const std::vector<TProbeCase> cases = {
        {"no words", {}, 0, false},
        {"high bit in the first word", {0x00800000}, 1, true},
        {"high bit in the 256th examined word", Joined({Repeated(0, 255), {0x00800000}}), 256, true},
        {"high bit in the 257th examined word", Joined({Repeated(0, 256), {0x00800000}}), 257, false},
        {"skipped words are not counted", Joined({Repeated(0x80000000, 300), Repeated(0, 255), {0x00800000}}), 556,
         true},
        {"high bit only in skipped words", Repeated(0x80800000, 10), 10, false},
        {"high bit past the n words", {0, 0, 0x00800000}, 2, false},
    };
    for (const TProbeCase& row : cases) {
        SCOPED_TRACE(row.Name);
        const std::string bytes = WordBytes(row.Words);
        EXPECT_EQ(ProbeChannelHighBit(bytes.data(), row.N), row.Expected);
    }
}

// Range and sample stay 0. Channels must be below 128, since 128 << 20 would set bit 27, the
// lowest range bit.
TWords KestrelChannels(std::initializer_list<std::uint32_t> channels)
{
    TWords words;
    for (const std::uint32_t channel : channels)
        words.push_back(channel << 20);
    return words;
}

struct TScanCase {
    const char* Name;
    TSourceDevice Device;
    TWords Raw;
    std::uint32_t Scans;
};

// A scan ends when a channel it already holds comes again, and a scan still open at the end counts
// too. Channels 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 thus give two closed scans and one open, 3 in all.
// Four Tamsin-16 words of channel 1 become 1, 9, 1, 9, which make 2.
TEST(RawWordDecoderTest, CountsScans)
{
    const std::vector<TScanCase> cases = {
        {"no words", sdKestrel, {}, 0},
        {"each repeat closes a scan, the last counts too", sdKestrel, KestrelChannels({0, 0, 0}), 3},
        {"two full scans and a partial one", sdKestrel, KestrelChannels({0, 1, 2, 3, 0, 1, 2, 3, 0, 1}), 3},
        {"one channel throughout", sdKestrel, KestrelChannels({7, 7, 7, 7, 7}), 5},
        {"channels 16-31 own no bit", sdKestrel,
         KestrelChannels({16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 16}), 0},
        {"channel 16 neither ends nor joins a scan", sdKestrel, KestrelChannels({0, 16, 0}), 2},
        {"channel 32 counts as channel 0", sdKestrel, KestrelChannels({32, 0}), 2},
        {"channel 48 counts as channel 16", sdKestrel, KestrelChannels({48, 48}), 0},
        {"a skipped word is no part of a scan", sdKestrel, {0x00000000, 0x80000000, 0x00100000}, 1},
        {"Tamsin-16 banks make channels 1 and 9", sdTamsin16, Repeated(0x00100000, 4), 2},
        {"Tamsin-8 channel 1 twice", sdTamsin8, {0x00100000, 0x00100000}, 2},
    };
    for (const TScanCase& row : cases) {
        SCOPED_TRACE(row.Name);
        std::string buffer = WordBytes(row.Raw);
        EXPECT_EQ(DecodeRawWords(buffer, row.Device).ScanCount, row.Scans);
    }
}

struct TSizeCase {
    const char* Name;
    // Need not be a multiple of 4: of 7 bytes, the first 4 make a word and the other 3 are cut
    // from the buffer.
    std::size_t Bytes;
    std::size_t Words;
};

TEST(RawWordDecoderTest, ConvertsWholeWordsUpToTheLimit)
{
    const std::vector<TSizeCase> cases = {
        {"empty", 0, 0},
        {"3 bytes", 3, 0},
        {"7 bytes", 7, 1},
        {"just over the limit", 4 * (MaxWords + 1) + 2, MaxWords},
    };
    for (const TSizeCase& row : cases) {
        SCOPED_TRACE(row.Name);
        std::string buffer(row.Bytes, '\0');
        const TDecodeCounts counts = DecodeRawWords(buffer, sdKestrel);
        EXPECT_EQ(counts.EmittedCount, row.Words);
        EXPECT_EQ(buffer.size(), 4 * row.Words);
        // Zero bytes decode to channel 0 each time, so each word is a scan of its own.
        EXPECT_EQ(counts.ScanCount, row.Words);  // every word is channel 0
    }
}

TEST(RawWordDecoderTest, EmitSampleWritesAtTheWritePosition)
{
    std::string buffer = WordBytes({0xAAAAAAAA, 0xBBBBBBBB, 0xCCCCCCCC});
    TConversionState state;
    // The state holds a bare pointer into the string, so the string must outlive it and not be
    // resized between the calls.
    state.Buffer = buffer.data();
    EmitSample(state, 0x1234, 1, 3);
    EmitSample(state, 0xFFFF, 15, 127);
    // The third word keeps its old value, which shows that two calls write exactly two words.
    EXPECT_THAT(WordsOf(buffer), ElementsAreArray<std::uint32_t>({0x03101234, 0x7FF0FFFF, 0xCCCCCCCC}));
    EXPECT_EQ(state.EmittedCount, 2u);
    EXPECT_EQ(state.ChannelSet, 1u << 3);  // channel 127 is 31 mod 32 and owns no bit
    // Neither call repeats a channel in the set, so no scan has closed; the open one with channel
    // 3 is not counted here.
    EXPECT_EQ(state.ScanCount, 0u);
}

}  // namespace
}  // namespace rawlog
