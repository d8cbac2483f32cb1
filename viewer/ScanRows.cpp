/*
 * Finds the extremes of each column by keeping a running low and high per lane, one lane for each
 * word of a fixed-width stride, and folding the lanes into their columns at the end.
 */
#include "viewer/ScanRows.h"

#include <algorithm>
#include <array>

#include "adata/AdataFormat.h"
#include "framework/LittleEndian.h"

namespace adataview {

namespace {

// Rows of a short scan are taken several at a time, so that the lanes have work enough.
constexpr std::size_t LeastLanes = 32;

}  // namespace

void WidenColumns(const char* words, std::size_t rows, std::size_t period, std::span<TMinMax> extremes)
{
    // The least multiple of period that reaches LeastLanes: 35 for a period of 5, 40 for one of
    // 40. It stays below period + LeastLanes, so the arrays suffice for periods from 1 to
    // MostScanChannels.
    const std::size_t lanes = period * ((LeastLanes + period - 1) / period);
    std::array<std::int16_t, adata::MostScanChannels + LeastLanes> low;
    std::array<std::int16_t, adata::MostScanChannels + LeastLanes> high;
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
    // The rest is shorter than a stride but still whole rows, so its words fall in the right
    // columns.
    widen(words + word * fw::WordSize, count - word);
    // With a period of 5, lane 13 belongs to column 3.
    for (std::size_t lane = 0; lane < lanes; ++lane)
        extremes[lane % period] = Widened(extremes[lane % period], TMinMax{low[lane], high[lane]});
}

}  // namespace adataview
