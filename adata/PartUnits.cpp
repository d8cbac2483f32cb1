/*
 * Cuts parts into units and joins the units' counts back into one index a part. A unit starting at
 * word 0 opens a builder and the one ending at the part's last word closes it, so units must be
 * taken in the order UnitsOf lists them, none left out.
 */
#include "adata/PartUnits.h"

#include <algorithm>
#include <thread>

namespace adata {

namespace {

constexpr unsigned MostUnitThreads = 4;

}  // namespace

unsigned UnitThreads(std::size_t units)
{
    // hardware_concurrency may return 0 when it cannot tell; the clamp makes that one thread.
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, MostUnitThreads);
    return static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(units, 1)));
}

std::vector<TPartUnit> UnitsOf(const std::vector<TPartLayout>& layouts)
{
    std::vector<TPartUnit> units;
    for (std::size_t part = 0; part < layouts.size(); ++part) {
        const std::uint64_t words = layouts[part].WordCount;
        // Outside the loop so that an empty part still gets its unit. A part of 2 * UnitWords + 5
        // words gets three, the last of 5 words.
        units.push_back({part, 0, std::min(words, UnitWords)});
        for (std::uint64_t first = UnitWords; first < words; first += UnitWords)
            units.push_back({part, first, std::min(words, first + UnitWords)});
    }
    return units;
}

std::optional<TPartIndex> TUnitIndexes::Take(const TPartUnit& unit, const std::vector<TChannelCounts>& strideCounts)
{
    const TPartLayout& layout = layouts_[unit.Part];
    if (unit.First == 0)
        builder_.emplace(layout);
    for (std::size_t stride = 0; stride < strideCounts.size(); ++stride) {
        const std::uint64_t first = unit.First + stride * MarkStride;
        // Only a part's last stride can be shorter than MarkStride.
        builder_->AddCounted(strideCounts[stride], static_cast<std::size_t>(std::min(MarkStride, unit.Last - first)));
    }
    if (unit.Last != layout.WordCount)
        return std::nullopt;
    std::optional<TPartIndex> index = builder_->Finish();
    builder_.reset();
    return index;
}

}  // namespace adata
