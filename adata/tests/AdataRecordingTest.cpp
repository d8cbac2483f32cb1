/*
 * Checks how the files of a split recording are found, joined and read in order. Make writes files
 * that fit a split or break it in one given way; FindRecording, given one of them, must list the
 * parts that belong together and say in a warning why it stopped early. The reading tests pass its
 * result to ReadRecordingColumns or ReadRecordingChannelColumns, which hand each part to a
 * callback with the number of rows and samples that came before it. A later part that does not fit
 * ends the list with a warning, while one that fails during the read throws an error naming its
 * file.
 */
#include "adata/AdataRecording.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
using testfiles::PartFileBytes;
using testfiles::SampleBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

TEST(PartFileName, PutsTheNumberBeforeTheExtension)
{
    // Number 1 gives the name unchanged. Otherwise the number goes before the last dot of the last
    // path component: run.v1.adata becomes run.v1.12.adata, while the dot in dir.d/out belongs to
    // the folder, so there the number goes at the end. A leading dot counts as the start of an
    // extension, so .hidden becomes .2.hidden.
    const std::vector<std::tuple<std::string, unsigned, std::string>> cases = {
        {"log.adata", 1, "log.adata"}, {"log.adata", 2, "log.2.adata"}, {"run.v1.adata", 12, "run.v1.12.adata"},
        {"out", 3, "out.3"},           {"dir.d/out", 2, "dir.d/out.2"}, {".hidden", 2, ".2.hidden"},
    };
    for (const auto& [first, index, expected] : cases)
        EXPECT_EQ(PartFileName(first, index), expected) << first << " " << index;
}

// The files of a folder, by name: a part of a split of the Kestrel recording (its number
// from its name), the same as its last part, a file of its own, a part of another split, a
// part whose tie gives another number, a part with other ranges, a chunk that is not ADATA,
// bytes that are no chunk, the head of an ADATA chunk whose payload is missing, or a folder.
enum class Kind { Part, LastPart, Plain, OtherSplit, OtherNumber, OtherRanges, OtherTag, NoChunk, CutAdata, Folder };

unsigned NumberOf(const std::string& name)
{
    // log.3.adata gives 3 and log.adata gives 1, so the tie that Make writes agrees with the
    // file's name unless the kind asks for something else.
    const auto laterPart = NamedAsALaterPart(name);
    return laterPart ? laterPart->second : 1;
}

void Make(const TempFolder& folder, const std::string& name, Kind kind)
{
    const unsigned number = NumberOf(name);
    // The one sample is the same in every tied part, so only the header entries decide whether a
    // part fits.
    const auto part = [&](const testfiles::Headers& headers) {
        folder.Write(name, AdataChunk(SampleBytes({{0, 1, 5}}), "$1", headers)->SaveToString());
    };
    switch (kind) {
    case Kind::Part:
        // The 0 marks a part that is not the last; the last part carries the number of parts
        // instead, which is its own number.
        part(testfiles::TiedHeaders(number, 0));
        break;
    case Kind::LastPart:
        part(testfiles::TiedHeaders(number, number));
        break;
    case Kind::Plain:
        folder.Write(name, AdataFileBytes({{0, 1, 5}}));
        break;
    case Kind::OtherSplit:
        // The part number still fits the name, so the split's id alone sets the file apart.
        part(testfiles::TiedHeaders(number, 0, "FEDCBA9876543210FEDCBA9876543210"));
        break;
    case Kind::OtherNumber:
        // At log.2.adata this ties the file as part 5, the number the warning must then give.
        part(testfiles::TiedHeaders(number + 3, 0));
        break;
    case Kind::OtherRanges:
        // Split id and number both fit; only the other header entries differ from the first
        // part's.
        part(testfiles::TiedHeaders(number, 0, testfiles::TestSplitId, {{"Ver", "100"}, {"Range0", "1 V"}}));
        break;
    case Kind::OtherTag: {
        // The chunk loads as it should, so only its tag can rule the file out.
        auto chunk = AdataChunk("");
        chunk->SetTag("OTHER");
        folder.Write(name, chunk->SaveToString());
        break;
    }
    case Kind::NoChunk:
        folder.Write(name, "not a chunk");
        break;
    case Kind::CutAdata:
        // The length is passed because the literal holds zero bytes, and without it the string
        // would end at the first of them.
        folder.Write(name, std::string("\x68\x9D\xD6\x6A\x0A\x00\x00\x00", 8));
        break;
    case Kind::Folder:
        // Something does exist under the part's name, so the warning must not call the part
        // missing.
        std::filesystem::create_directory(folder.Path() / name);
        break;
    }
}

