#include "viewer/OverviewPass.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "adata/AdataRecordingReads.h"
#include "adata/PartUnits.h"
#include "framework/LargeVector.h"
#include "framework/LittleEndian.h"
#include "viewer/UnitSummary.h"

namespace adataview {

namespace {

// What the units, taken in order, build: the parts' indexes and the channels' summaries.
class TStitch {
public:
    explicit TStitch(TLiveOverview& live) : live_(live), indexes_(live.Layouts()) {}

    void Take(const adata::TPartUnit& unit, const TUnitSummary& summary)
    {
        if (std::optional<adata::TPartIndex> index = indexes_.Take(unit, summary.StrideCounts()))
            live_.AddPart(std::move(*index));

        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
            if (summary.Counts()[channel] != 0)
                Join(static_cast<std::uint8_t>(channel), summary);
        if (wordsRead_ == 0 && unit.Last > unit.First)
            ReserveFromFirstUnit(unit.Last - unit.First);
        wordsRead_ += unit.Last - unit.First;
        live_.Publish(counts_, ranges_, wordsRead_, EstimatedEnd());
    }

    // The blocks that the last samples leave open, and the counts final.
    void Finish()
    {
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
            if (counts_[channel] % SummaryBlock != 0)
                live_.AppendBlock(static_cast<std::uint8_t>(channel), open_[channel]);
        live_.Publish(counts_, ranges_, wordsRead_, *std::max_element(counts_.begin(), counts_.end()));
        live_.Complete();
    }

private:
    // The unit's blocks of the channel after those before it: its first block is the one
    // left open, if any, and its last stays open unless it is whole.
    void Join(std::uint8_t channel, const TUnitSummary& summary)
    {
        const std::vector<TMinMax>& blocks = summary.Blocks(channel);
        const std::uint64_t before = counts_[channel];
        const std::uint64_t after = before + summary.Counts()[channel];
        TMinMax first = blocks.front();
        if (before % SummaryBlock != 0)
            first = Widened(open_[channel], first);
        const auto whole = static_cast<std::size_t>(after / SummaryBlock - before / SummaryBlock);
        for (std::size_t k = 0; k < whole; ++k)
            live_.AppendBlock(channel, k == 0 ? first : blocks[k]);
        if (after % SummaryBlock != 0)
            open_[channel] = whole == 0 ? first : blocks[whole];
        counts_[channel] = after;
        ranges_[channel] |= summary.RangesUsed()[channel];
    }

    // Room for each channel's blocks as the first unit foresees them, with a little to spare,
    // so that the summaries are seldom moved.
    void ReserveFromFirstUnit(std::uint64_t words)
    {
        const double scale = static_cast<double>(live_.WordCount()) / static_cast<double>(words);
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
            if (counts_[channel] != 0)
                live_.ReserveBlocks(static_cast<std::uint8_t>(channel),
                                    static_cast<std::size_t>(static_cast<double>(counts_[channel]) * scale * 1.02
                                                             / static_cast<double>(SummaryBlock))
                                        + 1);
    }

    // The longest channel as the words read so far foresee it, never short of what it holds.
    std::uint64_t EstimatedEnd() const
    {
        const std::uint64_t longest = *std::max_element(counts_.begin(), counts_.end());
        if (wordsRead_ == 0)
            return live_.WordCount();
        const double share = static_cast<double>(longest) / static_cast<double>(wordsRead_);
        return std::max(longest, static_cast<std::uint64_t>(share * static_cast<double>(live_.WordCount())));
    }

    TLiveOverview& live_;
    adata::TUnitIndexes indexes_;
    std::array<TMinMax, adata::ChannelCount> open_{};  // each channel's block not yet whole
    TChannelTotals counts_{};
    std::array<std::uint16_t, adata::ChannelCount> ranges_{};
    std::uint64_t wordsRead_ = 0;
};

// Threads take the units in turn, read and count each on their own, take in order the
// channels' counts before it, summarise it on their own, and stitch the units in order.
class TPass {
public:
    TPass(TLiveOverview& live, const std::atomic<bool>& stop)
        : live_(live),
          stop_(stop),
          units_(adata::UnitsOf(live.Layouts())),
          stitch_(live)
    {
    }

    void Run()
    {
        // One of the threads is the caller's.
        std::vector<std::thread> others;
        for (unsigned i = 1; i < adata::UnitThreads(units_.size()); ++i) {
            try {
                others.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;  // fewer threads, a slower pass
            }
        }
        Work();
        for (std::thread& thread : others)
            thread.join();
        if (failure_)
            std::rethrow_exception(failure_);
        stitch_.Finish();
    }

private:
    // A unit that fails ends the pass there: the units before it are still stitched, those
    // after it stop.
    void Work()
    {
        TUnitSummary summary;
        fw::TLargeVector<char> words;
        for (std::size_t index = next_++; index < units_.size(); index = next_++) {
            try {
                if (words.empty())
                    words.resize(adata::UnitWords * fw::WordSize);
                if (!Take(index, words.data(), summary))
                    return;
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (index < failedUnit_) {
                    failure_ = std::current_exception();
                    failedUnit_ = index;
                }
                turn_.notify_all();
                return;
            }
        }
    }

    // False when a unit before it failed.
    bool Take(std::size_t index, char* words, TUnitSummary& summary)
    {
        const adata::TPartUnit& unit = units_[index];
        if (stop_.load(std::memory_order_relaxed) || failedUnit_.load(std::memory_order_relaxed) < index)
            throw EOverviewPassStopped();
        adata::ReadPartRun(live_.Recording(), unit.Part, live_.Layouts()[unit.Part], unit.First, unit.Last, words);
        const auto count = static_cast<std::size_t>(unit.Last - unit.First);
        summary.Count(words, count);

        TChannelTotals before;
        {
            std::unique_lock lock(mutex_);
            turn_.wait(lock, [&] { return counted_ == index || failedUnit_ < index; });
            if (failedUnit_ < index)
                return false;
            before = countedBefore_;
            for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
                countedBefore_[channel] += summary.Counts()[channel];
            ++counted_;
            turn_.notify_all();
        }
        summary.Summarise(words, count, before);

        std::unique_lock lock(mutex_);
        turn_.wait(lock, [&] { return stitched_ == index || failedUnit_ < index; });
        if (failedUnit_ < index)
            return false;
        stitch_.Take(unit, summary);
        ++stitched_;
        turn_.notify_all();
        return true;
    }

    TLiveOverview& live_;
    const std::atomic<bool>& stop_;
    const std::vector<adata::TPartUnit> units_;
    TStitch stitch_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;  // over the counts before, the stitch, counted_, stitched_, failure_ and changes of failedUnit_
    std::condition_variable turn_;
    TChannelTotals countedBefore_{};  // of the units counted
    std::size_t counted_ = 0;
    std::size_t stitched_ = 0;
    std::exception_ptr failure_;  // of the first unit that failed
    std::atomic<std::size_t> failedUnit_{std::numeric_limits<std::size_t>::max()};
};

}  // namespace

void RunOverviewPass(TLiveOverview& live, const std::atomic<bool>& stop)
{
    TPass(live, stop).Run();
}

}  // namespace adataview
