/*
 * Finds the period at which a run's channels repeat by looking for the first channel's return,
 * then confirms it over the whole run. The first return is the only candidate, because a longer
 * period would hold that channel twice, so at most one full comparison is made. Channels 1 2 3 1 2
 * 3 1 give period 3; 1 2 2 1 gives none.
 */
#include "adata/ScanShape.h"

#include <algorithm>
#include <bitset>
#include <cstdint>

#include "adata/AdataFormat.h"
#include "framework/LittleEndian.h"

namespace adata {

namespace {

constexpr std::uint32_t ChannelBits = PackedChannelMask << PackedChannelShift;
constexpr std::uint32_t RangeBits = PackedRangeMask << PackedRangeShift;

// The bits in which word i and word (i + period) differ anywhere in count words.
std::uint32_t DifferencesAcross(const char* words, std::size_t count, std::size_t period)
{
    std::uint32_t differences = 0;
    for (std::size_t i = 0; i + period < count; ++i)
        differences |= fw::GetLE32(words + i * fw::WordSize) ^ fw::GetLE32(words + (i + period) * fw::WordSize);
    return differences;
}

std::uint8_t ChannelOf(const char* words, std::size_t i)
{
    return UnpackSample(fw::GetLE32(words + i * fw::WordSize)).Channel;
}

}  // namespace

TScanShape ScanShapeOf(const char* words, std::size_t count)
{
    if (count < 2)
        return {};
    const std::uint8_t first = ChannelOf(words, 0);
    std::bitset<ChannelCount> seen;
    seen.set(first);
    // Half the run at most, so that two whole rows fit and the word at each period tried lies
    // within the run.
    const std::size_t longest = std::min(MostScanChannels, count / 2);
    for (std::size_t period = 1; period <= longest; ++period) {
        const std::uint8_t channel = ChannelOf(words, period);
        if (channel == first) {
            const std::uint32_t differences = DifferencesAcross(words, count, period);
            if ((differences & ChannelBits) != 0)
                return {};
            return {period, (differences & RangeBits) == 0};
        }
        // A channel other than the first came back before it, so no row of distinct channels
        // starts the run.
        if (seen.test(channel))
            return {};
        seen.set(channel);
    }
    return {};
}

}  // namespace adata