// One folder's files, the one opened and what must come back. A case that leaves the warning out
// requires that there is none.
struct FindCase {
    const char* Name;
    std::map<std::string, Kind> Files;
    std::string Opened;
    std::vector<std::string> Parts;
    // The warning, "@" standing for the folder's path.
    std::optional<std::string> Warning = std::nullopt;
};

class FindRecordingTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindRecordingTest, TakesThePartsTheirTieNamesUpToTheFirstThatDoesNotFit)
{
    const TempFolder folder;
    for (const auto& [name, kind] : GetParam().Files)
        Make(folder, name, kind);
    const TRecording recording = FindRecording(folder.PathOf(GetParam().Opened));
    std::vector<std::string> parts;
    // Every test has a folder of its own, so the parts are compared by file name alone.
    for (const std::string& part : recording.PartFileNames)
        parts.push_back(std::filesystem::path(part).filename().string());
    EXPECT_EQ(parts, GetParam().Parts);
    EXPECT_EQ(recording.PartVersions.size(), parts.size());
    if (GetParam().Warning) {
        std::string expected = *GetParam().Warning;
        // A warning may name more than one file, so every @ is replaced. PathOf("") ends in the
        // separator, which is why the cases write @log.adata without one.
        for (std::size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@'))
            expected.replace(at, 1, folder.PathOf(""));
        EXPECT_THAT(recording.Warning, ::testing::Optional(StrEq(expected)));
    } else {
        EXPECT_EQ(recording.Warning, std::nullopt);
    }
}

// Opened at its first, middle or last file, this set must give the same parts in the same order.
const std::map<std::string, Kind> ThreeParts = {
    {"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.3.adata", Kind::LastPart}};

// The search starts at the first part's name, whichever file is opened, and goes up through the
// numbers. With parts 1, 2 and 4 there, opening part 4 makes it stop at the missing 3; the opened
// file is not among the parts found, so it is read alone and the warning tells where the recording
// ended. When the file at the first part's name is no chunk, log.2.adata is also read alone, but
// the warning speaks of its own tie. The leading zero in log.02.adata makes no part number, so
// that file stands alone without a warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindRecordingTest,
    ::testing::Values(
        FindCase{"APlainFileIsARecordingOfOne", {{"log.adata", Kind::Plain}}, "log.adata", {"log.adata"}},
        FindCase{"FromTheFirstPart", ThreeParts, "log.adata", {"log.adata", "log.2.adata", "log.3.adata"}},
        FindCase{"FromAMiddlePart", ThreeParts, "log.2.adata", {"log.adata", "log.2.adata", "log.3.adata"}},
        FindCase{"FromTheLastPart", ThreeParts, "log.3.adata", {"log.adata", "log.2.adata", "log.3.adata"}},
        FindCase{"NothingPastTheFinalPart",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::LastPart}, {"log.3.adata", Kind::Part}},
                 "log.adata",
                 {"log.adata", "log.2.adata"}},
        FindCase{"AMissingPartEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.4.adata", Kind::LastPart}},
                 "log.adata",
                 {"log.adata", "log.2.adata"},
                 "The recording of @log.adata ends before @log.3.adata: the file is missing"},
        FindCase{"APartPastAMissingNumberIsReadAlone",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.4.adata", Kind::LastPart}},
                 "log.4.adata",
                 {"log.4.adata"},
                 "The recording of @log.adata ends before @log.3.adata: the file is missing"},
        FindCase{"ANameWithoutExtension",
                 {{"out", Kind::Part}, {"out.2", Kind::Part}, {"out.3", Kind::LastPart}},
                 "out.2",
                 {"out", "out.2", "out.3"}},
        FindCase{"ANumberWithALeadingZeroIsNoPartNumber",
                 {{"log.adata", Kind::Plain}, {"log.02.adata", Kind::Plain}},
                 "log.02.adata",
                 {"log.02.adata"}},
        FindCase{"AFirstPartThatIsNoChunkLeavesTheFileAlone",
                 {{"log.adata", Kind::NoChunk}, {"log.2.adata", Kind::LastPart}},
                 "log.2.adata",
                 {"log.2.adata"},
                 "@log.2.adata holds part 2 of a split, not its first part, and is read alone"},
        FindCase{"TwoFilesOfTheirOwnAreNotJoined",
                 {{"log.adata", Kind::Plain}, {"log.2.adata", Kind::Plain}},
                 "log.adata",
                 {"log.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is not tied to @log.adata by a split"},
        FindCase{"AFileOfItsOwnOverAnEarlierSplitIsNotJoinedToItsParts",
                 {{"log.adata", Kind::Plain}, {"log.2.adata", Kind::LastPart}},
                 "log.2.adata",
                 {"log.2.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is not tied to @log.adata by a split"},
        FindCase{"AFileOfItsOwnAtALaterPartsNameEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Plain}},
                 "log.adata",
                 {"log.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is not tied to @log.adata by a split"},
        FindCase{"AnotherSplitsPartEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::OtherSplit}},
                 "log.adata",
                 {"log.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is not tied to @log.adata by a split"},
        FindCase{"APartOfAnotherNumberEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::OtherNumber}},
                 "log.adata",
                 {"log.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is part 5 of the split, not part 2"},
        FindCase{"OtherRangesEndTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Part}, {"log.3.adata", Kind::OtherRanges}},
                 "log.adata",
                 {"log.adata", "log.2.adata"},
                 "The recording of @log.adata ends before @log.3.adata: its header entries differ from the first "
                 "part's"},
        FindCase{"AnotherTagEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::OtherTag}, {"log.3.adata", Kind::LastPart}},
                 "log.adata",
                 {"log.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is not an ADATA file"},
        FindCase{"BytesThatAreNoChunkEndTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::NoChunk}},
                 "log.adata",
                 {"log.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is not an ADATA file"},
        FindCase{"AFolderEndsTheRecording",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::Folder}},
                 "log.adata",
                 {"log.adata"},
                 "The recording of @log.adata ends before @log.2.adata: it is not a regular file"},
        FindCase{"APartPastTheEndIsReadAloneAndSaysWhy",
                 {{"log.adata", Kind::Part}, {"log.2.adata", Kind::OtherRanges}, {"log.3.adata", Kind::LastPart}},
                 "log.3.adata",
                 {"log.3.adata"},
                 "The recording of @log.adata ends before @log.2.adata: its header entries differ from the first "
                 "part's"}),
    [](const auto& info) { return std::string(info.param.Name); });

// One file under two names is one part: a hard link at a later part's name, or a first part
// that is a link to a later one.
TEST(FindRecording, AFileUnderTwoNamesIsJoinedOnce)
{
    const TempFolder folder;
    Make(folder, "log.adata", Kind::Part);
    // Both names lead to the same bytes, tied as part 1. Joining them would count the samples
    // twice, and the warning must say that the file is there under another name, not that its part
    // number is wrong.
    std::filesystem::create_hard_link(folder.PathOf("log.adata"), folder.PathOf("log.2.adata"));
    const TRecording linked = FindRecording(folder.PathOf("log.adata"));
    EXPECT_THAT(linked.PartFileNames, ElementsAre(folder.PathOf("log.adata")));
    EXPECT_THAT(linked.Warning,
                ::testing::Optional(StrEq("The recording of " + folder.PathOf("log.adata") + " ends before "
                                          + folder.PathOf("log.2.adata") + ": it is " + folder.PathOf("log.adata")
                                          + " under another name")));

    const TempFolder other;
    Make(other, "rec.2.adata", Kind::LastPart);
    std::error_code noLinks;  // wine has no symbolic links
    // The target is relative to the link's own folder. Failure comes back in noLinks instead of
    // being thrown, so a platform without symbolic links skips only what follows, after the hard
    // link has been checked.
    std::filesystem::create_symlink("rec.2.adata", other.PathOf("rec.adata"), noLinks);
    if (noLinks)
        GTEST_SKIP() << "no symbolic links here: " << noLinks.message();
    const TRecording alone = FindRecording(other.PathOf("rec.adata"));
    // The name is that of a first part but the tie says part 2. The file is listed once, under the
    // name it was opened by.
    EXPECT_THAT(alone.PartFileNames, ElementsAre(other.PathOf("rec.adata")));
    EXPECT_THAT(alone.Warning, ::testing::Optional(HasSubstr("holds part 2 of a split, not its first part")));
}

TEST(FindRecording, ALaterPartWithTheTagButNoWholeChunkEndsTheRecordingWithTheReadersMessage)
{
    const TempFolder folder;
    Make(folder, "log.adata", Kind::Part);
    // This file has the tag but lacks its payload, so unlike the bytes of Kind::NoChunk it gets
    // the chunk reader's message and not the plain remark that it is not an ADATA file.
    Make(folder, "log.2.adata", Kind::CutAdata);
    const TRecording recording = FindRecording(folder.PathOf("log.adata"));
    EXPECT_THAT(recording.PartFileNames, ElementsAre(folder.PathOf("log.adata")));
    EXPECT_THAT(recording.Warning,
                ::testing::Optional(StrEq("The recording of " + folder.PathOf("log.adata") + " ends before "
                                          + folder.PathOf("log.2.adata")
                                          + ": Claimed payload was 10 bytes, but only 0 bytes were available. "
                                            "(During load of ADATA chunk.)")));
}

TEST(ReadRecordingColumns, GivesEachPartWithWhereItLies)
{
    const TempFolder folder;
    // The parts have 4, 3 and 1 samples, and the last has none of channel 0 and another scan
    // count, so a number taken from the wrong part shows.
    folder.Write("log.adata", PartFileBytes({{0, 1, 10}, {1, 1, 11}, {0, 1, 12}, {1, 1, 13}}, "$2", 1, 3));
    folder.Write("log.2.adata", PartFileBytes({{0, 2, 14}, {1, 2, 15}, {0, 2, 16}}, "$2", 2, 3));
    folder.Write("log.3.adata", PartFileBytes({{1, 3, 17}}, "$1", 3, 3));
    // What the callback is given, copied out so that the checks can run once the whole read is
    // over.
    struct Seen {
        std::string FileName;
        std::uint32_t ScanCount;
        std::uint64_t FirstRow;
        std::uint64_t FirstOfChannel0;
        std::uint64_t FirstOfChannel1;
        std::vector<std::uint16_t> Samples;
    };
    std::vector<Seen> seen;
    // Opened at the second part, the recording must still be read from the first.
    ReadRecordingColumns(
        FindRecording(folder.PathOf("log.2.adata")), [&](const TRecordingPart& part, TAdataColumns&& columns) {
            seen.push_back({part.FileName, part.ScanCount, part.FirstRow, part.FirstSampleNumbers[0],
                            part.FirstSampleNumbers[1],
                            std::vector<std::uint16_t>(columns.Samples.begin(), columns.Samples.end())});
        });
    // Ends the test on a wrong count, since the loop below uses the index of each part seen to
    // look up expected.
    ASSERT_EQ(seen.size(), 3u);
    // Each first number is the sum over the parts before: the third part starts at row 4 + 3 = 7,
    // at sample 2 + 2 = 4 of channel 0 and at sample 2 + 1 = 3 of channel 1. The scan count is the
    // part's own and is not summed.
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
    folder.Write("log.adata", PartFileBytes({{2, 0, 1}, {5, 0, 2}, {2, 0, 3}}, "$2", 1, 2));
    folder.Write("log.2.adata", PartFileBytes({{5, 0, 4}}, "$1", 2, 2));
    std::vector<std::pair<std::uint64_t, std::uint64_t>> firsts;
    std::vector<std::size_t> counts;
    ReadRecordingChannelColumns(FindRecording(folder.PathOf("log.adata")),
                                [&](const TRecordingPart& part, TAdataChannelColumns&& columns) {
                                    // The first part has two samples of channel 2 and one of
                                    // channel 5, so the second starts at 2 and 1. Counts covers
                                    // its part alone, which is why it gives 1 both times instead
                                    // of running on.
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
    folder.Write("log.adata", PartFileBytes({{0, 1, 10}}, "$1", 1, 2));
    // The extra byte makes 5 bytes of data while the tie still fits, so the part is found as usual
    // and the fault comes up only when its data are read.
    folder.Write("log.2.adata",
                 AdataChunk(SampleBytes({{0, 1, 11}}) + "x", "$1", testfiles::TiedHeaders(2, 2))->SaveToString());
    int parts = 0;
    EXPECT_THAT(
        [&] {
            ReadRecordingColumns(FindRecording(folder.PathOf("log.adata")),
                                 [&](const TRecordingPart&, TAdataColumns&&) { ++parts; });
        },
        ThrowsMessage<EAdataError>(StrEq("Not an ADATA file: the data of " + folder.PathOf("log.2.adata")
                                         + " are 5 bytes long, not a whole number of 4-byte sample words")));
    // The first part was handed over before the second failed, so a caller may already have used
    // some parts when the error comes.
    EXPECT_EQ(parts, 1);
}

// A part is read only while it is the file that was found: one that another file took the
// place of, or that was written to, or cut short, since, fails, and the message names it.
TEST(ReadRecordingColumns, APartThatChangedSinceItWasFoundFailsNamingIt)
{
    const TempFolder folder;
    const std::string first = folder.Write("log.adata", PartFileBytes({{0, 1, 10}}, "$1", 1, 2));
    const std::string second = folder.Write("log.2.adata", PartFileBytes({{0, 1, 11}, {1, 1, 12}}, "$1", 2, 2));
    const std::string secondBytes = TempFolder::Read(second);
    // Each change is made between the search and the read. The lambdas refer to the test's own
    // variables, so they must run before it ends.
    const struct {
        const char* Name;
        std::function<void()> Change;
        std::string Message;
    } cases[] = {
        {"another file in its place",
         [&] {
             // The new file is a whole chunk tied as part 2 of 2, so nothing in its form stands
             // against it; it must be refused for not being the file that was found.
             folder.Write("other.adata", PartFileBytes({{5, 1, 99}}, "$1", 2, 2));
             std::filesystem::rename(folder.PathOf("other.adata"), second);
         },
         second + " changed while its recording was read"},
        {"written to",
         [&] {
             std::string bytes = secondBytes;
             // One changed bit with the length kept, so the size alone cannot give the change
             // away.
             bytes.back() ^= 1;
             // Opening for reading as well as writing keeps the content; with out alone the file
             // would be emptied first. The same file is written over in place, unlike the renamed
             // one above.
             std::ofstream(second, std::ios::binary | std::ios::in | std::ios::out)
                 .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
         },
         second + " changed while its recording was read"},
        {"cut short", [&] { std::filesystem::resize_file(second, secondBytes.size() - 4); },
         second + " changed while its recording was read"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        // Undoes the change of the case before. It has to come ahead of the search, so that the
        // recording is found with the part whole and only the change that follows can make the
        // read fail.
        folder.Write("log.2.adata", secondBytes);
        const TRecording recording = FindRecording(first);
        // Without the second part in the list the read would never reach the changed file.
        ASSERT_EQ(recording.PartFileNames.size(), 2u);
        row.Change();
        EXPECT_THAT([&] { ReadRecordingColumns(recording, [](const TRecordingPart&, TAdataColumns&&) {}); },
                    ThrowsMessage<EAdataError>(StrEq(row.Message)));
    }
}

}  // namespace
}  // namespace adata
