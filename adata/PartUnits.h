#pragma once
// A recording's parts cut into units, runs of whole strides of their indexes that a thread
// reads and counts on its own, and the parts' indexes made from the units' stride counts
// (StrideCounts.h) taken in order. No Qt.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "adata/AdataPartIndex.h"

namespace adata {

// The words of a unit: 4 MiB of a part, from one of its marks, so that the unit's counts fall
// in whole strides of the part's index. Small enough that its words stay in the processor's
// last cache from the read to the unit's last step, large enough that the threads seldom
// wait for each other's turns.
inline constexpr std::uint64_t UnitWords = 16 * MarkStride;

// Threads that read and count units: reading at the page cache's speed takes several, on a
// machine that others share; never more than there are units, nor than the processor runs at once.
unsigned UnitThreads(std::size_t units);

// Words [First, Last) of a part; a part without words is a unit of none, so that its index
// comes in its turn.
struct TPartUnit {
    std::size_t Part = 0;
    std::uint64_t First = 0;
    std::uint64_t Last = 0;
};

std::vector<TPartUnit> UnitsOf(const std::vector<TPartLayout>& layouts);

// Takes the units of the parts of layouts in order, each with its strides' counts.
class TUnitIndexes {
public:
    explicit TUnitIndexes(const std::vector<TPartLayout>& layouts) : layouts_(layouts) {}

    // The unit's part's index once this is its last unit.
    std::optional<TPartIndex> Take(const TPartUnit& unit, const std::vector<TChannelCounts>& strideCounts);

private:
    const std::vector<TPartLayout>& layouts_;
    std::optional<TPartIndexBuilder> builder_;  // of the part of the units taken last
};

}  // namespace adata
