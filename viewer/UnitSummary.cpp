#include "viewer/UnitSummary.h"

#include <algorithm>

#include "adata/StrideCounts.h"
#include "framework/LittleEndian.h"
#include "viewer/RecordingOverview.h"
#include "viewer/ScanRows.h"

namespace adataview {

namespace {

// Each channel's block that is filling, the samples it still takes, and where it goes.
class TOpenBlocks {
public:
    TOpenBlocks(std::array<std::vector<TMinMax>, adata::ChannelCount>& blocks, const adata::TChannelCounts& counts,
                const TChannelTotals& before)
    {
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
            blocks[channel].clear();
            if (counts[channel] == 0)
                continue;
            const std::uint64_t first = before[channel] / SummaryBlock;
            const std::uint64_t last = (before[channel] + counts[channel] - 1) / SummaryBlock;
            blocks[channel].resize(static_cast<std::size_t>(last - first + 1));
            next_[channel] = blocks[channel].data();
            end_[channel] = next_[channel] + blocks[channel].size();
            open_[channel] = {NoExtremes, static_cast<std::uint32_t>(SummaryBlock - before[channel] % SummaryBlock)};
        }
    }

    // The samples the channel's block still takes before it is whole.
    std::uint32_t Left(std::uint8_t channel) const { return open_[channel].Left; }

    // samples of the channel, fewer than it still takes or all of them, whose extremes are given.
    void Add(std::uint8_t channel, TMinMax extremes, std::uint32_t samples)
    {
        TOpen& open = open_[channel];
        open.Extremes = Widened(open.Extremes, extremes);
        open.Left -= samples;
        if (open.Left == 0)
            Close(channel);
    }

    // Each word widens its channel's block in place: no word is moved.
    void AddWords(const char* words, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            const adata::TPackedFields fields = adata::UnpackSample(fw::GetLE32(words + i * fw::WordSize));
            TOpen& open = open_[fields.Channel];
            open.Extremes = Widened(open.Extremes, adata::SignedCode(fields.Sample));
            if (--open.Left == 0)
                Close(fields.Channel);
        }
    }

    // The blocks the unit's last samples leave open, as far as they are.
    void Finish()
    {
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
            if (next_[channel] != end_[channel])
                *next_[channel] = open_[channel].Extremes;
    }

private:
    struct TOpen {
        TMinMax Extremes;
        std::uint32_t Left;
    };

    void Close(std::uint8_t channel)
    {
        *next_[channel]++ = open_[channel].Extremes;
        open_[channel] = {NoExtremes, SummaryBlock};
    }

    std::array<TOpen, adata::ChannelCount> open_{};
    std::array<TMinMax*, adata::ChannelCount> next_{};
    std::array<TMinMax*, adata::ChannelCount> end_{};
};

// A stride's words in rows of the scan's period: a column at a time up to the nearest place
// where a block of any of the scan's channels is whole, then the words past the last row.
void AddScanRows(TOpenBlocks& open, const char* words, std::size_t count, std::size_t period)
{
    std::array<std::uint8_t, adata::MostScanChannels> channels;
    for (std::size_t column = 0; column < period; ++column)
        channels[column] = adata::UnpackSample(fw::GetLE32(words + column * fw::WordSize)).Channel;
    const std::size_t rows = count / period;
    std::array<TMinMax, adata::MostScanChannels> extremes;
    for (std::size_t row = 0; row < rows;) {
        std::size_t taken = rows - row;
        for (std::size_t column = 0; column < period; ++column)
            taken = std::min<std::size_t>(taken, open.Left(channels[column]));
        std::fill_n(extremes.begin(), period, NoExtremes);
        WidenColumns(words + row * period * fw::WordSize, taken, period, {extremes.data(), period});
        for (std::size_t column = 0; column < period; ++column)
            open.Add(channels[column], extremes[column], static_cast<std::uint32_t>(taken));
        row += taken;
    }
    open.AddWords(words + rows * period * fw::WordSize, count - rows * period);
}

}  // namespace

void TUnitSummary::Count(const char* words, std::size_t count)
{
    strideCounts_.clear();
    stridePeriods_.clear();
    counts_.fill(0);
    rangesUsed_.fill(0);
    for (std::size_t first = 0; first < count; first += adata::MarkStride) {
        const adata::TStrideCounts stride =
            adata::CountStride(words + first * fw::WordSize, std::min<std::size_t>(count - first, adata::MarkStride));
        strideCounts_.push_back(stride.Counts);
        stridePeriods_.push_back(stride.Period);
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
            counts_[channel] += stride.Counts[channel];
            rangesUsed_[channel] |= stride.RangesUsed[channel];
        }
    }
}

void TUnitSummary::Summarise(const char* words, std::size_t count, const TChannelTotals& before)
{
    TOpenBlocks open(blocks_, counts_, before);
    for (std::size_t stride = 0; stride < stridePeriods_.size(); ++stride) {
        const std::size_t first = stride * adata::MarkStride;
        const std::size_t length = std::min<std::size_t>(count - first, adata::MarkStride);
        if (stridePeriods_[stride] != 0)
            AddScanRows(open, words + first * fw::WordSize, length, stridePeriods_[stride]);
        else
            open.AddWords(words + first * fw::WordSize, length);
    }
    open.Finish();
}

}  // namespace adataview
