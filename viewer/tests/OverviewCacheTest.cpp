/*
 * Tests the stored overviews of recordings by storing one and asking for it back. A small
 * recording is written to one temporary folder, its expected overview is worked out here from all
 * its samples, and a test cache on a second folder is set up before the first store or load. An
 * unchanged recording must give back an equal overview. A rewritten part, a cache switched off by
 * the environment, damaged entry bytes or an overview that contradicts itself must give nullopt.
 */
#include "viewer/OverviewCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "adata/AdataRecordingReads.h"
#include "adata/RecordingCache.h"
#include "adata/testing/AdataFiles.h"
#include "adata/testing/TestCache.h"
#include "framework/CacheFolder.h"
#include "framework/testing/ScopedEnvironment.h"
#include "framework/testing/TempFolder.h"
#include "viewer/tests/RecordingFiles.h"

namespace adataview {
namespace {

using adata::testfiles::AdataChunk;
using adata::testfiles::Sample;
using adata::testfiles::SampleBytes;
using fw::testing::TempFolder;
using fw::testing::TScopedEnvironment;

// Deals the samples to the channels in turn. The values are spread over the whole 16-bit range:
// sample 0 is -32768, and sample 9 is 71271 % 65536 - 32768 = -27033. As 7919 is odd, no value
// comes twice within 65536 samples.
std::vector<Sample> Samples(const std::vector<unsigned>& channels, std::size_t count)
{
    std::vector<Sample> samples;
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back({channels[i % channels.size()], static_cast<unsigned>(i % 3),
                           static_cast<std::int32_t>(i * 7919 % 65536) - 32768});
    return samples;
}

// A recording of three parts, the second empty, channel 6 only in the third.
std::string WriteRecording(const TempFolder& folder)
{
    // Channel 3 gets SummaryBlock + 3 samples from the first part and 233 from the third, channel
    // 0 gets SummaryBlock + 2 and 234, so both end 236 samples past a full block. Channel 6 has
    // just 233. The broken cases below lean on these counts.
    std::vector<std::unique_ptr<diffchunks::TDIFFChunk>> parts;
    parts.push_back(AdataChunk(SampleBytes(Samples({3, 0}, 2 * SummaryBlock + 5))));
    parts.push_back(AdataChunk(""));
    parts.push_back(AdataChunk(SampleBytes(Samples({0, 6, 3}, 700))));
    return recordingfiles::WriteRecording(folder, "log.adata", parts).front();
}

// The overview as a whole read gives it.
TRecordingOverview WholeReadOverview(const adata::TRecording& recording)
{
    TRecordingOverview overview;
    {
        // Switched off for the indexing alone, so that the expected parts come from the files and
        // not from an earlier cached result; the variable is restored at the closing brace.
        const TScopedEnvironment off("ADATA_NO_CACHE", "1");
        overview.Parts = adata::IndexRecording(recording.PartFileNames.front(), {}).Parts;
    }
    // Gathered by channel over all parts before any block is cut, because a block runs on across
    // the border between two parts.
    std::array<std::vector<std::int16_t>, adata::ChannelCount> codes;
    std::array<std::bitset<adata::RangeCodeCount>, adata::ChannelCount> ranges;
    adata::ReadRecordingColumns(recording, [&](const adata::TRecordingPart&, adata::TAdataColumns&& columns) {
        for (std::size_t row = 0; row < columns.Size(); ++row) {
            codes[columns.Channels[row]].push_back(adata::SignedCode(columns.Samples[row]));
            ranges[columns.Channels[row]].set(columns.RangeCodes[row]);
        }
    });
    for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
        // Channels without samples get no summary, which leaves the others in rising channel
        // order.
        if (codes[channel].empty())
            continue;
        TChannelSummary summary{static_cast<std::uint8_t>(channel), codes[channel].size(), ranges[channel], {}};
        // The last block takes whatever is left, so the number of blocks is the sample count
        // divided by SummaryBlock, rounded up.
        for (std::size_t first = 0; first < codes[channel].size(); first += SummaryBlock) {
            const auto begin = codes[channel].begin() + static_cast<std::ptrdiff_t>(first);
            const auto end = codes[channel].begin()
                + static_cast<std::ptrdiff_t>(std::min(first + SummaryBlock, codes[channel].size()));
            const auto [min, max] = std::minmax_element(begin, end);
            summary.Blocks.push_back({*min, *max});
        }
        overview.Channels.push_back(std::move(summary));
    }
    return overview;
}

// The path of the entry on disk, for tests that tamper with it. Both the folder and the key must
// have a value, as they are dereferenced unchecked.
std::string EntryOf(const adata::TRecording& recording)
{
    return *fw::UserCacheFolder("adata") + fw::TCacheStore::EntryName("overview", *adata::RecordingCacheKey(recording));
}

void Overwrite(const std::string& file, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed by the end of the statement and the
    // next load sees the new bytes.
    std::ofstream(TempFolder::FromUtf8(file), std::ios::binary | std::ios::trunc) << bytes;
}

TEST(OverviewCache, GivesBackTheOverviewOfTheVeryParts)
{
    const TempFolder recordingFolder;
    const TempFolder cacheFolder;
    const adata::testfiles::TTestCache cache(cacheFolder);
    const std::string first = WriteRecording(recordingFolder);
    const adata::TRecording recording = adata::FindRecording(first);
    const TRecordingOverview overview = WholeReadOverview(recording);
    ASSERT_EQ(overview.Channels.size(), 3u);
    // A miss before the store shows that the hit after it comes from the entry just written.
    EXPECT_EQ(LoadCachedOverview(recording), std::nullopt);
    StoreCachedOverview(recording, overview);
    EXPECT_EQ(LoadCachedOverview(recording), overview);

    // Writes the part again with the bytes it already has: equal content is not enough, the files
    // must be the very ones the overview was stored for. The recording is then looked up anew to
    // pick up the change.
    recordingFolder.Write("log.3.adata", TempFolder::Read(recordingFolder.PathOf("log.3.adata")));
    EXPECT_EQ(LoadCachedOverview(adata::FindRecording(first)), std::nullopt);

    // Holds until the end of the test, so it has to come after the checks that need the cache on.
    const TScopedEnvironment off("ADATA_NO_CACHE", "1");
    EXPECT_EQ(LoadCachedOverview(recording), std::nullopt);
}

// A damaged entry is never taken: cut short anywhere, or a bit of any byte flipped.
TEST(OverviewCache, TakesNoEntryCutShortOrDamaged)
{
    const TempFolder recordingFolder;
    const TempFolder cacheFolder;
    const adata::testfiles::TTestCache cache(cacheFolder);
    const adata::TRecording recording = adata::FindRecording(WriteRecording(recordingFolder));
    StoreCachedOverview(recording, WholeReadOverview(recording));
    const std::string entry = EntryOf(recording);
    const std::string whole = TempFolder::Read(entry);
    // Tries each length from 0 to 16, then takes steps that grow with the length, 11 bytes at 160,
    // to keep the number of loads small. The full length is left out, as that entry would be
    // valid.
    for (std::size_t size = 0; size < whole.size(); size += 1 + size / 16) {
        Overwrite(entry, whole.substr(0, size));
        EXPECT_EQ(LoadCachedOverview(recording), std::nullopt) << "cut to " << size;
    }
    for (std::size_t byte = 0; byte < whole.size(); byte += 1 + byte / 16) {
        std::string damaged = whole;
        // The flipped bit moves with the position, bit 2 for byte 10, and an exclusive or with one
        // set bit is sure to change the byte. Each round starts from the whole entry, so damage
        // does not add up.
        damaged[byte] = static_cast<char>(damaged[byte] ^ (1 << (byte % 8)));
        Overwrite(entry, damaged);
        EXPECT_EQ(LoadCachedOverview(recording), std::nullopt) << "byte " << byte;
    }
}

// Break spoils one aspect of an otherwise correct overview before it is stored; Name becomes part
// of the test's name.
struct BrokenOverviewCase {
    const char* Name;
    std::function<void(TRecordingOverview&)> Break;
};

class BrokenOverviews : public ::testing::TestWithParam<BrokenOverviewCase> {};

// An entry whole on disk but whose overview does not hold together is not taken either.
TEST_P(BrokenOverviews, AreNotTaken)
{
    const TempFolder recordingFolder;
    const TempFolder cacheFolder;
    const adata::testfiles::TTestCache cache(cacheFolder);
    const adata::TRecording recording = adata::FindRecording(WriteRecording(recordingFolder));
    TRecordingOverview overview = WholeReadOverview(recording);
    GetParam().Break(overview);
    StoreCachedOverview(recording, overview);
    EXPECT_EQ(LoadCachedOverview(recording), std::nullopt);
}

// Channels[0], [1] and [2] are channels 0, 3 and 6 of the recording written above. The names must
// be unique and free of spaces and punctuation, since the last argument hands them to GoogleTest
// as test names.
INSTANTIATE_TEST_SUITE_P(
    OverviewCache, BrokenOverviews,
    ::testing::Values(
        BrokenOverviewCase{"ACountUnlikeTheParts", [](TRecordingOverview& o) { o.Channels[0].Count += 1; }},
        BrokenOverviewCase{"ABlockMissing", [](TRecordingOverview& o) { o.Channels[1].Blocks.pop_back(); }},
        BrokenOverviewCase{"ABlockTooMany",
                           [](TRecordingOverview& o) {
                               // The pair itself is in order; only the number of blocks no longer
                               // fits the channel's 233 samples.
                               o.Channels[2].Blocks.push_back({0, 0});
                           }},
        BrokenOverviewCase{"AMinimumAboveItsMaximum",
                           [](TRecordingOverview& o) {
                               // The number of blocks stays right, so only the order within the
                               // pair can give this one away.
                               o.Channels[1].Blocks[0] = {5, 4};
                           }},
        BrokenOverviewCase{"AChannelMissing", [](TRecordingOverview& o) { o.Channels.pop_back(); }},
        BrokenOverviewCase{"ChannelsOutOfOrder",
                           [](TRecordingOverview& o) { std::swap(o.Channels[0], o.Channels[1]); }},
        BrokenOverviewCase{"APartMissing", [](TRecordingOverview& o) { o.Parts.pop_back(); }},
        BrokenOverviewCase{"APartsWordsPastItsEnd",
                           [](TRecordingOverview& o) { o.Parts[0].Layout.DataPosition += 4; }}),
    [](const ::testing::TestParamInfo<BrokenOverviewCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace adataview
