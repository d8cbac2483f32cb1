#include "viewer/SampleBlocks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "adata/PartIndexPass.h"
#include "adata/testing/AdataFiles.h"
#include "framework/testing/TempFolder.h"
#include "viewer/tests/RecordingFiles.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

using TColumn = std::vector<std::pair<std::int16_t, std::uint8_t>>;

// Two parts, each longer than two marks of its index, whose channels keep no step with one
// another: channel 9 in every 97th word, channel 0 in the other even words and in the odd ones
// of the first part's first half, channel 5 in the odd ones of its second half, channel 200 in
// those of the second part. A channel's n-th sample lies far from another's.
class SampleBlocks : public ::testing::Test {
protected:
    SampleBlocks()
    {
        std::vector<std::unique_ptr<diffchunks::TDIFFChunk>> parts;
        std::uint32_t noise = 7;
        for (int part = 0; part < 2; ++part) {
            std::vector<testfiles::Sample> samples;
            for (int word = 0; word < 150000; ++word) {
                noise = noise * 1103515245u + 12345u;
                unsigned channel = 0;
                if (word % 97 == 0)
                    channel = 9;
                else if (word % 2 == 1)
                    channel = part == 0 ? (word > 75000 ? 5u : 0u) : 200u;
                const auto code = static_cast<std::int16_t>(noise >> 16);
                const auto range = static_cast<std::uint8_t>((noise >> 8) & 15);
                samples.push_back({channel, range, code});
                expected_[static_cast<std::uint8_t>(channel)].emplace_back(code, range);
            }
            parts.push_back(testfiles::AdataChunk(testfiles::SampleBytes(samples), "$1"));
        }
        const adata::TRecording recording =
            adata::FindRecording(recordingfiles::WriteRecording(folder_, "log.adata", parts)[1]);
        recording_ = {recording, adata::IndexParts(recording, {})};
    }

    // The columns put together from every block.
    std::map<std::uint8_t, TColumn> Read(const TChannelSet& channels, std::size_t blockRows) const
    {
        std::map<std::uint8_t, TColumn> columns;
        std::uint64_t next = 0;
        ReadSampleBlocks(recording_, channels, blockRows, [&](const TSampleBlock& block) {
            EXPECT_EQ(block.FirstRow, next);
            next += block.Rows;
            for (std::size_t k = 0; k < block.Channels.size(); ++k) {
                EXPECT_LE(block.Counts[k], block.Rows);
                for (std::size_t row = 0; row < block.Counts[k]; ++row)
                    columns[block.Channels[k]].emplace_back(block.Codes[k][row], block.RangeCodes[k][row]);
            }
        });
        std::uint64_t longest = 0;
        for (const auto& [channel, column] : expected_)
            if (channels.test(channel))
                longest = std::max<std::uint64_t>(longest, column.size());
        EXPECT_EQ(next, longest);
        return columns;
    }

    fw::testing::TempFolder folder_;
    std::map<std::uint8_t, TColumn> expected_;
    adata::TIndexedRecording recording_;
};

TEST_F(SampleBlocks, HoldEachChannelsSamplesInOrderWhateverTheBlocksSize)
{
    for (const std::size_t blockRows : {std::size_t{4099}, std::size_t{65536}, std::size_t{1} << 20}) {
        SCOPED_TRACE(blockRows);
        EXPECT_EQ(Read(TChannelSet().set(), blockRows), expected_);
    }
}

TEST_F(SampleBlocks, HoldTheChannelsAskedForAlone)
{
    TChannelSet channels;
    channels.set(5).set(9).set(77);
    std::map<std::uint8_t, TColumn> expected = {{5, expected_.at(5)}, {9, expected_.at(9)}};
    EXPECT_EQ(Read(channels, 10007), expected);
}

}  // namespace
}  // namespace adataview
