/*
 * Counts a stride by arithmetic on its scan's first row where the period and the ranges hold
 * throughout, and word by word otherwise. Both ways fill the same fields, and Period is reported
 * even when changing ranges force the histogram.
 */
#include "adata/StrideCounts.h"

#include "adata/ScanShape.h"
#include "framework/LittleEndian.h"

namespace adata {

namespace {

// A word's channel and range code together, the key of one histogram that gives both the
// channels' counts and the ranges they used.
constexpr unsigned KeyShift = PackedRangeShift;
constexpr std::size_t KeyCount = ChannelCount * RangeCodeCount;
static_assert(PackedChannelShift == KeyShift + 4 && RangeCodeCount == 16, "the channel lies just above the range code");

}  // namespace

TStrideCounts CountStride(const char* words, std::size_t count)
{
    TStrideCounts stride;
    const TScanShape scan = ScanShapeOf(words, count);
    stride.Period = scan.Period;
    // Without SameRanges the first row could not speak for the range codes of later rows.
    if (scan.Period != 0 && scan.SameRanges) {
        for (std::size_t column = 0; column < scan.Period; ++column) {
            const TPackedFields fields = UnpackSample(fw::GetLE32(words + column * fw::WordSize));
            // A last, partial row gives its first columns one sample more: 10 words of period 3
            // count 4, 3 and 3.
            stride.Counts[fields.Channel] =
                static_cast<std::uint32_t>(count / scan.Period + (column < count % scan.Period));
            stride.RangesUsed[fields.Channel] = static_cast<std::uint16_t>(1u << fields.RangeCode);
        }
        return stride;
    }
    std::array<std::uint32_t, KeyCount> keys{};
    // Shifting off the bits below the range code leaves channel * 16 + range code: channel 3 on
    // range code 2 is key 50.
    for (std::size_t i = 0; i < count; ++i)
        ++keys[fw::GetLE32(words + i * fw::WordSize) >> KeyShift];
    for (std::size_t channel = 0; channel < ChannelCount; ++channel)
        for (std::size_t range = 0; range < RangeCodeCount; ++range)
            if (const std::uint32_t n = keys[channel * RangeCodeCount + range]; n != 0) {
                stride.Counts[channel] += n;
                stride.RangesUsed[channel] |= static_cast<std::uint16_t>(1u << range);
            }
    return stride;
}

}  // namespace adata
