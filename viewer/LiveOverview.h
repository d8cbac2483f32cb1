#pragma once
// A recording's overview while the streaming pass builds it (OverviewPass.h) and the window
// draws it on another thread: each channel's summary pyramid, which only the pass writes,
// and what of it is complete, published by the pass after each piece of words. A reader takes
// a Snapshot and reads each channel's blocks below the snapshot's count, under ReadLock; the
// pass moves a summary's entries (to make room) only under the write lock. No Qt.

#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataPartIndex.h"
#include "adata/AdataRecording.h"
#include "viewer/RecordingOverview.h"
#include "viewer/SummaryPyramid.h"

namespace adataview {

// What a reader may read of one channel's summary at a time.
struct TChannelSnapshot {
    std::uint64_t Blocks = 0;  // complete, readable
    std::uint64_t Count = 0;   // the samples they stand for
    std::bitset<adata::RangeCodeCount> RangesUsed;

    bool operator==(const TChannelSnapshot&) const = default;
};

struct TOverviewSnapshot {
    std::array<TChannelSnapshot, adata::ChannelCount> Channels{};
    std::size_t IndexedParts = 0;    // parts whose index is in, from the first
    std::uint64_t WordsRead = 0;     // of the recording's words
    std::uint64_t EstimatedEnd = 0;  // the longest channel's count, known or foreseen
    bool Complete = false;           // every sample summarised, every part indexed
    std::exception_ptr Failure;      // why the pass ended before it was complete

    bool operator==(const TOverviewSnapshot&) const = default;
};

class TLiveOverview {
public:
    // The parts' layouts, from their heads: all a recording's overview needs to begin.
    TLiveOverview(adata::TRecording recording, std::vector<adata::TPartLayout> layouts);

    const adata::TRecording& Recording() const { return recording_; }
    const std::vector<adata::TPartLayout>& Layouts() const { return layouts_; }
    std::uint64_t WordCount() const { return wordCount_; }

    TOverviewSnapshot Snapshot() const;
    std::shared_lock<std::shared_mutex> ReadLock() const { return std::shared_lock(growing_); }
    // The channel's summary: blocks below a snapshot's count, under ReadLock.
    const TSummaryPyramid& Summary(std::uint8_t channel) const { return channels_[channel].Summary; }
    // The first parts' indexes, as many as a snapshot's IndexedParts.
    std::vector<adata::TPartIndex> IndexedParts(std::size_t count) const;

    // The pass's side, from its thread only.
    void ReserveBlocks(std::uint8_t channel, std::size_t blocks);
    void AppendBlock(std::uint8_t channel, TMinMax block);
    void Publish(const std::array<std::uint64_t, adata::ChannelCount>& counts,
                 const std::array<std::uint16_t, adata::ChannelCount>& rangesUsed, std::uint64_t wordsRead,
                 std::uint64_t estimatedEnd);
    void AddPart(adata::TPartIndex part);
    // After the last publication: every count is final.
    void Complete();
    void Fail(std::exception_ptr failure);
    // Completes it with an overview of the same recording built before, in place of a pass.
    void Adopt(const TRecordingOverview& overview);

    // The overview built, once complete; the copy a cache keeps.
    TRecordingOverview Overview() const;

private:
    struct TChannel {
        TSummaryPyramid Summary;
        std::atomic<std::uint64_t> Blocks{0};
        std::atomic<std::uint64_t> Count{0};
        std::atomic<std::uint16_t> RangesUsed{0};
    };

    adata::TRecording recording_;
    std::vector<adata::TPartLayout> layouts_;
    std::uint64_t wordCount_ = 0;
    std::array<TChannel, adata::ChannelCount> channels_;
    mutable std::shared_mutex growing_;
    mutable std::mutex parts_;  // over parts_ and failure_
    std::vector<adata::TPartIndex> indexed_;
    std::exception_ptr failure_;
    std::atomic<std::size_t> indexedCount_{0};
    std::atomic<std::uint64_t> wordsRead_{0};
    std::atomic<std::uint64_t> estimatedEnd_{0};
    std::atomic<bool> complete_{false};
};

}  // namespace adataview
