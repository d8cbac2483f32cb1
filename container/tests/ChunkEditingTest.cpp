/*
 * Checks the editing operations on chunks built in memory, with no saving or loading: setting the
 * tag, adding, finding, changing and deleting entries, and adding children. Small subclasses show
 * what the plain class hides: one logs the overridable calls that other operations make, one
 * counts live chunks, and one notes the order of destruction. The last two hold a reference to a
 * variable of the test, so that variable is declared outside the block that holds the tree and
 * outlives it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <typeinfo>

#include "container/DIFFChunks.h"

namespace diffchunks {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

auto Entry(const std::string& name, const std::string& value)
{
    return ::testing::AllOf(Field(&THeaderEntry::Name, name), Field(&THeaderEntry::Value, value));
}

TEST(CreateTest, GivesTheTagOfFiveNulBytesAndNothingElse)
{
    const auto chunk = TDIFFChunk::New();
    EXPECT_EQ(chunk->Tag, std::string(5, '\0'));
    EXPECT_TRUE(chunk->Headers.empty());
    EXPECT_TRUE(chunk->Chunks.empty());
    EXPECT_TRUE(chunk->Data.empty());
}

TEST(SetTagTest, TakesAnyFiveBytes)
{
    const auto chunk = TDIFFChunk::New();
    chunk->SetTag("adata");
    EXPECT_EQ(chunk->Tag, "adata");
    // The explicit length carries the NUL byte into the string; without it the tag would end after
    // two bytes and be refused.
    chunk->SetTag(std::string("\x01\x02\0\xFF!", 5));
    EXPECT_EQ(chunk->Tag, std::string("\x01\x02\0\xFF!", 5));
}

TEST(SetTagTest, RefusesOtherLengthsAndKeepsTheTag)
{
    const struct {
        std::string Tag;
        std::string Message;
    } cases[] = {
        {"ADAT", "DIFF tag must be 5 characters; cannot set to 4-char string \"ADAT\"."},
        {"ADATAS", "DIFF tag must be 5 characters; cannot set to 6-char string \"ADATAS\"."},
        {"", "DIFF tag must be 5 characters; cannot set to 0-char string \"\"."},
    };
    const auto chunk = TDIFFChunk::New();
    chunk->SetTag("GROUP");
    for (const auto& c : cases) {
        EXPECT_THAT([&] { chunk->SetTag(c.Tag); }, ThrowsMessage<EDIFFParseError>(StrEq(c.Message)));
        EXPECT_EQ(chunk->Tag, "GROUP");
    }
}

TEST(HeaderTest, AddHeaderAppendsAndGivesTheIndex)
{
    const auto chunk = TDIFFChunk::New();
    EXPECT_EQ(chunk->AddHeader("Ver", "100"), 0);
    EXPECT_EQ(chunk->AddHeader("Ver", "200"), 1);
    EXPECT_EQ(chunk->AddHeader("", ""), 2);
    EXPECT_THAT(chunk->Headers, ElementsAre(Entry("Ver", "100"), Entry("Ver", "200"), Entry("", "")));
}

TEST(HeaderTest, FindHeaderGivesTheFirstEntryOfTheNameByteForByte)
{
    const auto chunk = TDIFFChunk::New();
    EXPECT_EQ(chunk->FindHeader("Ver"), nullptr);
    chunk->AddHeader("Ver", "100");
    chunk->AddHeader("Ver", "200");
    chunk->AddHeader(std::string("V\0", 2), "300");
    // The pointer leads into Headers itself, not to a copy, which is why the assignment below
    // changes the entry.
    EXPECT_EQ(chunk->FindHeader("Ver"), &chunk->Headers[0]);
    EXPECT_EQ(chunk->FindHeader("ver"), nullptr);
    // The third name is V followed by a NUL byte, so a comparison that stopped at the NUL would
    // find it here.
    EXPECT_EQ(chunk->FindHeader("V"), nullptr);
    EXPECT_EQ(chunk->FindHeader(std::string("V\0", 2)), &chunk->Headers[2]);
    EXPECT_EQ(chunk->FindHeader(""), nullptr);
    chunk->FindHeader("Ver")->Value = "101";
    EXPECT_EQ(chunk->Headers[0].Value, "101");
}

TEST(HeaderTest, SetHeaderChangesTheFirstEntryInPlaceOrAppends)
{
    const auto chunk = TDIFFChunk::New();
    chunk->AddHeader("A", "1");
    chunk->AddHeader("B", "2");
    chunk->AddHeader("A", "3");
    chunk->SetHeader("A", "9");
    chunk->SetHeader("C", "4");
    EXPECT_THAT(chunk->Headers, ElementsAre(Entry("A", "9"), Entry("B", "2"), Entry("A", "3"), Entry("C", "4")));
}

TEST(HeaderTest, DeleteHeaderRemovesEveryEntryOfTheName)
{
    const auto chunk = TDIFFChunk::New();
    for (const char* name : {"A", "B", "A", "C", "A"})
        chunk->AddHeader(name, name);
    chunk->DeleteHeader("A");
    EXPECT_THAT(chunk->Headers, ElementsAre(Entry("B", "B"), Entry("C", "C")));
    // Deleting a name that is no longer there changes nothing and does not throw.
    chunk->DeleteHeader("A");
    EXPECT_THAT(chunk->Headers, ElementsAre(Entry("B", "B"), Entry("C", "C")));
}

// Overrides the operations that SetHeader and NewChunk must go through.
class TLoggingChunk : public TDIFFChunkOf<TLoggingChunk> {
public:
    std::int32_t AddHeader(std::string_view name, std::string_view value) override
    {
        Log += "add;";
        // The qualified call runs the base version; an unqualified one would call this override
        // again without end.
        return TDIFFChunk::AddHeader(name, value);
    }
    THeaderEntry* FindHeader(std::string_view name) override
    {
        Log += "find;";
        return TDIFFChunk::FindHeader(name);
    }
    std::int32_t AddChunk(std::unique_ptr<TDIFFChunk> child) override
    {
        Log += "chunk;";
        return TDIFFChunk::AddChunk(std::move(child));
    }

    std::string Log;
};

TEST(HeaderTest, SetHeaderGoesThroughTheOverridableOperations)
{
    const auto chunk = TLoggingChunk::New();
    chunk->SetHeader("A", "1");
    chunk->SetHeader("A", "2");
    // The first SetHeader finds nothing and so adds; the second finds the entry and changes it in
    // place, with no add.
    EXPECT_EQ(chunk->Log, "find;add;find;");
    EXPECT_THAT(chunk->Headers, ElementsAre(Entry("A", "2")));
}

TEST(ChunkTest, AddChunkAppendsAndGivesTheIndex)
{
    const auto root = TDIFFChunk::New();
    auto first = TDIFFChunk::New();
    TDIFFChunk* firstAddress = first.get();
    EXPECT_EQ(root->AddChunk(std::move(first)), 0);
    EXPECT_EQ(root->AddChunk(TDIFFChunk::New()), 1);
    ASSERT_EQ(root->Chunks.size(), 2u);
    EXPECT_EQ(root->Chunks[0].get(), firstAddress);
}

TEST(ChunkTest, NewChunkMakesAnEmptyChunkOfTheSameClassThroughAddChunk)
{
    const auto root = TLoggingChunk::New();
    // A child from NewChunk starts with an empty tag, where New gives five NUL bytes; it needs a
    // tag before the tree can be saved.
    TDIFFChunk& child = root->NewChunk();
    EXPECT_EQ(root->Log, "chunk;");
    ASSERT_EQ(root->Chunks.size(), 1u);
    EXPECT_EQ(root->Chunks[0].get(), &child);
    EXPECT_EQ(typeid(child), typeid(TLoggingChunk));
    EXPECT_TRUE(child.Tag.empty());  // Create has not run
    EXPECT_TRUE(child.Headers.empty());
    EXPECT_TRUE(child.Chunks.empty());
    EXPECT_TRUE(child.Data.empty());
    // typeid evaluates its operand here, since it is a reference to a polymorphic class, so a
    // grandchild really is made.
    EXPECT_EQ(typeid(child.NewChunk()), typeid(TLoggingChunk));
}

// Counts how many of its kind are alive. It takes its counter when it is made, so it makes its
// NewChunk children itself.
class TCountedChunk : public TDIFFChunk {
public:
    explicit TCountedChunk(int& alive) : alive_(alive) { ++alive_; }
    ~TCountedChunk() override { --alive_; }

protected:
    // The base NewChunk gets its child here, so passing on alive_ keeps the whole tree on one
    // counter.
    std::unique_ptr<TDIFFChunk> NewEmpty() const override { return std::make_unique<TCountedChunk>(alive_); }

private:
    int& alive_;
};

TEST(ChunkTest, DestroyingAChunkDestroysItsWholeSubtree)
{
    int alive = 0;
    {
        auto root = std::make_unique<TCountedChunk>(alive);
        TDIFFChunk& a = root->NewChunk();
        a.NewChunk().NewChunk();
        a.AddChunk(std::make_unique<TCountedChunk>(alive));
        root->AddChunk(std::make_unique<TCountedChunk>(alive));
        // Six: root, a, the two nested below a, the one added to a, and the second child of root.
        EXPECT_EQ(alive, 6);
    }
    EXPECT_EQ(alive, 0);
}

TEST(ChunkTest, DestroyingAChainDeeperThanTheStackDestroysEveryChunk)
{
    int alive = 0;
    {
        auto root = std::make_unique<TCountedChunk>(alive);
        TDIFFChunk* last = root.get();
        // The root is level 1 and the loop adds 99,999 more. Destruction that went one call deeper
        // per level would run out of stack on such a chain.
        for (int level = 1; level < 100'000; ++level)
            last = &last->NewChunk();
        EXPECT_EQ(alive, 100'000);
    }
    EXPECT_EQ(alive, 0);
}

// Notes its name in a log when it is destroyed.
class TNamedChunk : public TDIFFChunk {
public:
    TNamedChunk(std::string& log, std::string name) : log_(log), name_(std::move(name)) {}
    // This body runs before the base part is destroyed, and the children with it, so a parent
    // notes its name ahead of them.
    ~TNamedChunk() override { log_ += name_ + ";"; }

    TNamedChunk& Add(std::string name)
    {
        AddChunk(std::make_unique<TNamedChunk>(log_, std::move(name)));
        // The cast holds because the chunk just appended is the last one and was made as a
        // TNamedChunk above.
        return static_cast<TNamedChunk&>(*Chunks.back());
    }

private:
    std::string& log_;
    std::string name_;
};

TEST(ChunkTest, DestroysTheChildrenFirstToLastEachWithItsSubtreeBeforeTheNext)
{
    std::string log;
    {
        auto root = std::make_unique<TNamedChunk>(log, "root");
        TNamedChunk& a = root->Add("a");
        a.Add("a1").Add("a11");
        a.Add("a2");
        root->Add("b").Add("b1");
    }
    EXPECT_EQ(log, "root;a;a1;a11;a2;b;b1;");
}

}  // namespace
}  // namespace diffchunks
