/*
 * Writes recordings of made-up samples to a temporary folder as part files, finds each again as a
 * recording, and checks what RunOverviewPass leaves in a TLiveOverview. The order is the same
 * throughout: write the parts, find the recording, build the live overview from it and its part
 * layouts, then run the pass or adopt a finished overview. A table of recordings drives the main
 * test, which holds the pass's result against an overview computed from a whole read. The other
 * tests cover adoption, reading from a second thread during the pass, stopping, and a part that
 * changes on disk. Random samples come from generators with fixed seeds, so a failing recording
 * can be made again.
 */
#include "viewer/OverviewPass.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>

#include "adata/AdataColumns.h"
#include "adata/AdataRecordingReads.h"
#include "viewer/tests/OverviewTesting.h"

namespace adataview {
namespace {

using overviewtesting::Samples;

struct Recording {
    const char* Name;
    // A function rather than the samples themselves, so a recording is built only when its own
    // test runs and not while the table is initialized.
    std::function<std::vector<Samples>()> Parts;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it, a
// failure would show the struct's raw bytes.
void PrintTo(const Recording& recording, std::ostream* out)
{
    *out << recording.Name;
}

std::int32_t RandomCode(std::mt19937& random)
{
    // Both limits are included, so the codes span the whole signed 16-bit range, though they are
    // carried as 32-bit values.
    return std::uniform_int_distribution<std::int32_t>(INT16_MIN, INT16_MAX)(random);
}

// count samples of channels drawn at random from channels, on random ranges.
Samples RandomSamples(std::size_t count, const std::vector<unsigned>& channels, std::mt19937& random)
{
    Samples samples;
    // The braces fix the order of the draws: channel, then range, then code. With a count above 0,
    // channels must not be empty, since its size is the divisor. Repeating a channel in the list
    // makes it more likely.
    for (std::size_t i = 0; i < count; ++i)
        samples.push_back(
            {channels[random() % channels.size()], static_cast<unsigned>(random() % 16), RandomCode(random)});
    return samples;
}

std::vector<Samples> PartsOf(std::vector<std::size_t> sizes, const std::vector<unsigned>& channels)
{
    // The seed is the number of parts, so two calls with equally many sizes start from the same
    // random sequence. The generator then runs on from part to part, so changing one size changes
    // the samples of the parts after it.
    std::mt19937 random(static_cast<unsigned>(sizes.size()));
    std::vector<Samples> parts;
    for (const std::size_t size : sizes)
        parts.push_back(RandomSamples(size, channels, random));
    return parts;
}

// scans scans of channels in turn, with random codes; rangeOf gives each sample's range.
Samples ScanSamples(std::size_t scans, const std::vector<unsigned>& channels, std::mt19937& random,
                    const std::function<unsigned(std::size_t scan, unsigned channel)>& rangeOf)
{
    Samples samples;
    // Channels keep the order of the list, and one listed twice gets two samples in each scan.
    // Only the codes draw from random, so rangeOf has no effect on them.
    for (std::size_t scan = 0; scan < scans; ++scan)
        for (const unsigned channel : channels)
            samples.push_back({channel, rangeOf(scan, channel), RandomCode(random)});
    return samples;
}

unsigned RangeOne(std::size_t, unsigned)
{
    return 1;
}

const Recording Recordings[] = {
    {"OnePartInScanOrder",
     [] {
         Samples samples;
         for (int scan = 0; scan < 3000; ++scan)
             for (const unsigned channel : {0u, 3u, 200u})
                 samples.push_back({channel, 1, scan * static_cast<int>(channel) % 65536 - 32768});
         return std::vector<Samples>{samples};
     }},
    {"OnePartInIrregularChannelOrder",
     [] {
         return PartsOf({10000}, {9, 2, 255, 40});
     }},
    // Channel 7 only after more words than one mark's stride, channel 1 only in the last part.
    {"ChannelsThatAppearLate",
     [] {
         std::mt19937 random(7);
         Samples first = RandomSamples(adata::MarkStride + 100, {4}, random);
         const Samples late = RandomSamples(3000, {4, 7}, random);
         first.insert(first.end(), late.begin(), late.end());
         return std::vector<Samples>{first, RandomSamples(500, {7}, random), RandomSamples(1500, {1, 4}, random)};
     }},
    {"EmptyParts",
     [] {
         // Empty parts stand first, last and two in a row between the parts that hold samples.
         return PartsOf({0, 1500, 0, 0, 2500, 0}, {5, 6});
     }},
    // Blocks of 1023, 1024 and 1025 samples' worth: every block spans parts.
    {"BlocksAcrossParts",
     [] {
         // The parts end after 1023, 1024, 2049, 4096 and 4097 samples in all, so their ends fall
         // just before, on and just after multiples of 1024.
         return PartsOf({1023, 1, 1025, 2047, 1}, {0});
     }},
    {"ManySmallParts",
     [] {
         return PartsOf(std::vector<std::size_t>(1000, 37), {1, 2, 3});
     }},
    // 7 channels in turn: scans cut by strides, units and parts, rows left over in each.
    {"ScansAcrossStridesAndParts",
     [] {
         std::mt19937 random(11);
         const std::vector<unsigned> scan{6, 0, 13, 2, 255, 9, 1};
         Samples whole = ScanSamples(260000, scan, random, RangeOne);
         const auto cut = [&](std::size_t from, std::size_t to) {
             return Samples(whole.begin() + static_cast<std::ptrdiff_t>(from),
                            whole.begin() + static_cast<std::ptrdiff_t>(to));
         };
         // The middle part holds just 7 samples, one of each channel.
         return std::vector<Samples>{cut(0, 1200003), cut(1200003, 1200010), cut(1200010, whole.size())};
     }},
    // Channel 2 changes its range within strides; channel 0 every 30,000 scans.
    {"ScansWhoseRangesChange",
     [] {
         std::mt19937 random(12);
         // Channel 2 goes through ranges 0, 1, 2 from scan to scan; channel 0 reaches range 3 at
         // scan 90,000; channels 1 and 3 stay on range 1.
         return std::vector<Samples>{ScanSamples(100000, {0, 1, 2, 3}, random, [](std::size_t scan, unsigned channel) {
             return channel == 2 ? static_cast<unsigned>(scan % 3)
                 : channel == 0  ? static_cast<unsigned>(scan / 30000)
                                 : 1u;
         })};
     }},
    // Scans whose order breaks mid-stride, a scan that holds a channel twice, and one channel
    // alone, each in strides of their own and across them.
    {"ScansThatBreak",
     [] {
         std::mt19937 random(13);
         Samples samples = ScanSamples(20000, {3, 4, 5}, random, RangeOne);
         // This lone sample shifts the scans of 3, 4, 5 that follow by one place: they resume at
         // sample 60,001 instead of 60,000.
         samples.push_back({4, 1, RandomCode(random)});
         for (const Samples& more :
              {ScanSamples(30000, {3, 4, 5}, random, RangeOne), ScanSamples(40000, {0, 1, 0, 2}, random, RangeOne),
               ScanSamples(70000, {8}, random, RangeOne)})
             samples.insert(samples.end(), more.begin(), more.end());
         return std::vector<Samples>{samples};
     }},
    // Channel 0 alone first: then in scans with channel 1, whose blocks are whole elsewhere.
    {"ScansOfChannelsAtOtherPlacesInTheirBlocks",
     [] {
         std::mt19937 random(14);
         // Channel 0 enters the scans with 500 samples already counted and channel 1 with none, so
         // their blocks fill up at different scans.
         return std::vector<Samples>{RandomSamples(500, {0}, random), ScanSamples(300000, {0, 1}, random, RangeOne)};
     }},
    {"ScansOfEveryChannel",
     [] {
         std::mt19937 random(15);
         std::vector<unsigned> scan(adata::ChannelCount);
         for (unsigned channel = 0; channel < adata::ChannelCount; ++channel)
             scan[channel] = (channel * 37) % adata::ChannelCount;
         return std::vector<Samples>{ScanSamples(2100, scan, random, RangeOne)};
     }},
    {"NoSamples",
     [] {
         return PartsOf({0, 0}, {0});
     }},
};

class OverviewPass : public testing::TestWithParam<Recording> {};

TEST_P(OverviewPass, EqualsTheOverviewOfAWholeRead)
{
    const fw::testing::TempFolder folder;
    const std::string first = overviewtesting::WriteParts(folder, GetParam().Parts());
    const adata::TRecording recording = adata::FindRecording(first);
    TLiveOverview live(recording, adata::ReadPartLayouts(recording));
    const std::atomic<bool> stop{false};
    // Runs on this thread, so the pass is over when the call returns and the checks below need no
    // waiting.
    RunOverviewPass(live, stop);

    EXPECT_TRUE(live.Snapshot().Complete);
    EXPECT_EQ(live.Overview(), overviewtesting::WholeReadOverview(first));
}

// GoogleTest builds the test names from Name, so names in the table must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Recordings, OverviewPass, testing::ValuesIn(Recordings),
                         [](const auto& info) { return std::string(info.param.Name); });

// An overview taken in place of a pass shows as the pass would have left it.
TEST(LiveOverview, AnAdoptedOverviewIsTheOneItShows)
{
    const fw::testing::TempFolder folder;
    const std::string first = overviewtesting::WriteParts(folder, PartsOf({3000, 0, 5000}, {3, 1}));
    const adata::TRecording recording = adata::FindRecording(first);
    const TRecordingOverview overview = overviewtesting::WholeReadOverview(first);
    TLiveOverview live(recording, adata::ReadPartLayouts(recording));
    live.Adopt(overview);

    const TOverviewSnapshot snapshot = live.Snapshot();
    EXPECT_TRUE(snapshot.Complete);
    EXPECT_EQ(snapshot.IndexedParts, 3u);
    // The snapshot is indexed by channel number, while the overview lists only the channels
    // present, in ascending order: here 1 and 3, so channel 3 is at index 1.
    EXPECT_EQ(snapshot.Channels[3].Count, overview.Channels[1].Count);
    EXPECT_EQ(live.Overview(), overview);
}

// Read while the pass goes on, every snapshot shows a beginning of the summary it ends with.
TEST(LiveOverview, WhatIsPublishedDuringThePassIsWhereTheSummaryBegins)
{
    const fw::testing::TempFolder folder;
    const std::string first = overviewtesting::WriteParts(folder, PartsOf({1500000, 700000}, {0, 1, 2}));
    const adata::TRecording recording = adata::FindRecording(first);
    TLiveOverview live(recording, adata::ReadPartLayouts(recording));
    const std::atomic<bool> stop{false};
    std::thread pass([&] { RunOverviewPass(live, stop); });
    std::vector<std::pair<TOverviewSnapshot, std::vector<TMinMax>>> seen;
    while (!live.Snapshot().Complete) {
        const TOverviewSnapshot snapshot = live.Snapshot();
        const auto lock = live.ReadLock();
        // The pass may have added blocks since the snapshot was taken, so only those the snapshot
        // counted are used. They are copied while the lock is held, because the pass goes on
        // writing to the summary.
        const auto blocks = live.Summary(1).Blocks().first(snapshot.Channels[1].Blocks);
        seen.emplace_back(snapshot, std::vector<TMinMax>(blocks.begin(), blocks.end()));
    }
    pass.join();

    const TRecordingOverview overview = live.Overview();
    const std::vector<TMinMax>& whole = overview.Channels[1].Blocks;
    for (const auto& [snapshot, blocks] : seen) {
        EXPECT_LE(snapshot.Channels[1].Count, blocks.size() * SummaryBlock);
        EXPECT_LE(snapshot.WordsRead, live.WordCount());
        EXPECT_GE(snapshot.EstimatedEnd, snapshot.Channels[1].Count);
        // Has to hold before the comparison below, which would otherwise read past the end of
        // whole.
        ASSERT_LE(blocks.size(), whole.size());
        // The last block counted is compared too, so a published block must already have its final
        // minimum and maximum.
        EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), whole.begin()));
    }
}

