#include "viewer/OverviewPass.h"

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "adata/AdataRecordingReads.h"
#include "framework/LargeVector.h"
#include "framework/LittleEndian.h"

namespace adataview {

namespace {

// The words one thread reads and sorts by channel at a time: 4 MiB of a part, from one of
// its marks, so that the unit's counts fall in whole strides of the part's index, and what it
// sorts stays in the caches until it is stitched.
constexpr std::uint64_t UnitWords = 16 * adata::MarkStride;

// Threads that read and sort units, one of them the caller's: reading at the page cache's
// speed takes several, on a machine that others share.
constexpr unsigned MostThreads = 4;

using TCounts = std::array<std::uint32_t, adata::ChannelCount>;

// Words [First, Last) of a part; a part without words is a unit of none, so that its index
// comes in its turn.
struct TUnit {
    std::size_t Part = 0;
    std::uint64_t First = 0;
    std::uint64_t Last = 0;
};

std::vector<TUnit> UnitsOf(const std::vector<adata::TPartLayout>& layouts)
{
    std::vector<TUnit> units;
    for (std::size_t part = 0; part < layouts.size(); ++part) {
        const std::uint64_t words = layouts[part].WordCount;
        units.push_back({part, 0, std::min(words, UnitWords)});
        for (std::uint64_t first = UnitWords; first < words; first += UnitWords)
            units.push_back({part, first, std::min(words, first + UnitWords)});
    }
    return units;
}

// A unit's words taken apart: each channel's codes in order, each stride's counts by channel,
// and the ranges each channel used. Kept by its thread from one unit to the next, so that
// its memory is touched once.
struct TSortedUnit {
    std::vector<TCounts> StrideCounts;
    std::array<fw::TLargeVector<std::int16_t>, adata::ChannelCount> Codes;
    std::array<std::uint16_t, adata::ChannelCount> Ranges{};

    void Clear()
    {
        StrideCounts.clear();
        for (auto& codes : Codes)
            codes.clear();
        Ranges.fill(0);
    }

    // count words (little-endian) within one stride.
    void AddStride(const char* words, std::size_t count, bool newStride)
    {
        if (newStride)
            StrideCounts.emplace_back();
        TCounts here{};
        for (std::size_t i = 0; i < count; ++i)
            ++here[adata::UnpackSample(fw::GetLE32(words + i * fw::WordSize)).Channel];
        std::array<std::int16_t*, adata::ChannelCount> next{};
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
            StrideCounts.back()[channel] += here[channel];
            if (here[channel] != 0) {
                auto& codes = Codes[channel];
                codes.resize(codes.size() + here[channel]);
                next[channel] = codes.data() + codes.size() - here[channel];
            }
        }
        std::array<std::uint16_t, adata::ChannelCount>& ranges = Ranges;
        for (std::size_t i = 0; i < count; ++i) {
            const adata::TPackedFields fields = adata::UnpackSample(fw::GetLE32(words + i * fw::WordSize));
            *next[fields.Channel]++ = adata::SignedCode(fields.Sample);
            ranges[fields.Channel] |= static_cast<std::uint16_t>(1u << fields.RangeCode);
        }
    }
};

// Each channel's block still open: the extremes of its samples since the last whole block.
struct TOpenBlock {
    std::int16_t Min = std::numeric_limits<std::int16_t>::max();
    std::int16_t Max = std::numeric_limits<std::int16_t>::min();
    std::uint32_t Samples = 0;
};

// What the units, taken in order, build: the parts' indexes and the channels' summaries.
class TStitch {
public:
    explicit TStitch(TLiveOverview& live) : live_(live) {}

    void Take(const TUnit& unit, const TSortedUnit& sorted)
    {
        if (!builder_ || builderPart_ != unit.Part) {
            builder_.emplace(live_.Layouts()[unit.Part]);
            builderPart_ = unit.Part;
        }
        for (std::size_t stride = 0; stride < sorted.StrideCounts.size(); ++stride) {
            const std::uint64_t first = unit.First + stride * adata::MarkStride;
            builder_->AddCounted(sorted.StrideCounts[stride],
                                 static_cast<std::size_t>(std::min(adata::MarkStride, unit.Last - first)));
        }
        if (unit.Last == live_.Layouts()[unit.Part].WordCount) {
            live_.AddPart(builder_->Finish());
            builder_.reset();
        }

        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
            const auto& codes = sorted.Codes[channel];
            if (codes.empty())
                continue;
            Summarise(static_cast<std::uint8_t>(channel), codes.data(), codes.size());
            counts_[channel] += codes.size();
            ranges_[channel] |= sorted.Ranges[channel];
        }
        if (wordsRead_ == 0 && unit.Last > unit.First)
            ReserveFromFirstUnit(unit.Last - unit.First);
        wordsRead_ += unit.Last - unit.First;
        live_.Publish(counts_, ranges_, wordsRead_, EstimatedEnd());
    }

