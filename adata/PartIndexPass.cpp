#include "adata/PartIndexPass.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "adata/PartUnits.h"
#include "adata/StrideCounts.h"
#include "framework/LargeVector.h"
#include "framework/LittleEndian.h"

namespace adata {

namespace {

// Units counted ahead of the one taken, a few a thread: the threads seldom wait for the
// taker, and the counts held stay small.
constexpr std::size_t SlotsPerThread = 2;

// A unit's counts, or why it could not be read.
struct TSlot {
    std::vector<TChannelCounts> StrideCounts;
    std::exception_ptr Failure;
    bool Ready = false;
};

class TIndexPass {
public:
    TIndexPass(const TRecording& recording, std::vector<TPartLayout> layouts)
        : recording_(recording),
          layouts_(std::move(layouts)),
          units_(UnitsOf(layouts_))
    {
    }

    TIndexPass(const TIndexPass&) = delete;
    TIndexPass& operator=(const TIndexPass&) = delete;

    // The readers end with the pass, however it ends.
    ~TIndexPass()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
        for (std::thread& reader : readers_)
            reader.join();
    }

    std::vector<TPartIndex> Run(const TBetweenPieces& betweenPieces)
    {
        const unsigned threads = UnitThreads(units_.size());
        slots_.resize(threads * SlotsPerThread);
        for (unsigned i = 0; i < threads; ++i) {
            try {
                readers_.emplace_back([this] { Read(); });
            } catch (const std::system_error&) {
                break;  // fewer readers, a slower pass; with none, this thread reads
            }
        }
        TUnitIndexes indexes(layouts_);
        std::vector<TPartIndex> parts;
        for (std::size_t index = 0; index < units_.size(); ++index) {
            if (betweenPieces)
                betweenPieces();
            TSlot& slot = slots_[index % slots_.size()];
            if (readers_.empty())
                Count(index, slot);
            else {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return slot.Ready; });
            }
            if (slot.Failure)
                std::rethrow_exception(slot.Failure);
            if (std::optional<TPartIndex> part = indexes.Take(units_[index], slot.StrideCounts))
                parts.push_back(std::move(*part));
            {
                const std::lock_guard lock(mutex_);
                slot.Ready = false;
                ++taken_;
            }
            changed_.notify_all();
        }
        return parts;
    }

private:
    // Takes the units in turn, as long as a slot is free for them.
    void Read()
    {
        fw::TLargeVector<char> words(UnitWords * fw::WordSize);
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock,
                              [&] { return stopped_ || next_ == units_.size() || next_ < taken_ + slots_.size(); });
                if (stopped_ || next_ == units_.size())
                    return;
                index = next_++;
            }
            TSlot& slot = slots_[index % slots_.size()];
            Count(index, slot, words.data());
            {
                const std::lock_guard lock(mutex_);
                slot.Ready = true;
            }
            changed_.notify_all();
        }
    }

    void Count(std::size_t index, TSlot& slot)
    {
        if (ownWords_.empty())
            ownWords_.resize(UnitWords * fw::WordSize);
        Count(index, slot, ownWords_.data());
    }

    void Count(std::size_t index, TSlot& slot, char* words)
    {
        const TPartUnit& unit = units_[index];
        slot.StrideCounts.clear();
        slot.Failure = nullptr;
        try {
            ReadPartRun(recording_, unit.Part, layouts_[unit.Part], unit.First, unit.Last, words);
            const auto count = static_cast<std::size_t>(unit.Last - unit.First);
            for (std::size_t first = 0; first < count; first += MarkStride)
                slot.StrideCounts.push_back(
                    CountStride(words + first * fw::WordSize, std::min<std::size_t>(count - first, MarkStride)).Counts);
        } catch (...) {
            slot.Failure = std::current_exception();
        }
    }

    const TRecording& recording_;
    const std::vector<TPartLayout> layouts_;
    const std::vector<TPartUnit> units_;
    std::vector<TSlot> slots_;  // unit i's in slots_[i % size]
    std::vector<std::thread> readers_;
    fw::TLargeVector<char> ownWords_;  // where this thread reads when no reader could start
    std::mutex mutex_;                 // over next_, taken_, stopped_ and the slots' Ready
    std::condition_variable changed_;
    std::size_t next_ = 0;   // the first unit no reader has taken
    std::size_t taken_ = 0;  // the units whose counts are in the indexes
    bool stopped_ = false;
};

}  // namespace

std::vector<TPartIndex> IndexParts(const TRecording& recording, const TBetweenPieces& betweenPieces)
{
    return TIndexPass(recording, ReadPartLayouts(recording)).Run(betweenPieces);
}

}  // namespace adata
