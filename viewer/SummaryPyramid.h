#pragma once
// A channel's summary blocks (RecordingOverview.h) with a min/max pyramid above them that
// grows as blocks are appended, so that views wide enough to hold millions of blocks draw in
// work that follows the pixels, while the streaming pass is still appending. Each level holds
// only entries whose Fanout entries below are all in: a reader that stays below a count of
// blocks it was given reads nothing that is still being written. Growing past the room
// reserved moves the entries; the owner makes room under its lock (NeedsRoom, MakeRoom). No Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "viewer/MinMaxPyramid.h"

namespace adataview {

class TSummaryPyramid {
public:
    static constexpr std::size_t Fanout = TMinMaxPyramid::Fanout;

    TSummaryPyramid() = default;
    // Over blocks all at once.
    explicit TSummaryPyramid(std::vector<TMinMax> blocks);

    // Room for blocks blocks, and for the levels above them.
    void Reserve(std::size_t blocks);
    // Whether the next Append moves entries, and room for twice as many.
    bool NeedsRoom() const;
    void MakeRoom();
    void Append(TMinMax block);

    std::span<const TMinMax> Blocks() const { return blocks_; }
    // The extremes of blocks [first, last); first < last <= the blocks appended.
    TMinMax Range(std::size_t first, std::size_t last) const;

private:
    // 16^14 blocks of 1024 samples are more than a 64-bit sample count.
    static constexpr std::size_t MaxLevels = 14;

    std::vector<TMinMax> blocks_;
    std::array<std::vector<TMinMax>, MaxLevels> levels_;
};

}  // namespace adataview
