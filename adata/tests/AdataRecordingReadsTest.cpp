/*
 * Checks random access to a recording split over several files against a plain read of the whole
 * of it. WriteRecording lays down four parts, IndexRecording indexes them, and ReadChannelSamples
 * and PlaceOfRow are asked for stretches and rows whose right answers come from
 * ReadRecordingColumns. The indexes hold only for the files as they were when indexed, so one test
 * changes a part and expects a read of it to fail. The last test follows the indexes through the
 * cache: stored, loaded, damaged, outdated and turned off.
 */
#include "adata/AdataRecordingReads.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "adata/RecordingCache.h"
#include "adata/testing/AdataFiles.h"
#include "adata/testing/TestCache.h"
#include "framework/CacheFolder.h"
#include "framework/testing/ScopedEnvironment.h"
#include "framework/testing/TempFolder.h"

namespace adata {
namespace {

using fw::testing::TempFolder;
using testfiles::PartFileBytes;
using testfiles::Sample;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// count samples whose channels repeat channels, codes and ranges varying.
std::vector<Sample> Samples(const std::vector<unsigned>& channels, std::size_t count, std::int32_t codeBase)
{
    std::vector<Sample> samples;
    // The range code moves on every 7 samples through 0 to 7, and the code steps by 37 and wraps
    // to stay within 16 bits: with codeBase 1 the first codes are -32767 and -32730. With a count
    // of 0 the loop never runs, so an empty channel list is not indexed.
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back({channels[i % channels.size()], static_cast<unsigned>(i / 7 % 8),
                           static_cast<std::int32_t>((codeBase + static_cast<std::int32_t>(i) * 37) % 65536) - 32768});
    return samples;
}

// Parts with channels in irregular order, one empty, one longer than several marks, and a
// channel (9) that first appears in the third part.
std::string WriteRecording(const TempFolder& folder)
{
    // Of the first part's 1000 samples channel 2 has 334 and channels 0 and 5 have 333 each; the
    // stretches read below lie around that edge.
    const std::vector<std::vector<Sample>> parts = {Samples({2, 0, 5}, 1000, 1), Samples({}, 0, 0),
                                                    Samples({0, 9, 5, 5}, 3 * MarkStride + 11, 2), Samples({9}, 3, 3)};
    std::string first;
    for (unsigned part = 1; part <= parts.size(); ++part) {
        const std::string name = part == 1 ? "log.adata" : "log." + std::to_string(part) + ".adata";
        const std::string path =
            folder.Write(name, PartFileBytes(parts[part - 1], "$1", part, static_cast<unsigned>(parts.size())));
        if (part == 1)
            first = path;
    }
    return first;
}

struct TJoinedChannel {
    std::vector<std::int16_t> Codes;
    std::vector<std::uint8_t> RangeCodes;
};

// The channel's samples from the whole read, joined.
TJoinedChannel JoinedChannel(const TRecording& recording, std::uint8_t channel)
{
    TJoinedChannel joined;
    // Parts come in recording order, so appending puts the samples in the order in which a
    // channel's indexes count them.
    ReadRecordingColumns(recording, [&](const TRecordingPart&, TAdataColumns&& columns) {
        for (std::size_t row = 0; row < columns.Size(); ++row)
            if (columns.Channels[row] == channel) {
                joined.Codes.push_back(SignedCode(columns.Samples[row]));
                joined.RangeCodes.push_back(columns.RangeCodes[row]);
            }
    });
    return joined;
}

// Any stretch of a channel, read from the parts that hold it from the marks before it, is the
// whole read's.
TEST(ReadChannelSamples, GivesTheWholeReadsSamplesOfAnyStretch)
{
    const TempFolder folder;
    const TIndexedRecording indexed = IndexRecording(WriteRecording(folder), {});
    ASSERT_EQ(indexed.Parts.size(), 4u);
    // Channels 0, 5 and 9 lie in two parts each and still come once, in ascending order.
    EXPECT_EQ(indexed.Channels(), (std::vector<std::uint8_t>{0, 2, 5, 9}));
    for (const std::uint8_t channel : indexed.Channels()) {
        SCOPED_TRACE(int{channel});
        const TJoinedChannel whole = JoinedChannel(indexed.Recording, channel);
        const std::uint64_t length = indexed.ChannelLength(channel);
        ASSERT_EQ(length, whole.Codes.size());
        // For channels 0 and 5, samples 332 to 335 start in the first part and run past the empty
        // second one into the third. The end is left out of a stretch, so the final pair asks for
        // nothing.
        for (const auto& [first, last] :
             std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, length},
                                                                  {332, 335},
                                                                  {333, 334},
                                                                  {length / 2, length / 2 + MarkStride},
                                                                  {length - 1, length},
                                                                  {length, length}}) {
            // A stretch that does not fit a short channel is passed over, such as 332 to 335 for
            // channel 2 with its 334 samples.
            if (first > last || last > length)
                continue;
            std::vector<std::int16_t> codes(last - first);
            std::vector<std::uint8_t> rangeCodes(last - first);
            ReadChannelSamples(indexed, channel, first, last, codes.data(), rangeCodes.data(), {});
            const auto at = [&](std::uint64_t index) { return static_cast<std::ptrdiff_t>(index); };
            EXPECT_EQ(codes, std::vector<std::int16_t>(whole.Codes.begin() + at(first), whole.Codes.begin() + at(last)))
                << first << " to " << last;
            EXPECT_EQ(
                rangeCodes,
                std::vector<std::uint8_t>(whole.RangeCodes.begin() + at(first), whole.RangeCodes.begin() + at(last)));
        }
    }
}

