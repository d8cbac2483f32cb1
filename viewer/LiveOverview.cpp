/*
 * Collects the overview of a recording while other threads may already read it. The filling side
 * appends blocks and parts and calls Publish to make the counts visible; Complete or Fail then
 * marks the outcome. Readers take the atomic counts with Snapshot, while the mutex parts_ guards
 * the part indexes and the failure, and growing_ is held while a channel's blocks may move to
 * larger storage. Adopt sends a finished overview down the same path, and Overview copies the
 * contents back out.
 */
#include "viewer/LiveOverview.h"

#include <algorithm>

namespace adataview {

TLiveOverview::TLiveOverview(adata::TRecording recording, std::vector<adata::TPartLayout> layouts)
    : recording_(std::move(recording)),
      layouts_(std::move(layouts))
{
    for (const adata::TPartLayout& layout : layouts_)
        wordCount_ += layout.WordCount;
    estimatedEnd_ = wordCount_;  // a channel has at most every word
}

TOverviewSnapshot TLiveOverview::Snapshot() const
{
    TOverviewSnapshot snapshot;
    // Read first, so that a complete pass's counts below are final.
    snapshot.Complete = complete_.load(std::memory_order_acquire);
    for (std::size_t c = 0; c < adata::ChannelCount; ++c) {
        const TChannel& channel = channels_[c];
        TChannelSnapshot& taken = snapshot.Channels[c];
        // Count is loaded before Blocks, the reverse of the order Publish stores them in, so a
        // count seen here is covered by the blocks seen with it.
        taken.Count = channel.Count.load(std::memory_order_acquire);
        taken.Blocks = channel.Blocks.load(std::memory_order_acquire);
        taken.RangesUsed = channel.RangesUsed.load(std::memory_order_relaxed);
    }
    snapshot.IndexedParts = indexedCount_.load(std::memory_order_acquire);
    snapshot.WordsRead = wordsRead_.load(std::memory_order_relaxed);
    snapshot.EstimatedEnd = estimatedEnd_.load(std::memory_order_relaxed);
    // A completed pass has no failure to fetch, so its snapshots skip the mutex.
    if (!snapshot.Complete) {
        const std::lock_guard lock(parts_);
        snapshot.Failure = failure_;
    }
    return snapshot;
}

std::vector<adata::TPartIndex> TLiveOverview::IndexedParts(std::size_t count) const
{
    const std::lock_guard lock(parts_);
    // Parts are only ever appended, so a count from an earlier snapshot still names the same
    // parts; a larger count yields those there are. The result is a copy, usable after the lock is
    // gone.
    return {indexed_.begin(), indexed_.begin() + static_cast<std::ptrdiff_t>(std::min(count, indexed_.size()))};
}

void TLiveOverview::ReserveBlocks(std::uint8_t channel, std::size_t blocks)
{
    const std::unique_lock lock(growing_);
    channels_[channel].Summary.Reserve(blocks);
}

void TLiveOverview::AppendBlock(std::uint8_t channel, TMinMax block)
{
    TSummaryPyramid& summary = channels_[channel].Summary;
    // The lock is taken only when storage has to grow. The append itself runs without it, so a
    // channel may have just one appending thread at a time.
    if (summary.NeedsRoom()) {
        const std::unique_lock lock(growing_);
        summary.MakeRoom();
    }
    summary.Append(block);
}

void TLiveOverview::Publish(const std::array<std::uint64_t, adata::ChannelCount>& counts,
                            const std::array<std::uint16_t, adata::ChannelCount>& rangesUsed, std::uint64_t wordsRead,
                            std::uint64_t estimatedEnd)
{
    for (std::size_t c = 0; c < adata::ChannelCount; ++c) {
        TChannel& channel = channels_[c];
        const std::uint64_t blocks = channel.Summary.Blocks().size();
        // Stored ahead of the releasing store of Blocks, so a reader who sees the new blocks also
        // sees the ranges their samples use. With 3 whole blocks and 10 samples more, the count
        // published is that of the 3 blocks.
        channel.RangesUsed.store(rangesUsed[c], std::memory_order_relaxed);
        channel.Blocks.store(blocks, std::memory_order_release);
        // Until the pass ends, only the samples of whole blocks: the rest may change.
        channel.Count.store(std::min(counts[c], blocks * SummaryBlock), std::memory_order_release);
    }
    wordsRead_.store(wordsRead, std::memory_order_relaxed);
    estimatedEnd_.store(estimatedEnd, std::memory_order_relaxed);
}

void TLiveOverview::AddPart(adata::TPartIndex part)
{
    const std::lock_guard lock(parts_);
    indexed_.push_back(std::move(part));
    // Raised after the part is in the list, so the count never promises a part that is not there.
    indexedCount_.store(indexed_.size(), std::memory_order_release);
}

void TLiveOverview::Complete()
{
    // Belongs after the last Publish and AddPart: a reader who sees the flag also sees all that
    // was stored before it.
    complete_.store(true, std::memory_order_release);
}

void TLiveOverview::Fail(std::exception_ptr failure)
{
    const std::lock_guard lock(parts_);
    // complete_ stays false, and that is what makes Snapshot look for the failure.
    failure_ = std::move(failure);
}

void TLiveOverview::Adopt(const TRecordingOverview& overview)
{
    std::array<std::uint64_t, adata::ChannelCount> counts{};
    std::array<std::uint16_t, adata::ChannelCount> ranges{};
    for (const TChannelSummary& summary : overview.Channels) {
        // Room for all the blocks at once, which spares growing step by step under the lock.
        ReserveBlocks(summary.Channel, summary.Blocks.size());
        for (const TMinMax block : summary.Blocks)
            AppendBlock(summary.Channel, block);
        counts[summary.Channel] = summary.Count;
        ranges[summary.Channel] = static_cast<std::uint16_t>(summary.RangesUsed.to_ulong());
    }
    for (const adata::TPartIndex& part : overview.Parts)
        AddPart(part);
    // Comes after the appending, since Publish takes the number of blocks from the summaries. All
    // words count as read, and the longest channel's count gives the end in place of an estimate.
    Publish(counts, ranges, wordCount_, *std::max_element(counts.begin(), counts.end()));
    Complete();
}

TRecordingOverview TLiveOverview::Overview() const
{
    TRecordingOverview overview;
    // The parts are copied before the read lock is taken, so the two locks are not held together.
    overview.Parts = IndexedParts(indexedCount_.load());
    const auto lock = ReadLock();
    for (std::size_t c = 0; c < adata::ChannelCount; ++c) {
        const TChannel& channel = channels_[c];
        const std::uint64_t count = channel.Count.load(std::memory_order_acquire);
        // Channels without samples are left out, so an entry's place in the list is not its
        // channel number.
        if (count == 0)
            continue;
        const std::span<const TMinMax> blocks = channel.Summary.Blocks();
        overview.Channels.push_back({static_cast<std::uint8_t>(c), count, channel.RangesUsed.load(),
                                     std::vector<TMinMax>(blocks.begin(), blocks.end())});
    }
    return overview;
}

}  // namespace adataview
