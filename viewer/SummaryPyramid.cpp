#include "viewer/SummaryPyramid.h"

#include <cassert>

namespace adataview {

TSummaryPyramid::TSummaryPyramid(std::vector<TMinMax> blocks)
{
    Reserve(blocks.size());
    for (const TMinMax block : blocks)
        Append(block);
}

void TSummaryPyramid::Reserve(std::size_t blocks)
{
    blocks_.reserve(blocks);
    for (std::vector<TMinMax>& level : levels_) {
        blocks = (blocks + Fanout - 1) / Fanout;
        level.reserve(blocks);
    }
}

bool TSummaryPyramid::NeedsRoom() const
{
    return blocks_.size() == blocks_.capacity();
}

void TSummaryPyramid::MakeRoom()
{
    Reserve(std::max<std::size_t>(2 * blocks_.capacity(), Fanout));
}

// An entry completes the one above it when it is the last of its Fanout.
void TSummaryPyramid::Append(TMinMax block)
{
    blocks_.push_back(block);
    std::span<const TMinMax> below = blocks_;
    for (std::vector<TMinMax>& level : levels_) {
        if (below.size() % Fanout != 0)
            return;
        TMinMax above = below[below.size() - Fanout];
        for (std::size_t i = below.size() - Fanout + 1; i < below.size(); ++i)
            above = Widened(above, below[i]);
        level.push_back(above);
        below = level;
    }
}

// Only the entries' addresses are read, not the vectors' sizes, which the pass may be moving
// on meanwhile: every entry below last's share of a level is in.
TMinMax TSummaryPyramid::Range(std::size_t first, std::size_t last) const
{
    assert(first < last);
    std::array<std::span<const TMinMax>, MaxLevels> levels;
    std::size_t count = 0;
    for (std::size_t entries = last / Fanout; count < MaxLevels && entries != 0; entries /= Fanout) {
        levels[count] = {levels_[count].data(), entries};
        ++count;
    }
    return ClimbingRange(
        std::span<const TMinMax>(blocks_.data(), last), count,
        [&levels](std::size_t level) { return levels[level - 1]; }, Fanout, first, last, blocks_.data()[first]);
}

}  // namespace adataview