// A row's place counts each channel's samples before it, across the parts.
TEST(PlaceOfRow, CountsEachChannelsSamplesBeforeTheRow)
{
    const TempFolder folder;
    const TIndexedRecording indexed = IndexRecording(WriteRecording(folder), {});
    std::vector<std::array<std::uint64_t, ChannelCount>> before;
    std::array<std::uint64_t, ChannelCount> counts{};
    ReadRecordingColumns(indexed.Recording, [&](const TRecordingPart&, TAdataColumns&& columns) {
        for (std::size_t row = 0; row < columns.Size(); ++row) {
            // Stored before the row's own sample is counted, since a place leaves its own row out.
            before.push_back(counts);
            ++counts[columns.Channels[row]];
        }
    });
    ASSERT_EQ(before.size(), indexed.RowCount());
    // The last row of the first part is followed by the first row of the third, as the second
    // holds none. Then come a row three words past a mark and the last row of all.
    for (const std::uint64_t row : {std::uint64_t{0}, std::uint64_t{999}, std::uint64_t{1000},
                                    std::uint64_t{1000 + 2 * MarkStride + 3}, indexed.RowCount() - 1}) {
        const TRowPlace place = PlaceOfRow(indexed, row, {});
        EXPECT_EQ(place.SampleNumbers, before[row]) << row;
        // Part counts from 0. The last part has 3 rows, so row + 3 reaches the row count only
        // there, and the empty part 1 is never the answer.
        EXPECT_EQ(place.Part, row < 1000 ? 0u : row + 3 < indexed.RowCount() ? 2u : 3u) << row;
    }
}

// A part that changed since it was indexed fails every read of it, naming it; the words it
// held before are not given.
TEST(ReadChannelSamples, APartChangedSinceItWasIndexedFailsNamingIt)
{
    const TempFolder folder;
    const TIndexedRecording indexed = IndexRecording(WriteRecording(folder), {});
    const std::string third = folder.PathOf("log.3.adata");
    // Cuts off one sample word. Channel 9 first appears in this part, so reading its sample 0
    // needs this file.
    std::filesystem::resize_file(third, std::filesystem::file_size(third) - 4);
    std::vector<std::int16_t> codes(1);
    std::vector<std::uint8_t> rangeCodes(1);
    EXPECT_THAT([&] { ReadChannelSamples(indexed, 9, 0, 1, codes.data(), rangeCodes.data(), {}); },
                ThrowsMessage<EAdataError>(StrEq(third + " changed while its recording was read")));
    // Channel 2 lies wholly in the first part, so the change in the third does not stop this read.
    ReadChannelSamples(indexed, 2, 0, 1, codes.data(), rangeCodes.data(), {});
    EXPECT_EQ(codes[0], static_cast<std::int16_t>(1 % 65536 - 32768));
}

bool SameIndexes(const TIndexedRecording& a, const TIndexedRecording& b)
{
    return a.Parts == b.Parts && a.Recording.PartFileNames == b.Recording.PartFileNames;
}

// A second indexing of the same parts takes the first's indexes from the cache; parts written
// since, a damaged entry or a cache turned off give a new pass, with the same indexes as ever.
TEST(IndexRecording, TakesTheIndexesOfTheVeryPartsFromTheCache)
{
    const TempFolder recordingFolder;
    const TempFolder cacheFolder;
    // Declared after the folder it points to, so it ends before the folder goes.
    const testfiles::TTestCache cache(cacheFolder);
    const std::string first = WriteRecording(recordingFolder);
    const TIndexedRecording built = IndexRecording(first, {});
    ASSERT_EQ(built.Parts.size(), 4u);
    // Asking the cache itself shows that the first indexing stored its result; the comparison
    // below would also hold after a new pass.
    EXPECT_EQ(LoadCachedPartIndexes(built.Recording), built.Parts);
    EXPECT_TRUE(SameIndexes(IndexRecording(first, {}), built));

    const std::string entry =
        *fw::UserCacheFolder("adata") + fw::TCacheStore::EntryName("index", *RecordingCacheKey(built.Recording));
    std::string bytes = TempFolder::Read(entry);
    // One flipped bit leaves the length as it was, so the entry has to be refused for its content.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    // The temporary stream closes at the end of the statement, so the damaged bytes are in the
    // file before the next load.
    std::ofstream(TempFolder::FromUtf8(entry), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(LoadCachedPartIndexes(built.Recording), std::nullopt);
    EXPECT_TRUE(SameIndexes(IndexRecording(first, {}), built));
    // The new pass has put a good entry in place of the damaged one.
    EXPECT_EQ(LoadCachedPartIndexes(built.Recording), built.Parts);

    // The last part rewritten with other samples of the same size.
    recordingFolder.Write("log.4.adata", PartFileBytes(Samples({8}, 3, 3), "$1", 4, 4));
    // The recording is found afresh, because built.Recording still describes the part as it was
    // before.
    EXPECT_EQ(LoadCachedPartIndexes(FindRecording(first)), std::nullopt);
    const TIndexedRecording rewritten = IndexRecording(first, {});
    // Channel 9 stays although the last part lost it, since the third part has it too.
    EXPECT_EQ(rewritten.Channels(), (std::vector<std::uint8_t>{0, 2, 5, 8, 9}));

    const fw::testing::TScopedEnvironment off("ADATA_NO_CACHE", "1");
    EXPECT_EQ(RecordingCacheStore(), std::nullopt);
    EXPECT_EQ(LoadCachedPartIndexes(rewritten.Recording), std::nullopt);
}

}  // namespace
}  // namespace adata