TEST(OverviewPassStops, WhenAskedBeforeTheFirstUnit)
{
    const fw::testing::TempFolder folder;
    const std::string first = overviewtesting::WriteParts(folder, PartsOf({5000, 5000}, {0}));
    const adata::TRecording recording = adata::FindRecording(first);
    TLiveOverview live(recording, adata::ReadPartLayouts(recording));
    // Set before the pass starts, so no second thread or timing is involved; the pass reports the
    // stop by throwing, not by returning early.
    const std::atomic<bool> stop{true};
    EXPECT_THROW(RunOverviewPass(live, stop), EOverviewPassStopped);
    EXPECT_FALSE(live.Snapshot().Complete);
}

// A part written to since the recording was found fails the pass as it fails a whole read;
// what came before it stays.
TEST(OverviewPassFails, WhenAPartChangedSinceTheRecordingWasFound)
{
    const fw::testing::TempFolder folder;
    const std::vector<Samples> parts = PartsOf({5000, 5000}, {0});
    const std::string first = overviewtesting::WriteParts(folder, parts);
    const adata::TRecording recording = adata::FindRecording(first);
    TLiveOverview live(recording, adata::ReadPartLayouts(recording));
    // Replaces the second part only after its layout was read, with 6000 samples instead of 5000.
    // It is still written as part 2 of 2, so it keeps its place in the recording while its
    // contents differ.
    folder.Write("log.2.adata", adata::testfiles::PartFileBytes(PartsOf({6000}, {0})[0], "$1", 2, 2));
    const std::atomic<bool> stop{false};
    EXPECT_THROW(RunOverviewPass(live, stop), adata::EAdataError);
    // The first part was indexed before the failure and still counts.
    EXPECT_EQ(live.Snapshot().IndexedParts, 1u);
    EXPECT_FALSE(live.Snapshot().Complete);
}

}  // namespace
}  // namespace adataview
