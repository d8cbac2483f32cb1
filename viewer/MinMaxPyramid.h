#pragma once
// The min/max pyramid of one channel's samples: level 0 is the samples (held by whoever
// made the pyramid, for as long as it is used), each higher level holds the minimum and
// maximum of Fanout neighbours of the level below, all levels in storage the owner of the
// samples provides (a document's pyramids share one buffer, in huge pages). Built once at load;
// the extremes of any range of samples then cost a few steps per level, whatever its length,
// so drawing follows the pixels and not the samples.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace adataview {

struct TMinMax {
    std::int16_t Min = 0;
    std::int16_t Max = 0;

    bool operator==(const TMinMax&) const = default;
};

// The extremes of no samples: any sample widens them to itself.
inline constexpr TMinMax NoExtremes{std::numeric_limits<std::int16_t>::max(), std::numeric_limits<std::int16_t>::min()};

inline TMinMax Widened(TMinMax into, TMinMax part)
{
    return {std::min(into.Min, part.Min), std::max(into.Max, part.Max)};
}
inline TMinMax Widened(TMinMax into, std::int16_t sample)
{
    return {std::min(into.Min, sample), std::max(into.Max, sample)};
}

// The extremes of entries [first, last) of base (first < last), over levels above it of
// Fanout entries each, levels in number: level(k) (1-based) the span of level k's entries,
// of which only those wholly within [first, last) are read, so a level may still be growing.
// Climbs a level while the range still spans whole entries of the next one: the ragged ends
// are taken at the level where they lie, the middle further up, at most 2 x fanout entries a
// level.
template <class TBase, class TLevelOf>
TMinMax ClimbingRange(std::span<const TBase> base, std::size_t levels, const TLevelOf& level, std::size_t fanout,
                      std::size_t first, std::size_t last, TMinMax result)
{
    const auto scan = [&result](const auto& entries, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            result = Widened(result, entries[i]);
    };
    for (std::size_t at = 0;; ++at) {
        const std::size_t up = (first + fanout - 1) / fanout;
        const std::size_t down = last / fanout;
        const bool top = at == levels || up >= down;
        if (at == 0) {
            scan(base, first, top ? last : up * fanout);
            if (!top)
                scan(base, down * fanout, last);
        } else {
            const std::span<const TMinMax> entries = level(at);
            scan(entries, first, top ? last : up * fanout);
            if (!top)
                scan(entries, down * fanout, last);
        }
        if (top)
            return result;
        first = up;
        last = down;
    }
}

class TMinMaxPyramid {
public:
    static constexpr std::size_t Fanout = 16;

    // The entries of all levels above size samples.
    static std::size_t EntryCount(std::size_t size);

    TMinMaxPyramid() = default;
    // storage: EntryCount(samples.size()) entries, which the pyramid fills and then reads.
    TMinMaxPyramid(std::span<const std::int16_t> samples, std::span<TMinMax> storage);

    std::span<const std::int16_t> Samples() const { return samples_; }
    std::size_t Size() const { return samples_.size(); }

    // Levels above the samples; level k (1-based) has one entry per Fanout^k samples, the
    // last one covering what is left.
    std::size_t LevelCount() const { return levels_.size(); }
    std::span<const TMinMax> Level(std::size_t level) const { return levels_[level - 1]; }

    // The extremes of the samples [first, last); first < last <= Size().
    TMinMax Range(std::size_t first, std::size_t last) const;

    // Asks the processor to fetch what a Range that begins or ends at sample n reads, ahead of
    // it: over a channel far larger than the caches, each such Range otherwise waits on memory
    // at every level in turn.
    void Prefetch(std::size_t n) const;

private:
    std::span<const std::int16_t> samples_;
    std::vector<std::span<const TMinMax>> levels_;
};

}  // namespace adataview
