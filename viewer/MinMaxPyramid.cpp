/*
 * Builds levels of minima and maxima over a channel's samples and answers range queries from them.
 * The constructor fills the caller's storage from the bottom level up, each level condensing
 * sixteen entries of the one below, until a level has at most sixteen. Range then hands samples
 * and levels to ClimbingRange. The pyramid keeps only spans, so both samples and storage must
 * outlive it.
 */
#include "viewer/MinMaxPyramid.h"

#include <algorithm>
#include <cassert>

namespace adataview {

namespace {

TMinMax Scan(std::span<const std::int16_t> samples, std::size_t first, std::size_t last, TMinMax into)
{
    for (std::size_t i = first; i < last; ++i) {
        into.Min = std::min(into.Min, samples[i]);
        into.Max = std::max(into.Max, samples[i]);
    }
    return into;
}

TMinMax Scan(std::span<const TMinMax> level, std::size_t first, std::size_t last, TMinMax into)
{
    for (std::size_t i = first; i < last; ++i)
        into = Widened(into, level[i]);
    return into;
}

}  // namespace

// Must round up and stop just as the constructor does, since it sizes the storage. For 1000
// samples the levels have 63 and 4 entries, 67 in all; for 16 or fewer there are none.
std::size_t TMinMaxPyramid::EntryCount(std::size_t size)
{
    std::size_t count = 0;
    for (std::size_t below = size; below > Fanout;) {
        below = (below + Fanout - 1) / Fanout;
        count += below;
    }
    return count;
}

TMinMaxPyramid::TMinMaxPyramid(std::span<const std::int16_t> samples, std::span<TMinMax> storage) : samples_(samples)
{
    assert(storage.size() == EntryCount(samples.size()));
    if (samples_.size() <= Fanout)
        return;
    const std::span<TMinMax> level = storage.first((samples_.size() + Fanout - 1) / Fanout);
    for (std::size_t i = 0; i < level.size(); ++i) {
        const std::size_t first = i * Fanout;
        const std::int16_t s = samples_[first];
        // The first sample seeds both extremes, so the scan starts one later; the last block may
        // be short.
        level[i] = Scan(samples_, first + 1, std::min(first + Fanout, samples_.size()), {s, s});
    }
    levels_.push_back(level);
    storage = storage.subspan(level.size());
    while (levels_.back().size() > Fanout) {
        const std::span<const TMinMax> below = levels_.back();
        const std::span<TMinMax> above = storage.first((below.size() + Fanout - 1) / Fanout);
        for (std::size_t i = 0; i < above.size(); ++i) {
            const std::size_t first = i * Fanout;
            above[i] = Scan(below, first + 1, std::min(first + Fanout, below.size()), below[first]);
        }
        levels_.push_back(above);
        storage = storage.subspan(above.size());
    }
}

void TMinMaxPyramid::Prefetch(std::size_t n) const
{
    if (n >= samples_.size())
        return;
    __builtin_prefetch(samples_.data() + n);
    for (const std::span<const TMinMax>& level : levels_) {
        // The entry covering sample n lies at n / 16 on level 1, n / 256 on level 2, and so on.
        n /= Fanout;
        __builtin_prefetch(level.data() + std::min(n, level.size() - 1));
    }
}

TMinMax TMinMaxPyramid::Range(std::size_t first, std::size_t last) const
{
    assert(first < last && last <= samples_.size());
    // Range(5, 100) scans samples 5 to 15 and 96 to 99, then entries 1 to 5 of level 1.
    return ClimbingRange(samples_, levels_.size(), [this](std::size_t level) { return levels_[level - 1]; }, Fanout,
                         first, last, {samples_[first], samples_[first]});
}

}  // namespace adataview