    // The blocks that the last samples leave open, and the counts final.
    void Finish()
    {
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
            if (open_[channel].Samples != 0)
                Close(static_cast<std::uint8_t>(channel));
        live_.Publish(counts_, ranges_, wordsRead_, *std::max_element(counts_.begin(), counts_.end()));
        live_.Complete();
    }

private:
    void Summarise(std::uint8_t channel, const std::int16_t* codes, std::size_t count)
    {
        TOpenBlock& block = open_[channel];
        while (count != 0) {
            const std::size_t taken = std::min<std::size_t>(count, SummaryBlock - block.Samples);
            std::int16_t low = block.Min;
            std::int16_t high = block.Max;
            for (std::size_t i = 0; i < taken; ++i) {
                low = std::min(low, codes[i]);
                high = std::max(high, codes[i]);
            }
            block.Min = low;
            block.Max = high;
            block.Samples += static_cast<std::uint32_t>(taken);
            if (block.Samples == SummaryBlock)
                Close(channel);
            codes += taken;
            count -= taken;
        }
    }

    void Close(std::uint8_t channel)
    {
        TOpenBlock& block = open_[channel];
        live_.AppendBlock(channel, {block.Min, block.Max});
        block = {};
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
    std::optional<adata::TPartIndexBuilder> builder_;
    std::size_t builderPart_ = 0;
    std::array<TOpenBlock, adata::ChannelCount> open_{};
    std::array<std::uint64_t, adata::ChannelCount> counts_{};
    std::array<std::uint16_t, adata::ChannelCount> ranges_{};
    std::uint64_t wordsRead_ = 0;
};

// Threads take the units in turn, read and sort each on their own, and stitch them in order.
class TPass {
public:
    TPass(TLiveOverview& live, const std::atomic<bool>& stop)
        : live_(live),
          stop_(stop),
          units_(UnitsOf(live.Layouts())),
          stitch_(live)
    {
    }

    void Run()
    {
        const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, MostThreads);
        std::vector<std::thread> others;
        for (unsigned i = 1; i < std::min<std::size_t>(threads, units_.size()); ++i)
            others.emplace_back([this] { Work(); });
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
        TSortedUnit sorted;
        fw::TLargeVector<char> piece;
        for (std::size_t index = next_++; index < units_.size(); index = next_++) {
            try {
                Sort(index, piece, sorted);
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (index < failedUnit_) {
                    failure_ = std::current_exception();
                    failedUnit_ = index;
                }
                turn_.notify_all();
                return;
            }
            std::unique_lock lock(mutex_);
            turn_.wait(lock, [&] { return stitched_ == index || failedUnit_ < index; });
            if (failedUnit_ < index)
                return;
            stitch_.Take(units_[index], sorted);
            ++stitched_;
            turn_.notify_all();
        }
    }

    void Sort(std::size_t index, fw::TLargeVector<char>& piece, TSortedUnit& sorted)
    {
        const TUnit& unit = units_[index];
        sorted.Clear();
        std::uint64_t word = unit.First;
        const auto onWords = [&](const char* words, std::size_t count) {
            while (count != 0) {
                const std::uint64_t inStride = (word - unit.First) % adata::MarkStride;
                const auto taken =
                    static_cast<std::size_t>(std::min<std::uint64_t>(count, adata::MarkStride - inStride));
                sorted.AddStride(words, taken, inStride == 0);
                words += taken * fw::WordSize;
                count -= taken;
                word += taken;
            }
            return true;
        };
        adata::ReadPartWords(live_.Recording(), unit.Part, live_.Layouts()[unit.Part], unit.First, unit.Last, piece,
                             onWords, [this, index] {
                                 if (stop_.load(std::memory_order_relaxed)
                                     || failedUnit_.load(std::memory_order_relaxed) < index)
                                     throw EOverviewPassStopped();
                             });
    }

    TLiveOverview& live_;
    const std::atomic<bool>& stop_;
    const std::vector<TUnit> units_;
    TStitch stitch_;
    std::atomic<std::size_t> next_{0};
    std::mutex mutex_;  // over the stitch, stitched_, failure_ and changes of failedUnit_
    std::condition_variable turn_;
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
