/*
 * Pins down the bytes that saving a chunk tree gives and the errors that stop a save. The tests
 * build trees with Chunk or Chain, save them, and compare the result with literal bytes or with
 * shared samples. The layout is a tag word and a payload size, then the header block and the child
 * block where there are any, then the data; numbers take four bytes, lowest first. TMarkedChunk
 * reveals whether a child's own writer is reached, and TRecordingStream how often a stream is
 * written to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "container/DIFFChunks.h"
#include "container/tests/ChunkBytes.h"

namespace diffchunks {
namespace {

using testing::FromHex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::unique_ptr<TDIFFChunk> Chunk(std::string_view tag)
{
    auto chunk = TDIFFChunk::New();
    chunk->SetTag(tag);
    return chunk;
}

struct SaveCase {
    const char* Name;
    std::function<std::unique_ptr<TDIFFChunk>()> Build;
    std::string Bytes;
};

TEST(SaveToStringTest, WritesTheExamplesByteForByte)
{
    const SaveCase cases[] = {
        {"created", [] { return TDIFFChunk::New(); }, testing::CreatedChunk},
        {"ADATA with Ver = 100 and 4 data bytes",
         [] {
             auto chunk = Chunk("ADATA");
             chunk->AddHeader("Ver", "100");
             chunk->Data = FromHex("01 02 03 04");
             return chunk;
         },
         testing::AdataChunk},
        {"GROUP holding ITEM1",
         [] {
             auto chunk = Chunk("GROUP");
             chunk->AddChunk(Chunk("ITEM1"));
             return chunk;
         },
         testing::GroupChunk},
        {"empty name and value, two entries of one name",
         [] {
             // Empty names and values still take their four-byte lengths, and a repeated name
             // keeps both entries. The block holds 4 (count) + 4 + 4 + 1 for "x" + 4 + 4 = 21
             // (0x15) bytes; its own length field makes the payload 25 (0x19).
             auto chunk = Chunk("ADATA");
             chunk->AddHeader("", "x");
             chunk->AddHeader("", "");
             return chunk;
         },
         FromHex("69 9D D6 6A 19 00 00 00 15 00 00 00 02 00 00 00"
                 "00 00 00 00 01 00 00 00 78 00 00 00 00 00 00 00 00")},
        {"header, two children and data, in this order",
         [] {
             // The header block is 4 + 4 + 1 + 4 = 13 (0x0D) bytes and the child block 4 + 8 + 8 =
             // 20 (0x14), so the payload is 4 + 13 + 4 + 20 + 1 = 42 (0x2A). In the first byte,
             // 83, bit 0 marks the header block and bit 1 the child block.
             auto chunk = Chunk("GROUP");
             chunk->AddHeader("A", "");
             chunk->AddChunk(Chunk("ITEM1"));
             chunk->AddChunk(Chunk("ADATA"));
             chunk->Data = "z";
             return chunk;
         },
         FromHex("83 2B EA A6 2A 00 00 00 0D 00 00 00 01 00 00 00 01 00 00 00 41 00 00 00 00"
                 "14 00 00 00 02 00 00 00 88 AD 67 46 00 00 00 00 68 9D D6 6A 00 00 00 00 7A")},
        {"five lower-case letters pack like NUL bytes", [] { return Chunk("adata"); }, testing::CreatedChunk},
    };
    for (const SaveCase& c : cases)
        EXPECT_EQ(c.Build()->SaveToString(), c.Bytes) << c.Name;
}

TEST(SaveToStringTest, WritesNoHeaderBlockOnceTheLastEntryIsDeleted)
{
    auto chunk = Chunk("ADATA");
    chunk->AddHeader("Ver", "100");
    chunk->DeleteHeader("Ver");
    // The first byte is 68, not 69: a list that has become empty is written as if it had never
    // been filled, not as a block with a count of 0.
    EXPECT_EQ(chunk->SaveToString(), FromHex("68 9D D6 6A 00 00 00 00"));
}

// Mends one tag at a time, so that each save stops at the next bad one: A1, A, B, ROOT. A refused
// save must leave the tree fit for another try, since the same root is saved five times.
TEST(SaveToStringTest, NamesTheFirstBadTagOfTheWalkChildrenBeforeTheirParent)
{
    // root (bad) -> [a (bad) -> [a1 (bad)], b (bad)]: a1 is written first.
    auto root = TDIFFChunk::New();
    root->Tag = "ROOT";
    TDIFFChunk& a = root->NewChunk();
    a.Tag = "A";
    a.NewChunk().Tag = "A1";
    root->NewChunk().Tag = "B";
    const auto save = [&] { root->SaveToString(); };
    EXPECT_THAT(
        save,
        ThrowsMessage<EDIFFParseError>(StrEq("DIFF tag must be 5 characters; cannot pack from 2-char string \"A1\".")));
    a.Chunks.front()->SetTag("ITEM1");
    EXPECT_THAT(
        save,
        ThrowsMessage<EDIFFParseError>(StrEq("DIFF tag must be 5 characters; cannot pack from 1-char string \"A\".")));
    a.SetTag("ITEMA");
    EXPECT_THAT(
        save,
        ThrowsMessage<EDIFFParseError>(StrEq("DIFF tag must be 5 characters; cannot pack from 1-char string \"B\".")));
    root->Chunks.back()->SetTag("ITEMB");
    EXPECT_THAT(save,
                ThrowsMessage<EDIFFParseError>(
                    StrEq("DIFF tag must be 5 characters; cannot pack from 4-char string \"ROOT\".")));
    root->SetTag("GROUP");
    // The root's head (8), its child block's length and count (4 + 4), then a with its own head,
    // length, count and the 8 bytes of a1, then 8 for b: 48 bytes.
    EXPECT_EQ(root->SaveToString().size(), 8u + 4 + 4 + (8 + 4 + 4 + 8) + 8);
}

TEST(SaveToStringTest, AChildMadeByNewChunkCannotBeSavedBeforeItsTagIsSet)
{
    auto root = Chunk("GROUP");
    // NewChunk leaves the tag empty, unlike TDIFFChunk::New, whose chunk can be saved as it is.
    TDIFFChunk& child = root->NewChunk();
    EXPECT_THAT(
        [&] { root->SaveToString(); },
        ThrowsMessage<EDIFFParseError>(StrEq("DIFF tag must be 5 characters; cannot pack from 0-char string \"\".")));
    child.SetTag("ITEM1");
    EXPECT_EQ(root->SaveToString(), testing::GroupChunk);
}

// A chunk whose writer appends a marker byte to what the base class writes.
class TMarkedChunk : public TDIFFChunkOf<TMarkedChunk> {
public:
    // The qualified call goes straight to the base writer; an unqualified one would come back to
    // this override without end.
    std::string SaveToString() const override { return TDIFFChunk::SaveToString() + "!"; }
};

TEST(SaveToStringTest, UsesEachChildsOwnWriter)
{
    auto root = Chunk("GROUP");
    auto child = TMarkedChunk::New();
    child->SetTag("ITEM1");
    root->AddChunk(std::move(child));
    // The parent's sizes must count the marker byte: the child gives 8 + 1 bytes, the block 4 + 9
    // = 13 (0x0D) and the payload 4 + 13 = 17 (0x11).
    EXPECT_EQ(root->SaveToString(),
              FromHex("82 2B EA A6 11 00 00 00 0D 00 00 00 01 00 00 00 88 AD 67 46 00 00 00 00 21"));
}

TEST(SaveHeadToStringTest, GivesTheSavedBytesBeforeTheData)
{
    auto root = Chunk("GROUP");
    root->AddHeader("Ver", "100");
    auto child = TMarkedChunk::New();
    child->SetTag("ITEM1");
    root->AddChunk(std::move(child));
    root->Data = "data bytes";
    const std::string whole = root->SaveToString();
    // The head already states the size of data that is still to come, which is why that size is
    // passed in.
    EXPECT_EQ(root->SaveHeadToString(root->Data.size()) + root->Data, whole);
    // Its own data is not looked at: only the size given counts.
    root->Data.clear();
    EXPECT_EQ(root->SaveHeadToString(10), whole.substr(0, whole.size() - 10));
}

// Counts the calls of Write and keeps what they were given.
class TRecordingStream : public fw::TStream {
public:
    std::int64_t Position() const override { return static_cast<std::int64_t>(Written.size()); }
    std::int64_t Size() const override { return static_cast<std::int64_t>(Written.size()); }
    void SetPosition(std::int64_t) override {}
    std::size_t Read(void*, std::size_t) override { return 0; }
    std::size_t Write(const void* buffer, std::size_t count) override
    {
        ++Writes;
        Written.append(static_cast<const char*>(buffer), count);
        return count;
    }

    int Writes = 0;
    std::string Written;
};

TEST(SaveToStreamTest, WritesTheChunksOwnWriterBytesInOneCall)
{
    auto chunk = TMarkedChunk::New();
    chunk->SetTag("ADATA");
    chunk->AddHeader("Ver", "100");
    chunk->Data = FromHex("01 02 03 04");
    TRecordingStream stream;
    chunk->SaveToStream(stream);
    // A single call means that the chunk was complete before the stream was touched, so a save
    // that fails on the way leaves no half-written chunk.
    EXPECT_EQ(stream.Writes, 1);
    EXPECT_EQ(stream.Written, testing::AdataChunk + "!");
}

TEST(SaveToStreamTest, WritesNothingWhenATagIsBad)
{
    auto chunk = Chunk("GROUP");
    chunk->NewChunk();
    TRecordingStream stream;
    EXPECT_THROW(chunk->SaveToStream(stream), EDIFFParseError);
    EXPECT_EQ(stream.Writes, 0);
}

TEST(SaveToStreamTest, AppendsAtTheStreamsPosition)
{
    fw::TStringStream stream("head");
    stream.SetPosition(4);
    TDIFFChunk::New()->SaveToStream(stream);
    EXPECT_EQ(stream.DataString(), "head" + testing::CreatedChunk);
}

// levels chunks made with NewChunk, each holding the next: GROUP outside, ITEM1 innermost,
// the tree that testing::NestedChunks writes.
std::unique_ptr<TDIFFChunk> Chain(std::uint32_t levels)
{
    auto root = Chunk("GROUP");
    TDIFFChunk* last = root.get();
    // Goes down by pointer, not by recursion, so that 100,000 levels need no stack. Three levels
    // give GROUP, GROUP, ITEM1; with one level the loop does not run and the root stays GROUP.
    for (std::uint32_t level = 2; level <= levels; ++level) {
        last = &last->NewChunk();
        last->SetTag(level == levels ? "ITEM1" : "GROUP");
    }
    return root;
}

// Follows the first child alone, so it gives the depth of a chain, not of a tree with siblings.
std::uint32_t Levels(const TDIFFChunk& root)
{
    std::uint32_t levels = 1;
    for (const TDIFFChunk* chunk = &root; !chunk->Chunks.empty(); chunk = chunk->Chunks.front().get())
        ++levels;
    return levels;
}

TEST(SaveToStringTest, SavesTheDeepestNestingTheReaderLoads)
{
    const std::string bytes = Chain(MaxNestingDepth)->SaveToString();
    EXPECT_EQ(bytes, testing::NestedChunks(MaxNestingDepth, ""));
    EXPECT_EQ(Levels(*TDIFFChunk::CreateFromString(bytes)), MaxNestingDepth);
}

TEST(SaveToStreamTest, RefusesDeeperNestingAndWritesNothing)
{
    // One level too many tests the exact limit; 100,000 could exhaust the stack if the writer went
    // to the bottom before refusing. Each tree is also destroyed at the end of its pass, so
    // freeing so deep a chain has to work too.
    for (const std::uint32_t levels : {MaxNestingDepth + 1, std::uint32_t{100'000}}) {
        const auto root = Chain(levels);
        TRecordingStream stream;
        EXPECT_THAT([&] { root->SaveToStream(stream); },
                    ThrowsMessage<EDIFFError>(
                        StrEq("Chunks are nested deeper than 1024 levels. (During save of GROUP chunk.)")))
            << levels;
        EXPECT_EQ(stream.Writes, 0) << levels;
        EXPECT_EQ(Levels(*root), levels);
        EXPECT_EQ(root->Tag, "GROUP");
    }
}

}  // namespace
}  // namespace diffchunks
