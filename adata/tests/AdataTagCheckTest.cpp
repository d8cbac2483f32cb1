#include "adata/AdataTagCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataRecording.h"
#include "adata/AdataRecordingReads.h"
#include "adata/testing/AdataFiles.h"
#include "container/DIFFChunk.h"
#include "container/DIFFErrors.h"
#include "framework/Streams.h"
#include "framework/testing/TempFolder.h"

namespace adata {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;
using namespace std::string_literals;

const std::string RawLogHint = ": it looks like a raw device log; convert it with Ambrel (ambrel-convert) first";

// Two Kestrel words as a device writes them: read as a chunk, the second would claim a
// payload of 135290304 bytes.
const std::string RawLogBytes = testfiles::WordBytes({0x08301234, 0x08105DC0});

std::string OtherChunkBytes()
{
    auto chunk = diffchunks::TDIFFChunk::New();
    chunk->SetTag("GROUP");
    return chunk->SaveToString();
}

struct TagCase {
    const char* Name;
    std::string Bytes;
    std::string FileName;
    std::string Message;  // empty: the tag is ADATA's, or there is none to tell by
};

class RequireAdataTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(RequireAdataTagTest, RefusesAnotherTagAndLeavesTheStreamWhereItWas)
{
    // The chunk begins after two bytes of something else, as in a stream of several.
    fw::TStringStream stream("xx" + GetParam().Bytes);
    stream.SetPosition(2);
    if (GetParam().Message.empty())
        EXPECT_NO_THROW(RequireAdataTag(stream, GetParam().FileName));
    else
        EXPECT_THAT([&] { RequireAdataTag(stream, GetParam().FileName); },
                    ThrowsMessage<EAdataError>(StrEq(GetParam().Message)));
    EXPECT_EQ(stream.Position(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequireAdataTagTest,
    ::testing::Values(TagCase{"raw_log", RawLogBytes, "run.bin", "run.bin is not an ADATA file" + RawLogHint},
                      TagCase{"raw_log_upper_case_extension", RawLogBytes, "C:\\logs\\RUN.Bin",
                              "C:\\logs\\RUN.Bin is not an ADATA file" + RawLogHint},
                      TagCase{"raw_log_under_another_name", RawLogBytes, "run.dat", "run.dat is not an ADATA file"},
                      TagCase{"bin_inside_the_name", RawLogBytes, "run.bin.old", "run.bin.old is not an ADATA file"},
                      TagCase{"other_chunk", OtherChunkBytes(), "group.adata", "group.adata is not an ADATA file"},
                      // Lower-case letters are outside the tag alphabet: they read back as NUL bytes.
                      TagCase{"text", "adata file", "notes.adata", "notes.adata is not an ADATA file"},
                      TagCase{"adata_chunk", testfiles::AdataFileBytes({{0, 1, 5}}), "run.adata", ""},
                      // Any flags: the tag alone decides.
                      TagCase{"adata_word_alone", "\x6B\x9D\xD6\x6A", "run.bin", ""},
                      TagCase{"less_than_a_word", "\x00\x01\x02"s, "run.bin", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each reader of a file by its name, as the viewer, its exports and the Python module use them.
struct Reader {
    const char* Name;
    std::function<void(const std::string& fileName)> Read;
};

const Reader Readers[] = {
    {"LoadAdataColumns", [](const std::string& name) { LoadAdataColumns(name); }},
    {"LoadAdataChannelColumns", [](const std::string& name) { LoadAdataChannelColumns(name); }},
    {"ReadRecordingColumns",
     [](const std::string& name) { ReadRecordingColumns(FindRecording(name), [](const auto&, auto&&) {}); }},
    {"ReadRecordingChannelColumns",
     [](const std::string& name) { ReadRecordingChannelColumns(FindRecording(name), [](const auto&, auto&&) {}); }},
    {"ReadPartLayouts", [](const std::string& name) { ReadPartLayouts(FindRecording(name)); }},
    {"IndexRecording", [](const std::string& name) { IndexRecording(name, nullptr); }},
};

TEST(RequireAdataTag, EveryReaderNamesARawLogBeforeTheChunkReaderSpeaks)
{
    const fw::testing::TempFolder folder;
    const std::string rawLog = folder.Write("run.bin", RawLogBytes);
    const std::string group = folder.Write("group.adata", OtherChunkBytes());
    for (const Reader& reader : Readers) {
        EXPECT_THAT([&] { reader.Read(rawLog); },
                    ThrowsMessage<EAdataError>(StrEq(rawLog + " is not an ADATA file" + RawLogHint)))
            << reader.Name;
        EXPECT_THAT([&] { reader.Read(group); }, ThrowsMessage<EAdataError>(StrEq(group + " is not an ADATA file")))
            << reader.Name;
    }
}

TEST(RequireAdataTag, EveryReaderKeepsTheChunkReadersMessagesForTheTagOfADATA)
{
    const fw::testing::TempFolder folder;
    // The tag of ADATA, then a payload length of 10 and nothing more.
    const std::string truncated = folder.Write("cut.bin", "\x68\x9D\xD6\x6A\x0A\x00\x00\x00"s);
    const std::string tiny = folder.Write("tiny.bin", "\x68\x9D\xD6");
    for (const Reader& reader : Readers) {
        EXPECT_THAT([&] { reader.Read(truncated); },
                    ThrowsMessage<diffchunks::EDIFFBufferError>(
                        StrEq("Claimed payload was 10 bytes, but only 0 bytes were available. (During load of ADATA "
                              "chunk.)")))
            << reader.Name;
        EXPECT_THAT([&] { reader.Read(tiny); },
                    ThrowsMessage<diffchunks::EDIFFBufferError>(
                        StrEq("Error loading DIFF chunk: only 3 bytes were available.")))
            << reader.Name;
    }
}

}  // namespace
}  // namespace adata
