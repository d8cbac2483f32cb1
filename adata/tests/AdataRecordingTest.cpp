#include "adata/AdataRecording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"

namespace adata {
namespace {

using fw::testing::TempFolder;
using testfiles::AdataChunk;
using testfiles::AdataFileBytes;
using testfiles::SampleBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(PartFileName, PutsTheNumberBeforeTheExtension)
{
    const std::vector<std::tuple<std::string, unsigned, std::string>> cases = {
        {"log.adata", 1, "log.adata"}, {"log.adata", 2, "log.2.adata"}, {"run.v1.adata", 12, "run.v1.12.adata"},
        {"out", 3, "out.3"},           {"dir.d/out", 2, "dir.d/out.2"}, {".hidden", 2, ".2.hidden"},
    };
    for (const auto& [first, index, expected] : cases)
        EXPECT_EQ(PartFileName(first, index), expected) << first << " " << index;
}

// The files of a folder, by name: a part of the Kestrel recording, a part with other ranges,
// a chunk that is not ADATA, bytes that are no chunk, or a folder.
enum class Kind { Part, OtherRanges, OtherTag, NoChunk, Folder };

void Make(const TempFolder& folder, const std::string& name, Kind kind)
{
    switch (kind) {
    case Kind::Part:
        folder.Write(name, AdataFileBytes({{0, 1, 5}}, "$" + std::to_string(name.size())));
        break;
    case Kind::OtherRanges:
        folder.Write(name, AdataChunk("", "$0", {{"Ver", "100"}, {"Range0", "1 V"}})->SaveToString());
        break;
    case Kind::OtherTag: {
        auto chunk = AdataChunk("");
        chunk->SetTag("OTHER");
        folder.Write(name, chunk->SaveToString());
        break;
    }
    case Kind::NoChunk:
        folder.Write(name, "not a chunk");
        break;
    case Kind::Folder:
        std::filesystem::create_directory(folder.Path() / name);
        break;
    }
}

struct FindCase {
    const char* Name;
    std::map<std::string, Kind> Files;
    std::string Opened;
    std::vector<std::string> Parts;
    // The first part the warning names, and its end after the later part's folder.
    std::optional<std::pair<std::string, std::string>> Warning = std::nullopt;
};

class FindRecordingTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindRecordingTest, TakesThePartsFromTheFirstOnUpToTheFirstThatDoesNotFit)
{
    const TempFolder folder;
    for (const auto& [name, kind] : GetParam().Files)
        Make(folder, name, kind);
    const TRecording recording = FindRecording(folder.PathOf(GetParam().Opened));
    std::vector<std::string> parts;
    for (const std::string& part : recording.PartFileNames)
        parts.push_back(std::filesystem::path(part).filename().string());
    EXPECT_EQ(parts, GetParam().Parts);
    if (GetParam().Warning) {
        ASSERT_TRUE(recording.Warning);
        const auto& [first, end] = *GetParam().Warning;
        EXPECT_THAT(*recording.Warning,
                    StrEq("The recording of " + folder.PathOf(first) + " ends before " + folder.PathOf(end)));
    } else {
        EXPECT_EQ(recording.Warning, std::nullopt);
    }
}

const std::map<std::string, Kind> ThreeParts = {
    {"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.3.adata", Kind::Part}};

INSTANTIATE_TEST_SUITE_P(
    Cases, FindRecordingTest,
    ::testing::Values(
        FindCase{"APlainFileIsARecordingOfOne", {{"log.adata", Kind::Part}}, "log.adata", {"log.adata"}},
        FindCase{"FromTheFirstPart", ThreeParts, "log.adata", {"log.adata", "log.2.adata", "log.3.adata"}},
        FindCase{"FromAMiddlePart", ThreeParts, "log.2.adata", {"log.adata", "log.2.adata", "log.3.adata"}},
        FindCase{"FromTheLastPart", ThreeParts, "log.3.adata", {"log.adata", "log.2.adata", "log.3.adata"}},
        FindCase{"UpToTheFirstMissingNumber",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.4.adata", Kind::Part}},
                 "log.adata",
                 {"log.adata", "log.2.adata"}},
        FindCase{"APartPastAMissingNumberIsARecordingOfItsOwn",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.4.adata", Kind::Part}},
                 "log.4.adata",
                 {"log.4.adata"}},
        FindCase{"ANameWithoutExtension",
                 {{"out", Kind::Part}, {"out.2", Kind::Part}, {"out.3", Kind::Part}},
                 "out.2",
                 {"out", "out.2", "out.3"}},
        FindCase{"ANumberWithALeadingZeroIsNoPartNumber",
                 {{"log.adata", Kind::Part}, {"log.02.adata", Kind::Part}},
                 "log.02.adata",
                 {"log.02.adata"}},
        FindCase{"AFirstPartThatIsNoChunkLeavesTheFileAlone",
                 {{"log.adata", Kind::NoChunk}, {"log.2.adata", Kind::Part}},
                 "log.2.adata",
                 {"log.2.adata"}},
        FindCase{"AnotherDevicesRangesEndTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.3.adata", Kind::OtherRanges}},
                 "log.adata",
                 {"log.adata", "log.2.adata"},
                 std::pair{"log.adata", "log.3.adata: its header entries differ from the first part's"}},
        FindCase{"AnotherTagEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::OtherTag}, {"log.3.adata", Kind::Part}},
                 "log.adata",
                 {"log.adata"},
                 std::pair{"log.adata", "log.2.adata: it is not an ADATA file"}},
        FindCase{"AFolderEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Folder}},
                 "log.adata",
                 {"log.adata"},
                 std::pair{"log.adata", "log.2.adata: it is not a regular file"}},
        FindCase{"APartPastTheEndIsARecordingOfItsOwnAndSaysWhy",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::OtherRanges}, {"log.3.adata", Kind::Part}},
                 "log.3.adata",
                 {"log.3.adata"},
                 std::pair{"log.adata", "log.2.adata: its header entries differ from the first part's"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FindRecording, ALaterPartThatIsNoChunkEndsTheRecordingWithTheReadersMessage)
{
    const TempFolder folder;
    Make(folder, "log.adata", Kind::Part);
    Make(folder, "log.2.adata", Kind::NoChunk);
    const TRecording recording = FindRecording(folder.PathOf("log.adata"));
    EXPECT_THAT(recording.PartFileNames, ElementsAre(folder.PathOf("log.adata")));
    ASSERT_TRUE(recording.Warning);
    EXPECT_THAT(*recording.Warning, HasSubstr("ends before " + folder.PathOf("log.2.adata") + ": "));
    EXPECT_GT(recording.Warning->size(), ("ends before " + folder.PathOf("log.2.adata") + ": ").size() + 40);
}

