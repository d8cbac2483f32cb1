/*
 * Checks how chunks are read from a string, a stream and a file, from the exact error text of each
 * refusal to the nesting limit. One table of malformed chunks runs through the string load, the
 * stream load and both head-only loads, which have to refuse alike. Good input comes from the
 * shared examples, from bytes spelled out in the test or from a tree saved first. Stream classes
 * defined here imitate input that cannot seek or that ends early, and chunk subclasses report
 * destruction and the calls a load goes through.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "container/DIFFChunks.h"
#include "container/tests/ChunkBytes.h"
#include "framework/testing/ReadLandings.h"
#include "framework/testing/TempFolder.h"

namespace diffchunks {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using testing::FromHex;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

auto Entry(const std::string& name, const std::string& value)
{
    // The leading :: is needed, since plain testing inside this namespace means
    // diffchunks::testing, where the byte helpers live.
    return ::testing::AllOf(Field(&THeaderEntry::Name, name), Field(&THeaderEntry::Value, value));
}

// One malformed chunk: Name labels it in a failure report, and Message is the whole error text
// expected, compared character by character.
struct RefusalCase {
    const char* Name;
    std::string Bytes;
    std::string Message;
};

// A chunk starts with a tag word and a payload length, both little-endian. The lowest bit of the
// tag word announces a header block and the next bit a chunk list: 68, 69 and 6A all begin ADATA.
// Each block has its own length word, then a count, then its items. In the case of the name beyond
// the header block, the payload is 16 bytes and the header 12; the count and the name length take
// 8 of them, so a name of 50 bytes meets only 4.
const RefusalCase RefusalCases[] = {
    {"nothing", "", "Error loading DIFF chunk: only 0 bytes were available."},
    {"5 bytes", FromHex("68 9D D6 6A 00"), "Error loading DIFF chunk: only 5 bytes were available."},
    {"payload beyond the input", FromHex("68 9D D6 6A 0A 00 00 00"),
     "Claimed payload was 10 bytes, but only 0 bytes were available. (During load of ADATA chunk.)"},
    {"payload length FFFFFFFF", FromHex("68 9D D6 6A FF FF FF FF 00 00"),
     "Claimed payload was 4294967295 bytes, but only 2 bytes were available. (During load of ADATA chunk.)"},
    {"header flag, 4 payload bytes", FromHex("69 9D D6 6A 04 00 00 00 00 00 00 00"),
     "Chunk claimed to have a header, but only 4 bytes were available. (During load of ADATA chunk.)"},
    {"header block beyond the payload", FromHex("69 9D D6 6A 08 00 00 00 09 00 00 00 01 00 00 00"),
     "Claimed header was 9 bytes, but only 4 bytes were available. (During load of ADATA chunk.)"},
    {"name beyond the header block", FromHex("69 9D D6 6A 10 00 00 00 0C 00 00 00 01 00 00 00 32 00 00 00 AA BB CC DD"),
     "Claimed header name was 50 bytes, but only 4 bytes were available in the header. (During load of "
     "ADATA chunk.)"},
    {"value beyond the header block",
     FromHex("69 9D D6 6A 13 00 00 00 0F 00 00 00 01 00 00 00 01 00 00 00 41 05 00 00 00 78 79"),
     "Claimed header data was 5 bytes, but only 2 bytes were available in the header. (During load of "
     "ADATA chunk.)"},
    {"chunk-list flag, 7 payload bytes", FromHex("6A 9D D6 6A 07 00 00 00 00 00 00 00 00 00 00"),
     "Chunk claimed to have a chunk list, but only 7 bytes were available. (During load of ADATA chunk.)"},
    {"chunk list beyond the payload", FromHex("82 2B EA A6 08 00 00 00 0D 00 00 00 01 00 00 00"),
     "Claimed chunk list was 13 bytes, but only 4 bytes were available. (During load of GROUP chunk.)"},
    {"header block of 3 bytes", FromHex("69 9D D6 6A 08 00 00 00 03 00 00 00 00 00 00 00"),
     "Header entry count needs 4 bytes, but only 3 bytes were available in the header. (During load of "
     "ADATA chunk.)"},
    {"header block of 0 bytes", FromHex("69 9D D6 6A 08 00 00 00 00 00 00 00 00 00 00 00"),
     "Header entry count needs 4 bytes, but only 0 bytes were available in the header. (During load of "
     "ADATA chunk.)"},
    {"header block of 4 bytes claiming an entry", FromHex("69 9D D6 6A 08 00 00 00 04 00 00 00 01 00 00 00"),
     "Header name length needs 4 bytes, but only 0 bytes were available in the header. (During load of "
     "ADATA chunk.)"},
    {"value-length word outside the header block",
     FromHex("69 9D D6 6A 0D 00 00 00 09 00 00 00 01 00 00 00 01 00 00 00 41 00 00 00 00"),
     "Header data length needs 4 bytes, but only 0 bytes were available in the header. (During load of "
     "ADATA chunk.)"},
    {"chunk-list block of 2 bytes", FromHex("82 2B EA A6 08 00 00 00 02 00 00 00 00 00 00 00"),
     "Chunk list count needs 4 bytes, but only 2 bytes were available in the chunk list. (During load of "
     "GROUP chunk.)"},
    {"two children claimed, one there",
     FromHex("82 2B EA A6 10 00 00 00 0C 00 00 00 02 00 00 00 88 AD 67 46 00 00 00 00"),
     "Error loading DIFF chunk: only 0 bytes were available."},
    {"child beyond its chunk list, named by its own tag",
     FromHex("82 2B EA A6 10 00 00 00 0C 00 00 00 01 00 00 00 88 AD 67 46 01 00 00 00 FF"),
     "Claimed payload was 1 bytes, but only 0 bytes were available. (During load of ITEM1 chunk.)"},
    {"entry count FFFFFFFF in a 16-byte block",
     FromHex("69 9D D6 6A 14 00 00 00 10 00 00 00 FF FF FF FF 01 00 00 00 41 00 00 00 00 00 00 00"),
     "Header name length needs 4 bytes, but only 3 bytes were available in the header. (During load of "
     "ADATA chunk.)"},
    {"child count FFFFFFFF in a 12-byte block",
     FromHex("82 2B EA A6 10 00 00 00 0C 00 00 00 FF FF FF FF 88 AD 67 46 00 00 00 00"),
     "Error loading DIFF chunk: only 0 bytes were available."},
    {"bad header two levels down",
     FromHex("82 2B EA A6 24 00 00 00 20 00 00 00 01 00 00 00"
             "82 2B EA A6 14 00 00 00 10 00 00 00 01 00 00 00"
             "89 AD 67 46 04 00 00 00 00 00 00 00"),
     "Chunk claimed to have a header, but only 4 bytes were available. (During load of ITEM1 chunk.)"},
};

TEST(LoadFromStringTest, RefusesEachFaultWithItsMessage)
{
    // A count is not refused ahead of its items: the entry count FFFFFFFF fails only at the second
    // entry, since the count takes 4 of the 16 bytes and the first entry 9, leaving 3 for a length
    // word of 4.
    for (const RefusalCase& c : RefusalCases) {
        const auto chunk = TDIFFChunk::New();
        EXPECT_THAT([&] { chunk->LoadFromString(c.Bytes); }, ThrowsMessage<EDIFFBufferError>(StrEq(c.Message)))
            << c.Name;
    }
}

TEST(LoadFromStreamTest, RefusesEachFaultWithItsMessageAndKeepsThePosition)
{
    for (const RefusalCase& c : RefusalCases) {
        // The two bytes in front make position 2 differ from the start of the stream, so a load
        // that rewound to 0 would be noticed. They must not count as available either: the case
        // named nothing still reports 0 bytes.
        fw::TStringStream stream("ab" + c.Bytes);
        stream.SetPosition(2);
        const auto chunk = TDIFFChunk::New();
        EXPECT_THAT([&] { chunk->LoadFromStream(stream); }, ThrowsMessage<EDIFFBufferError>(StrEq(c.Message)))
            << c.Name;
        // A refused load puts the stream back where it stood, so the caller can still read the
        // same bytes another way.
        EXPECT_EQ(stream.Position(), 2) << c.Name;
    }
}

// The head of a chunk loads as the whole chunk would, and fails alike, without its data.
TEST(LoadHeadFromStreamTest, LoadsAllButTheDataAndRefusesWhatTheWholeLoadRefuses)
{
    for (const RefusalCase& c : RefusalCases) {
        fw::TStringStream stream("ab" + c.Bytes);
        stream.SetPosition(2);
        const auto chunk = TDIFFChunk::New();
        EXPECT_THAT([&] { chunk->LoadHeadFromStream(stream); }, ThrowsMessage<EDIFFBufferError>(StrEq(c.Message)))
            << c.Name;
        EXPECT_EQ(stream.Position(), 2) << c.Name;
    }
    auto tree = TDIFFChunk::New();
    tree->SetTag("GROUP");
    tree->AddHeader("Ver", "100");
    tree->NewChunk().SetTag("ITEM1");
    tree->Chunks[0]->Data = "child data stays";
    tree->Data = std::string(100000, 'd');
    for (const std::string& bytes : {testing::AdataChunk, testing::GroupChunk, tree->SaveToString()}) {
        const auto whole = TDIFFChunk::CreateFromString(bytes);
        // The data is set aside and then cleared, so that saving whole gives just what a head
        // should hold.
        const std::string data = whole->Data;
        whole->Data.clear();
        // Bytes after the chunk are none of its data.
        fw::TStringStream stream(bytes + "after");
        const auto head = TDIFFChunk::New();
        // Old data has to be gone after the load, even though the new data is not stored;
        // otherwise the saved bytes below would differ.
        head->Data = "replaced";
        const TDIFFChunk::TDataPlace place = head->LoadHeadFromStream(stream);
        EXPECT_EQ(head->SaveToString(), whole->SaveToString());
        // Unlike a full load, this one leaves the stream where the chunk starts, even on success;
        // the caller reaches the data through place.
        EXPECT_EQ(stream.Position(), 0);
        // For AdataChunk the data starts at 30, after 8 bytes of tag and payload length, 4 of
        // header length and 18 of header, and is 4 bytes long, which ends at 34.
        EXPECT_EQ(bytes.substr(place.Position, place.Size), data);
        EXPECT_EQ(place.Position + place.Size, bytes.size());
    }
}

// Standard input's kind of stream: it only goes forward, and its size is not known.
class TForwardStream : public fw::TStream {
public:
    explicit TForwardStream(std::string bytes) : inner_(std::move(bytes)) {}
    std::int64_t Position() const override { return inner_.Position(); }
    std::int64_t Size() const override
    {
        // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be
        // returned.
        ADD_FAILURE() << "a forward stream was asked for its size";
        return 0;
    }
    void SetPosition(std::int64_t) override { ADD_FAILURE() << "a forward stream was asked to move"; }
    std::size_t Read(void* buffer, std::size_t count) override { return inner_.Read(buffer, count); }
    std::size_t Write(const void*, std::size_t) override { return 0; }

private:
    fw::TStringStream inner_;
};

// Over a stream that only goes forward the head loads as the whole chunk would and its data is
// read past and counted, in pieces; every refusal is the whole load's.
TEST(LoadHeadPassingDataTest, LoadsAllButTheDataCountsItAndRefusesWhatTheWholeLoadRefuses)
{
    auto tree = TDIFFChunk::New();
    tree->SetTag("GROUP");
    tree->AddHeader("Ver", "100");
    tree->NewChunk().SetTag("ITEM1");
    tree->Chunks[0]->Data = "child data stays";
    tree->Data = std::string(600000, 'd');  // passed in more than one piece
    const std::string treeBytes = tree->SaveToString();
    // One data byte is missing at the very end, so the shortage shows only after the rest of the
    // data has been passed.
    const std::string cutShort = treeBytes.substr(0, treeBytes.size() - 1);

    std::vector<RefusalCase> refusals(std::begin(RefusalCases), std::end(RefusalCases));
    // The counts cover the payload without the first 8 bytes of the chunk. Here it is 22 bytes of
    // header, 32 of chunk list and 600,000 of data, so 600,054 are claimed and 600,053 are there.
    refusals.push_back({"data cut short past the first piece", cutShort,
                        "Claimed payload was " + std::to_string(treeBytes.size() - 8) + " bytes, but only "
                            + std::to_string(cutShort.size() - 8)
                            + " bytes were available. (During load of GROUP chunk.)"});
    for (const RefusalCase& c : refusals) {
        TForwardStream stream(c.Bytes);
        const auto chunk = TDIFFChunk::New();
        EXPECT_THAT([&] { chunk->LoadHeadPassingData(stream); }, ThrowsMessage<EDIFFBufferError>(StrEq(c.Message)))
            << c.Name;
    }
    for (const std::string& bytes : {testing::AdataChunk, testing::GroupChunk, treeBytes, treeBytes + "trailing"}) {
        const auto whole = TDIFFChunk::CreateFromString(bytes);
        const std::size_t dataSize = whole->Data.size();
        // Saving the loaded tree again gives the size of the chunk alone, as bytes may have more
        // after it. It has to happen before the data is cleared.
        const std::size_t chunkSize = whole->SaveToString().size();
        whole->Data.clear();
        TForwardStream stream(bytes);
        const auto head = TDIFFChunk::New();
        head->Data = "replaced";
        EXPECT_EQ(head->LoadHeadPassingData(stream), dataSize);
        EXPECT_EQ(head->SaveToString(), whole->SaveToString());
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(chunkSize));  // left after the chunk
    }
}

TEST(LoadFromStringTest, LoadsTheExamples)
{
    const auto adata = TDIFFChunk::CreateFromString(testing::AdataChunk);
    EXPECT_EQ(adata->Tag, "ADATA");
    EXPECT_THAT(adata->Headers, ElementsAre(Entry("Ver", "100")));
    EXPECT_TRUE(adata->Chunks.empty());
    EXPECT_EQ(adata->Data, FromHex("01 02 03 04"));

    const auto group = TDIFFChunk::CreateFromString(testing::GroupChunk);
    EXPECT_EQ(group->Tag, "GROUP");
    EXPECT_TRUE(group->Headers.empty());
    EXPECT_TRUE(group->Data.empty());
    ASSERT_EQ(group->Chunks.size(), 1u);
    EXPECT_EQ(group->Chunks[0]->Tag, "ITEM1");
    EXPECT_TRUE(group->Chunks[0]->Chunks.empty());
}

TEST(LoadFromStringTest, IgnoresWhatTheCountsAndThePayloadLeaveOver)
{
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"bytes after the payload", FromHex("68 9D D6 6A 00 00 00 00 01 02 03")},
        {"entry count 0 before junk", FromHex("69 9D D6 6A 0C 00 00 00 08 00 00 00 00 00 00 00 FF FF FF FF")},
        {"child count 0 before junk", FromHex("6A 9D D6 6A 0C 00 00 00 08 00 00 00 00 00 00 00 FF FF FF FF")},
    };
    for (const auto& c : cases) {
        const auto chunk = TDIFFChunk::CreateFromString(c.Bytes);
        EXPECT_EQ(chunk->Tag, "ADATA") << c.Name;
        EXPECT_TRUE(chunk->Headers.empty()) << c.Name;
        EXPECT_TRUE(chunk->Chunks.empty()) << c.Name;
        EXPECT_TRUE(chunk->Data.empty()) << c.Name;
        // Saving writes just what was loaded: the leftover bytes are gone, and a block without
        // entries or children is not written at all, so 69 or 6A turns into 68 with a payload of
        // 0.
        EXPECT_EQ(chunk->SaveToString(), FromHex("68 9D D6 6A 00 00 00 00")) << c.Name;
    }
}

TEST(LoadFromStringTest, KeepsEntriesInOrderWithDuplicateAndEmptyNames)
{
    // Two entries named "A" (values "" and "x"), one with an empty name, 2 ignored body bytes,
    // then the data "D".
    const auto chunk = TDIFFChunk::CreateFromString(
        FromHex("69 9D D6 6A 27 00 00 00 22 00 00 00 03 00 00 00"
                "01 00 00 00 41 00 00 00 00 01 00 00 00 41 01 00 00 00 78 00 00 00 00 01 00 00 00 79 EE EE 44"));
    // The header block is 34 bytes: 4 for the count, entries of 9, 10 and 9, and the 2 ignored
    // ones. With its length word and one data byte that makes the payload of 39.
    EXPECT_THAT(chunk->Headers, ElementsAre(Entry("A", ""), Entry("A", "x"), Entry("", "y")));
    EXPECT_EQ(chunk->Data, "D");
}

TEST(LoadFromStringTest, DecodesTagCodesThatPackingNeverMakes)
{
    EXPECT_EQ(TDIFFChunk::CreateFromString(FromHex("E0 00 00 00 00 00 00 00"))->Tag, std::string("~\0\0\0\0", 5));
}

// Notes when it is destroyed.
class TWatchedChunk : public TDIFFChunk {
public:
    explicit TWatchedChunk(bool& destroyed) : destroyed_(destroyed) {}
    ~TWatchedChunk() override { destroyed_ = true; }

private:
    bool& destroyed_;
};

struct FilledChunk {
    FilledChunk()
    {
        chunk->SetTag("OLD01");
        chunk->AddHeader("Old", "1");
        // The child keeps a reference to childDestroyed in this object, so a FilledChunk has to
        // stay where it was made.
        chunk->AddChunk(std::make_unique<TWatchedChunk>(childDestroyed));
        chunk->Data = "old";
    }
    // Declared before chunk, so it is destroyed after it and still exists when the child writes to
    // it.
    bool childDestroyed = false;
    std::unique_ptr<TDIFFChunk> chunk = TDIFFChunk::New();
};

TEST(LoadFromStringTest, AFailedLoadKeepsAllFourFields)
{
    for (const RefusalCase& c : RefusalCases) {
        FilledChunk filled;
        // The address proves that the very same child is still there, not an equal one built anew.
        const TDIFFChunk* oldChild = filled.chunk->Chunks.front().get();
        // Some cases fail late, after an entry or a child has been read, so a load may change the
        // fields only once all of the chunk has been accepted.
        EXPECT_THROW(filled.chunk->LoadFromString(c.Bytes), EDIFFBufferError) << c.Name;
        EXPECT_EQ(filled.chunk->Tag, "OLD01") << c.Name;
        EXPECT_THAT(filled.chunk->Headers, ElementsAre(Entry("Old", "1"))) << c.Name;
        ASSERT_EQ(filled.chunk->Chunks.size(), 1u) << c.Name;
        EXPECT_EQ(filled.chunk->Chunks.front().get(), oldChild) << c.Name;
        EXPECT_FALSE(filled.childDestroyed) << c.Name;
        EXPECT_EQ(filled.chunk->Data, "old") << c.Name;
    }
}

TEST(LoadFromStringTest, ASuccessfulLoadReplacesAllFourFieldsAndDestroysTheFormerChildren)
{
    FilledChunk filled;
    filled.chunk->LoadFromString(testing::AdataChunk);
    // The chunk itself lives on, so the former child was destroyed by the load.
    EXPECT_TRUE(filled.childDestroyed);
    EXPECT_EQ(filled.chunk->Tag, "ADATA");
    EXPECT_THAT(filled.chunk->Headers, ElementsAre(Entry("Ver", "100")));
    EXPECT_TRUE(filled.chunk->Chunks.empty());
    EXPECT_EQ(filled.chunk->Data, FromHex("01 02 03 04"));
}

// The whole chunk's load and the pass over its data alike land where the system copies at
// full speed.
TEST(LoadFromStreamTest, ReadsIntoAlignedMemory)
{
    // Made without New, so Create has not run and the tag must be set by hand before saving.
    TDIFFChunk chunk;
    chunk.Tag = "ADATA";
    chunk.Data = std::string(300 * 1024, 'd');
    const std::string bytes = chunk.SaveToString();
    fw::testing::TReadLandingStream whole(bytes);
    EXPECT_EQ(TDIFFChunk::CreateFromStream(whole)->Data, chunk.Data);
    fw::testing::TReadLandingStream passed(bytes);
    EXPECT_EQ(TDIFFChunk().LoadHeadPassingData(passed), chunk.Data.size());
    EXPECT_THAT(whole.MisalignedReads(), ::testing::IsEmpty());
    EXPECT_THAT(passed.MisalignedReads(), ::testing::IsEmpty());
}

TEST(LoadFromStreamTest, ReadsTwoChunksBackToBack)
{
    fw::TStringStream stream("xy" + testing::AdataChunk + testing::GroupChunk);
    stream.SetPosition(2);
    const auto first = TDIFFChunk::CreateFromStream(stream);
    // AdataChunk is 34 bytes, 8 and a payload of 26, and GroupChunk 24, 8 and a payload of 16. A
    // successful load leaves the stream just after its chunk, so the next load can follow.
    EXPECT_EQ(stream.Position(), 2 + 34);
    const auto second = TDIFFChunk::CreateFromStream(stream);
    EXPECT_EQ(stream.Position(), 2 + 34 + 24);
    EXPECT_EQ(first->Tag, "ADATA");
    EXPECT_EQ(second->Tag, "GROUP");
}

TEST(LoadFromStreamTest, RefusesAPositionOutsideTheStream)
{
    fw::TStringStream stream(testing::AdataChunk);
    // Position 40 lies 6 bytes past the end, so the bytes left would come out negative; this gets
    // a message of its own.
    stream.SetPosition(40);
    EXPECT_THAT([&] { TDIFFChunk::CreateFromStream(stream); },
                ThrowsMessage<EDIFFBufferError>(
                    StrEq("Error loading DIFF chunk: stream position 40 lies outside the stream's 34 bytes.")));
    EXPECT_EQ(stream.Position(), 40);
}

// Promises more bytes than it delivers: its size counts bytes that every read leaves out.
class TShortStream : public fw::TStream {
public:
    TShortStream(std::string bytes, std::int64_t missing) : inner_(std::move(bytes)), missing_(missing) {}
    std::int64_t Position() const override { return inner_.Position(); }
    // Reads come from inner_, so a load that goes by this size asks for bytes that never arrive.
    std::int64_t Size() const override { return inner_.Size() + missing_; }
    void SetPosition(std::int64_t position) override { inner_.SetPosition(position); }
    std::size_t Read(void* buffer, std::size_t count) override { return inner_.Read(buffer, count); }
    std::size_t Write(const void*, std::size_t) override { return 0; }

private:
    fw::TStringStream inner_;
    std::int64_t missing_;
};

TEST(LoadFromStreamTest, RefusesAStreamThatDeliversLessThanItsSize)
{
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"head cut short", FromHex("68 9D D6")},
        {"payload cut short", testing::AdataChunk.substr(0, 20)},
    };
    for (const auto& c : cases) {
        // Both cases claim 34 bytes, the size of the whole AdataChunk: 3 there and 31 missing, or
        // 20 there and 14 missing. The length checks therefore pass, and the shortage comes up
        // only in reading.
        TShortStream stream(c.Bytes, 34 - static_cast<std::int64_t>(c.Bytes.size()));
        const auto chunk = TDIFFChunk::New();
        // A short read has its own error type, not the EDIFFBufferError that a malformed chunk
        // gets.
        EXPECT_THAT([&] { chunk->LoadFromStream(stream); }, ThrowsMessage<fw::EReadError>(StrEq("Stream read error")))
            << c.Name;
        EXPECT_EQ(stream.Position(), 0) << c.Name;
        EXPECT_EQ(chunk->Tag, std::string(5, '\0')) << c.Name;
    }
}

TEST(LoadFromFileTest, ReadsOnlyTheFirstChunkOfTheFile)
{
    const fw::testing::TempFolder folder;
    const std::string file = folder.Write("two.diff", testing::AdataChunk + testing::GroupChunk);
    const auto chunk = TDIFFChunk::CreateFromFile(file);
    EXPECT_EQ(chunk->Tag, "ADATA");
    EXPECT_EQ(chunk->Data, FromHex("01 02 03 04"));
    EXPECT_EQ(fw::testing::TempFolder::Read(file), testing::AdataChunk + testing::GroupChunk);
}

TEST(LoadFromFileTest, PassesOnTheFileOpenError)
{
    const fw::testing::TempFolder folder;
    const std::string file = folder.PathOf("missing.diff");
    EXPECT_THAT([&] { TDIFFChunk::CreateFromFile(file); },
                ThrowsMessage<fw::EFOpenError>(StrEq("Cannot open file " + file)));
}

TEST(LoadFromFileTest, RefusesABadFileWithTheReadersMessage)
{
    const fw::testing::TempFolder folder;
    const std::string file = folder.Write("short.diff", FromHex("68 9D D6 6A 0A 00 00 00"));
    EXPECT_THAT([&] { TDIFFChunk::CreateFromFile(file); },
                ThrowsMessage<EDIFFBufferError>(StrEq(
                    "Claimed payload was 10 bytes, but only 0 bytes were available. (During load of ADATA chunk.)")));
}

// Counts the traced chunks alive while a test holds it, so that no count carries over from
// one test to the next.
class TAliveCount {
public:
    // One count at a time: a second would take over current, and its end would leave the first
    // without updates.
    TAliveCount() { current = this; }
    ~TAliveCount() { current = nullptr; }
    TAliveCount(const TAliveCount&) = delete;
    TAliveCount& operator=(const TAliveCount&) = delete;

    static void Add(int change)
    {
        // Traced chunks are also made in a test that holds no count, and those go uncounted.
        if (current != nullptr)
            current->Alive += change;
    }

    int Alive = 0;

private:
    static inline TAliveCount* current = nullptr;
};

// Logs the operations the loading chain runs through.
class TTracedChunk : public TDIFFChunkOf<TTracedChunk> {
public:
    TTracedChunk() { TAliveCount::Add(1); }
    ~TTracedChunk() override { TAliveCount::Add(-1); }
    // CreateFromFile and the others call this on the finished object, so the derived version runs
    // and is logged first.
    void Create() override
    {
        Log += "create;";
        TDIFFChunk::Create();
    }
    void LoadFromFile(const std::string& fileName) override
    {
        Log += "file;";
        TDIFFChunk::LoadFromFile(fileName);
    }
    void LoadFromStream(fw::TStream& stream) override
    {
        // Each step logs before it hands over to the base version, so the log lists the calls from
        // the outside in: the file load calls the stream load, and that the string load.
        Log += "stream;";
        TDIFFChunk::LoadFromStream(stream);
    }
    void LoadFromString(std::string_view bytes) override
    {
        Log += "string;";
        TDIFFChunk::LoadFromString(bytes);
    }

    std::string Log;
};

TEST(LoadingConstructorTest, RunTheDerivedClassesOperationsAndMakePlainChildren)
{
    const fw::testing::TempFolder folder;
    const std::string file = folder.Write("group.diff", testing::GroupChunk);
    fw::TStringStream stream(testing::GroupChunk);
    const struct {
        const char* Name;
        std::unique_ptr<TDIFFChunk> Chunk;
        std::string Log;
    } cases[] = {
        {"file", TTracedChunk::CreateFromFile(file), "create;file;stream;string;"},
        {"stream", TTracedChunk::CreateFromStream(stream), "create;stream;string;"},
        {"string", TTracedChunk::CreateFromString(testing::GroupChunk), "create;string;"},
    };
    for (const auto& c : cases) {
        const auto* traced = dynamic_cast<const TTracedChunk*>(c.Chunk.get());
        ASSERT_NE(traced, nullptr) << c.Name;
        EXPECT_EQ(traced->Log, c.Log) << c.Name;
        EXPECT_EQ(traced->Tag, "GROUP") << c.Name;
        ASSERT_EQ(traced->Chunks.size(), 1u) << c.Name;
        // Children read from bytes are plain TDIFFChunk objects, unlike those NewChunk makes,
        // which take the class of their parent.
        EXPECT_EQ(typeid(*traced->Chunks[0]), typeid(TDIFFChunk)) << c.Name;
    }
}

TEST(LoadingConstructorTest, DestroyTheNewChunkWhenTheLoadFails)
{
    const TAliveCount count;
    // Three bytes are fewer than the 8 that start a chunk, so the load throws after the new chunk
    // exists; it must not stay behind.
    EXPECT_THROW(TTracedChunk::CreateFromString(FromHex("68 9D D6")), EDIFFBufferError);
    EXPECT_EQ(count.Alive, 0);
    const auto loaded = TTracedChunk::CreateFromString(testing::GroupChunk);
    // The tree holds two chunks, but the child is a plain one and so is not counted.
    EXPECT_EQ(count.Alive, 1);
}

TEST(NestingTest, LoadsTheDeepestNestingAllowed)
{
    const auto root = TDIFFChunk::CreateFromString(testing::NestedChunks(MaxNestingDepth, "end"));
    // Starts at 1 for the root; each step down adds one, so the innermost chunk ends the count at
    // MaxNestingDepth.
    std::uint32_t levels = 1;
    const TDIFFChunk* chunk = root.get();
    while (!chunk->Chunks.empty()) {
        ASSERT_EQ(chunk->Chunks.size(), 1u);
        chunk = chunk->Chunks[0].get();
        ++levels;
    }
    EXPECT_EQ(levels, MaxNestingDepth);
    EXPECT_EQ(chunk->Tag, "ITEM1");
    EXPECT_EQ(chunk->Data, "end");
}

TEST(NestingTest, RefusesDeeperNestingCleanly)
{
    // One level too many is refused, and 100,000 levels must end in the same error, not in a deep
    // recursion. With 1,025 levels the innermost chunk is ITEM1, so the GROUP in the message is
    // the chunk at level 1,024 that holds it.
    for (const std::uint32_t levels : {MaxNestingDepth + 1, std::uint32_t{100'000}}) {
        const std::string bytes = testing::NestedChunks(levels, "");
        EXPECT_THAT([&] { TDIFFChunk::CreateFromString(bytes); },
                    ThrowsMessage<EDIFFBufferError>(
                        StrEq("Chunks were nested deeper than 1024 levels. (During load of GROUP chunk.)")))
            << levels;
    }
}

TEST(NestingTest, LoadsLargeDataDeepDownWithoutCopyingItPerLevel)
{
    // 1,024 levels over 16 MiB: a copy of the chunk-list block per level would move 16 GiB.
    const std::string data(std::size_t{16} << 20, '\x5A');
    const auto root = TDIFFChunk::CreateFromString(testing::NestedChunks(MaxNestingDepth, data));
    const TDIFFChunk* chunk = root.get();
    while (!chunk->Chunks.empty())
        chunk = chunk->Chunks[0].get();
    EXPECT_EQ(chunk->Data, data);
}

}  // namespace
}  // namespace diffchunks
