/*
 * Checks that IndexParts, which works through a recording unit by unit, gives the same part
 * indexes as a single builder fed each part whole. Sample lists made in memory are written as part
 * files into a temporary folder, found again as a recording and indexed both ways. Further tests
 * use a recording of several units to check which thread the callback runs on, how its exception
 * ends the pass, and that a part changed after it was found is refused by name.
 */
#include "adata/PartIndexPass.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "adata/PartUnits.h"
#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"

namespace adata {
namespace {

using fw::testing::TempFolder;
using testfiles::Sample;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

using TParts = std::vector<std::vector<Sample>>;

// Words from word first on of a scan of channels in turn, so that a part may begin mid-scan;
// ranges and codes vary.
std::vector<Sample> Scan(const std::vector<unsigned>& channels, std::size_t first, std::size_t count)
{
    // Channel and code both follow from the word's position i, so a call that starts where another
    // ended carries the same scan on. Scan({7, 0, 200}, 5, 4) gives channels 200, 7, 0, 200. The
    // channel list must not be empty, as i is taken modulo its size.
    std::vector<Sample> samples;
    for (std::size_t i = first; i < first + count; ++i)
        samples.push_back({channels[i % channels.size()], 1, static_cast<std::int32_t>(i * 37 % 65536) - 32768});
    return samples;
}

// Words of no scan order: each channel and range drawn anew.
std::vector<Sample> Scattered(std::size_t count, unsigned channels)
{
    std::vector<Sample> samples;
    // The fixed seed gives the same words on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps at 32 bits, and channel, range and code are taken from different shifts of
    // the state.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525 + 1013904223;
        samples.push_back(
            {(state >> 8) % channels, (state >> 20) % 8, static_cast<std::int32_t>(state % 65536) - 32768});
    }
    return samples;
}

std::vector<Sample> Joined(std::vector<Sample> a, const std::vector<Sample>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Sample> WithWord(std::vector<Sample> samples, std::size_t at, Sample word)
{
    // Replaces a word without changing the count; at must lie within the samples, as nothing
    // checks it.
    samples[at] = word;
    return samples;
}

// The parts are made when the case runs, not when the cases are listed.
struct IndexCase {
    const char* Name;
    std::function<TParts()> Parts;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the object's raw bytes.
void PrintTo(const IndexCase& index, std::ostream* out)
{
    *out << index.Name;
}

TParts ManySmallParts()
{
    TParts parts;
    // Lengths run from 0 to 36 words and start again, so parts 0, 37, 74 and so on are empty. Part
    // 40 has 3 words, and as it starts at position 40 its channels are 3, 250, 0.
    for (unsigned part = 0; part < 300; ++part)
        parts.push_back(Scan({part % 5, 3, 250}, part, part % 37));
    return parts;
}

std::vector<IndexCase> IndexCases()
{
    // Static, because the lambdas below use it without a capture and run after this function has
    // returned.
    static const std::vector<unsigned> scan = {7, 0, 200};
    // One word past two strides, so the first part ends inside a stride and the next carries the
    // scan on from there.
    static constexpr std::size_t cut = 2 * MarkStride + 1;
    return {
        {"IrregularChannelOrder",
         [] {
             return TParts{Scattered(UnitWords + 3 * MarkStride + 5, 256), Scattered(MarkStride - 1, 17)};
         }},
        {"ScansCutByStridesAndParts",
         [] {
             return TParts{Scan(scan, 0, cut), Scan(scan, cut, UnitWords + 2), Scan(scan, 5, 4)};
         }},
        {"AScanWhoseRangeChanges",
         [] {
             return TParts{WithWord(Scan({1, 2}, 0, 3 * MarkStride), MarkStride + 3, {2, 5, 0})};
         }},
        {"AScanBrokenWithinAStride",
         [] {
             // Word 7 would be on channel 5, since 7 % 3 is 1; putting channel 4 there breaks the
             // order for one word, and the scan then resumes.
             return TParts{WithWord(Scan({4, 5, 6}, 0, 2 * MarkStride), 7, {4, 1, 0})};
         }},
        {"ChannelsThatAppearLate",
         [] {
             return TParts{Joined(Scan({3, 1}, 0, UnitWords + MarkStride - 2), Scan({9, 3}, 0, 2)),
                           Scan({1, 4}, 0, 10)};
         }},
        {"WholeUnitsAndStrides",
         [] {
             return TParts{Scan({2, 8}, 0, UnitWords), Scan({8}, 0, MarkStride)};
         }},
        {"EmptyParts", [] { return TParts{{}, Scan(scan, 0, 100), {}, {}, Scan({6}, 0, MarkStride + 1), {}}; }},
        {"ManySmallParts", ManySmallParts},
    };
}

std::string WriteParts(const TempFolder& folder, const TParts& parts)
{
    const auto count = static_cast<unsigned>(parts.size());
    for (unsigned part = 1; part <= count; ++part) {
        // Part numbers start at 1 and the first part's name carries none: log.adata, log.2.adata,
        // log.3.adata. The first name is what the callers hand to FindRecording to get all the
        // parts.
        const std::string name = part == 1 ? "log.adata" : "log." + std::to_string(part) + ".adata";
        folder.Write(name, testfiles::PartFileBytes(parts[part - 1], "$1", part, count));
    }
    return folder.PathOf("log.adata");
}

// Each part's index as one builder makes it, word by word.
std::vector<TPartIndex> WordByWordIndexes(const TRecording& recording, const TParts& parts)
{
    const std::vector<TPartLayout> layouts = ReadPartLayouts(recording);
    std::vector<TPartIndex> indexes;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        TPartIndexBuilder builder(layouts[part]);
        // The temporary bytes live until the end of this statement, so the pointer is valid
        // throughout the Add call.
        builder.Add(testfiles::SampleBytes(parts[part]).data(), parts[part].size());
        indexes.push_back(builder.Finish());
    }
    return indexes;
}

class IndexPass : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexPass, GivesTheIndexesOfAWordByWordCount)
{
    const TParts parts = GetParam().Parts();
    const TempFolder folder;
    const TRecording recording = FindRecording(WriteParts(folder, parts));
    // Stops here if a part was not found, since the word-by-word count pairs layouts and samples
    // by position.
    ASSERT_EQ(recording.PartFileNames.size(), parts.size());
    EXPECT_EQ(IndexParts(recording, {}), WordByWordIndexes(recording, parts));
}

INSTANTIATE_TEST_SUITE_P(Recordings, IndexPass, testing::ValuesIn(IndexCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TParts SeveralUnits()
{
    // Four parts, two longer than or equal to a unit and two of a few words, so units of very
    // different sizes follow one another.
    return {Scan({1, 2}, 0, 2 * UnitWords + 5), Scan({1, 2}, 1, 9), Scan({3}, 0, UnitWords), Scan({1, 2}, 0, 3)};
}

// The caller's thread is asked before each unit whether to go on, and what it throws there
// ends the pass at once.
TEST(IndexPass, AsksTheCallingThreadBeforeEachUnitAndStopsWithWhatItThrows)
{
    // Derived from nothing, so the test passes only if the very type thrown in the callback
    // reaches the caller.
    struct Stop {};
    const TempFolder folder;
    const TRecording recording = FindRecording(WriteParts(folder, SeveralUnits()));
    const std::size_t units = UnitsOf(ReadPartLayouts(recording)).size();
    const std::thread::id caller = std::this_thread::get_id();
    std::size_t calls = 0;
    bool onTheCaller = true;
    const auto count = [&] {
        // Once a call comes from another thread the flag stays false, whatever later calls do.
        onTheCaller = onTheCaller && std::this_thread::get_id() == caller;
        ++calls;
    };
    EXPECT_EQ(IndexParts(recording, count).size(), 4u);
    EXPECT_EQ(calls, units);
    EXPECT_TRUE(onTheCaller);

    // The count starts again for the second pass, while onTheCaller carries on over both.
    calls = 0;
    EXPECT_THROW(IndexParts(recording,
                            [&] {
                                count();
                                // Throws on the third call, after it has been counted, so a final
                                // count of 3 shows that no further unit was asked about.
                                if (calls == 3)
                                    throw Stop{};
                            }),
                 Stop);
    EXPECT_EQ(calls, 3u);
    EXPECT_TRUE(onTheCaller);
}

// A part that is no longer the file that was found fails the pass, naming it, whether the
// change lies in a unit the threads read before or after it is taken.
TEST(IndexPass, APartChangedSinceItWasFoundFailsNamingIt)
{
    for (const unsigned changed : {1u, 3u}) {
        // A new folder for each round, so that the part cut short in the first is whole again in
        // the second.
        const TempFolder folder;
        const TRecording recording = FindRecording(WriteParts(folder, SeveralUnits()));
        const std::string name = recording.PartFileNames[changed - 1];
        // The cut has to come after FindRecording, so that the file on disk differs from the one
        // the recording describes.
        std::filesystem::resize_file(name, std::filesystem::file_size(name) - 4);
        EXPECT_THAT([&] { IndexParts(recording, {}); },
                    ThrowsMessage<EAdataError>(StrEq(name + " changed while its recording was read")))
            << "part " << changed;
    }
}

}  // namespace
}  // namespace adata