TEST(ReadRecordingColumns, GivesEachPartWithWhereItLies)
{
    const TempFolder folder;
    folder.Write("log.adata", AdataFileBytes({{0, 1, 10}, {1, 1, 11}, {0, 1, 12}, {1, 1, 13}}, "$2"));
    folder.Write("log.2.adata", AdataFileBytes({{0, 2, 14}, {1, 2, 15}, {0, 2, 16}}, "$2"));
    folder.Write("log.3.adata", AdataFileBytes({{1, 3, 17}}, "$1"));
    struct Seen {
        std::string FileName;
        std::uint32_t ScanCount;
        std::uint64_t FirstRow;
        std::uint64_t FirstOfChannel0;
        std::uint64_t FirstOfChannel1;
        std::vector<std::uint16_t> Samples;
    };
    std::vector<Seen> seen;
    ReadRecordingColumns(
        FindRecording(folder.PathOf("log.2.adata")), [&](const TRecordingPart& part, TAdataColumns&& columns) {
            seen.push_back({part.FileName, part.ScanCount, part.FirstRow, part.FirstSampleNumbers[0],
                            part.FirstSampleNumbers[1],
                            std::vector<std::uint16_t>(columns.Samples.begin(), columns.Samples.end())});
        });
    ASSERT_EQ(seen.size(), 3u);
    const std::vector<
        std::tuple<std::string, std::uint32_t, std::uint64_t, std::uint64_t, std::uint64_t, std::vector<std::uint16_t>>>
        expected = {{"log.adata", 2, 0, 0, 0, {10, 11, 12, 13}},
                    {"log.2.adata", 2, 4, 2, 2, {14, 15, 16}},
                    {"log.3.adata", 1, 7, 4, 3, {17}}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const auto& [name, scans, firstRow, first0, first1, samples] = expected[i];
        EXPECT_EQ(seen[i].FileName, folder.PathOf(name));
        EXPECT_EQ(std::tie(seen[i].ScanCount, seen[i].FirstRow, seen[i].FirstOfChannel0, seen[i].FirstOfChannel1),
                  std::tie(scans, firstRow, first0, first1))
            << name;
        EXPECT_EQ(seen[i].Samples, samples) << name;
    }
}

TEST(ReadRecordingChannelColumns, CountsEachChannelOnAcrossParts)
{
    const TempFolder folder;
    folder.Write("log.adata", AdataFileBytes({{2, 0, 1}, {5, 0, 2}, {2, 0, 3}}, "$2"));
    folder.Write("log.2.adata", AdataFileBytes({{5, 0, 4}}, "$1"));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> firsts;
    std::vector<std::size_t> counts;
    ReadRecordingChannelColumns(FindRecording(folder.PathOf("log.adata")),
                                [&](const TRecordingPart& part, TAdataChannelColumns&& columns) {
                                    firsts.emplace_back(part.FirstSampleNumbers[2], part.FirstSampleNumbers[5]);
                                    counts.push_back(columns.Counts[5]);
                                });
    EXPECT_THAT(
        firsts,
        ElementsAre(std::pair<std::uint64_t, std::uint64_t>{0, 0}, std::pair<std::uint64_t, std::uint64_t>{2, 1}));
    EXPECT_THAT(counts, ElementsAre(1u, 1u));
}

TEST(ReadRecordingColumns, ALaterPartWhoseDataAreBrokenFailsNamingIt)
{
    const TempFolder folder;
    folder.Write("log.adata", AdataFileBytes({{0, 1, 10}}));
    folder.Write("log.2.adata", AdataChunk(SampleBytes({{0, 1, 11}}) + "x")->SaveToString());
    int parts = 0;
    EXPECT_THAT(
        [&] {
            ReadRecordingColumns(FindRecording(folder.PathOf("log.adata")),
                                 [&](const TRecordingPart&, TAdataColumns&&) { ++parts; });
        },
        ThrowsMessage<EAdataError>(StrEq("Not an ADATA file: the data of " + folder.PathOf("log.2.adata")
                                         + " are 5 bytes long, not a whole number of 4-byte sample words")));
    EXPECT_EQ(parts, 1);
}

}  // namespace
}  // namespace adata
