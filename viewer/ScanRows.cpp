#include "viewer/ScanRows.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "adata/AdataFormat.h"
#include "framework/LittleEndian.h"

namespace adataview {

namespace {

constexpr std::uint32_t ChannelBits = adata::PackedChannelMask << adata::PackedChannelShift;
constexpr std::uint32_t RangeBits = adata::PackedRangeMask << adata::PackedRangeShift;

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
    return adata::UnpackSample(fw::GetLE32(words + i * fw::WordSize)).Channel;
}

// Rows of a short scan are taken several at a time, so that the lanes have work enough.
constexpr std::size_t LeastLanes = 32;

}  // namespace

TScanShape ScanShapeOf(const char* words, std::size_t count)
{
    if (count < 2)
        return {};
    const std::uint8_t first = ChannelOf(words, 0);
    std::bitset<adata::ChannelCount> seen;
    seen.set(first);
    const std::size_t longest = std::min(MostScanChannels, count / 2);
    for (std::size_t period = 1; period <= longest; ++period) {
        const std::uint8_t channel = ChannelOf(words, period);
        if (channel == first) {
            const std::uint32_t differences = DifferencesAcross(words, count, period);
            if ((differences & ChannelBits) != 0)
                return {};
            return {period, (differences & RangeBits) == 0};
        }
        if (seen.test(channel))
            return {};
        seen.set(channel);
    }
    return {};
}

void WidenColumns(const char* words, std::size_t rows, std::size_t period, std::span<TMinMax> extremes)
{
    const std::size_t lanes = period * ((LeastLanes + period - 1) / period);
    std::array<std::int16_t, MostScanChannels + LeastLanes> low;
    std::array<std::int16_t, MostScanChannels + LeastLanes> high;
    std::fill_n(low.begin(), lanes, NoExtremes.Min);
    std::fill_n(high.begin(), lanes, NoExtremes.Max);
    const auto widen = [&](const char* row, std::size_t width) {
        for (std::size_t lane = 0; lane < width; ++lane) {
            const auto code = adata::SignedCode(static_cast<std::uint16_t>(fw::GetLE32(row + lane * fw::WordSize)));
            low[lane] = std::min(low[lane], code);
            high[lane] = std::max(high[lane], code);
        }
    };
    const std::size_t count = rows * period;
    std::size_t word = 0;
    for (; word + lanes <= count; word += lanes)
        widen(words + word * fw::WordSize, lanes);
    widen(words + word * fw::WordSize, count - word);
    for (std::size_t lane = 0; lane < lanes; ++lane)
        extremes[lane % period] = Widened(extremes[lane % period], TMinMax{low[lane], high[lane]});
}

}  // namespace adataview
