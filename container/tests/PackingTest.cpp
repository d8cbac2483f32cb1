/*
 * Checks how a five-byte tag and two flags go into one 32-bit word and come back, and how integers
 * and strings are packed. TagCodes maps a tag byte to a 6-bit code, TagAlphabet a code to its
 * byte. The five codes fill bits 2 to 31, above the header flag in bit 0 and the child-list flag
 * in bit 1. ChunkWordCases drives both directions, so an example added there must also unpack to
 * its own tag or be skipped like "adata".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "container/DIFFChunks.h"
#include "container/tests/ChunkBytes.h"

namespace diffchunks {
namespace {

using ::testing::Property;
using ::testing::StrEq;
using ::testing::Throws;
using namespace std::string_literals;

TEST(TagCodesTest, EveryAlphabetByteMapsBackToItsLastCode)
{
    for (std::size_t code = 0; code < TagAlphabet.size(); ++code) {
        const std::uint8_t byte = TagAlphabet[code];
        // Several codes stand for 0x7E (~), and packing needs a single one of them: 63.
        const std::size_t expected = byte == 0x7E ? 63 : code;
        EXPECT_EQ(TagCodes[byte], expected) << "code " << code;
    }
}

TEST(TagCodesTest, BytesOutsideTheAlphabetMapToZero)
{
    int outside = 0;
    for (int byte = 0; byte < 256; ++byte) {
        bool inAlphabet = false;
        for (const std::uint8_t b : TagAlphabet)
            inAlphabet = inAlphabet || b == byte;
        if (!inAlphabet) {
            EXPECT_EQ(TagCodes[byte], 0) << "byte " << byte;
            ++outside;
        }
    }
    // There are 64 six-bit codes but 57 different bytes: codes 0 to 55 have one each, and 56 to 63
    // share ~.
    EXPECT_EQ(outside, 256 - 57);
}

TEST(PackIntegerTest, StoresLeastSignificantByteFirst)
{
    EXPECT_EQ(PackInteger(0x6AD69D69), testing::FromHex("69 9D D6 6A"));
    EXPECT_EQ(PackInteger(0), testing::FromHex("00 00 00 00"));
    EXPECT_EQ(PackInteger(0xFFFFFFFF), testing::FromHex("FF FF FF FF"));
}

TEST(PackStringTest, PutsTheLengthInFront)
{
    EXPECT_EQ(PackString("Ver"), testing::FromHex("03 00 00 00 56 65 72"));
    EXPECT_EQ(PackString(""), testing::FromHex("00 00 00 00"));
    EXPECT_EQ(PackString(std::string("a\0b", 3)), testing::FromHex("03 00 00 00 61 00 62"));
}

struct ChunkWordCase {
    std::string Tag;
    bool HasChunkList;
    bool HasHeader;
    std::uint32_t Word;
};

// ADATA has the codes 26, 29, 26, 45, 26, and 26<<2 | 29<<8 | 26<<14 | 45<<20 | 26<<26 is
// 0x6AD69D68; the header flag adds 1.
const ChunkWordCase ChunkWordCases[] = {
    {"ADATA", false, false, 0x6AD69D68},
    {"ADATA", false, true, 0x6AD69D69},
    {"GROUP", true, false, 0xA6EA2B82},
    {"ITEM1", false, false, 0x4667AD88},
    {"~~~~~", true, true, 0xFFFFFFFF},
    {std::string(5, '\0'), false, false, 0},
    {"adata", false, false, 0},  // lower case is outside the alphabet
    {"\x95\xB1+-=", false, false, (11u << 2) | (53u << 8) | (52u << 14) | (54u << 20) | (55u << 26)},
};

TEST(PackChunkWordTest, PacksTheExamples)
{
    for (const ChunkWordCase& c : ChunkWordCases)
        EXPECT_EQ(PackChunkWord(c.Tag, c.HasChunkList, c.HasHeader), c.Word) << c.Tag;
}

TEST(UnpackChunkWordTest, UnpacksTheAlphabetTagsOfTheExamples)
{
    for (const ChunkWordCase& c : ChunkWordCases) {
        // This tag packs to 0, which reads back as five NUL bytes, not as the letters.
        if (c.Tag == "adata")
            continue;
        const TChunkWordFields fields = UnpackChunkWord(c.Word);
        EXPECT_EQ(fields.Tag, c.Tag);
        EXPECT_EQ(fields.HasChunkList, c.HasChunkList) << c.Tag;
        EXPECT_EQ(fields.HasHeader, c.HasHeader) << c.Tag;
    }
}

TEST(UnpackChunkWordTest, ReadsCodesThatPackingNeverMakes)
{
    // Code 56 reads as ~, but packing ~ gives 63, so such a word changes when it is read and
    // packed again: 0xE0 would come back as 0xFC.
    EXPECT_EQ(UnpackChunkWord(56u << 2).Tag, std::string("~\0\0\0\0", 5));
    EXPECT_EQ(UnpackChunkWord(62u << 26).Tag, std::string("\0\0\0\0~", 5));
    EXPECT_EQ(UnpackChunkWord(0xFFFFFFFC).Tag, "~~~~~");
}

TEST(PackChunkWordTest, RefusesTagsThatAreNotFiveBytes)
{
    const struct {
        std::string Tag;
        std::string Message;
    } cases[] = {
        {"", "DIFF tag must be 5 characters; cannot pack from 0-char string \"\"."},
        {"ADAT", "DIFF tag must be 5 characters; cannot pack from 4-char string \"ADAT\"."},
        {"ADATAX", "DIFF tag must be 5 characters; cannot pack from 6-char string \"ADATAX\"."},
        {std::string("\0\0", 2), "DIFF tag must be 5 characters; cannot pack from 2-char string \"\0\0\"."s},
    };
    // The whole message, NUL bytes included: what() would stop at the first of them.
    for (const auto& c : cases)
        EXPECT_THAT([&] { PackChunkWord(c.Tag, false, false); },
                    Throws<EDIFFParseError>(Property(&EDIFFParseError::Message, StrEq(c.Message))))
            << c.Tag;
}

}  // namespace
}  // namespace diffchunks
