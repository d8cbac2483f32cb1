/*
 * Decides whether a lane's vertical axis can be marked in volts and, where it can, works out the
 * labels. LaneAxisOf yields either one scale for the whole lane or none, with a note when the
 * samples' ranges are the reason. VoltAxis takes such a scale and the span of codes shown, picks
 * round volts between the extremes and converts them back to codes to find their rows. Neither
 * keeps any state.
 */
#include "viewer/LaneVolts.h"

#include <algorithm>

#include "viewer/AxisTicks.h"
#include "viewer/SampleValue.h"

namespace adataview {

TLaneAxis LaneAxisOf(const TShownDocument& document, std::size_t trace, const adata::TCodeScales& scales, bool rawCodes)
{
    if (rawCodes)
        return {};
    const std::bitset<adata::RangeCodeCount> used = document.LaneRangesUsed(trace);
    std::optional<adata::TCodeScale> volts;
    for (std::size_t code = 0; code < used.size(); ++code) {
        if (!used.test(code))
            continue;
        if (!scales[code])
            return {std::nullopt,
                    "In codes: "
                        + adata::NoVoltsText(static_cast<std::uint8_t>(code), document.RangeTextsByCode()[code])};
        // Compared by value, so two ranges with equal scale and offset still share one axis.
        if (volts && (volts->Scale != scales[code]->Scale || volts->Offset != scales[code]->Offset))
            return {std::nullopt,
                    "In codes: its samples are of ranges of different volts ("
                        + RangeTextsOf(used, document.RangeTextsByCode()) + ")"};
        volts = scales[code];
    }
    // A trace that uses no range arrives here with volts still empty: an axis in codes, without a
    // note.
    return {volts, {}};
}

TVoltAxis VoltAxis(TCodeSpan span, const adata::TCodeScale& scale, const TPixelRect& lane, int textHeight,
                   int minSpacing)
{
    // By the rule's line, also a code past the extremes, where a flat trace's span reaches.
    const double lowVolts = span.Low * scale.Scale + scale.Offset;
    const double highVolts = span.High * scale.Scale + scale.Offset;
    const TDecimalTicks ticks = DecimalTicks(lowVolts, highVolts, lane.Height - 1, minSpacing);
    // A step exponent of -2 gives ticks two decimals and the extremes three; an exponent of 0 or
    // more gives ticks none.
    const int decimals = std::max(0, -ticks.Step.Exponent);
    TVoltAxis axis{VoltsText(highVolts, decimals + 1), VoltsText(lowVolts, decimals + 1), {}};
    const TRowRange rows = TickLabelRows(lane, textHeight);
    const TRowMap map(lane, span);
    for (const std::int64_t multiple : ticks.Multiples) {
        const double volts = static_cast<double>(multiple) * ticks.Step.Value();
        // The inverse of the rule above: at scale 0.5 and offset -1, a tick at 2 volts lies at
        // code (2 + 1) / 0.5 = 6.
        const double code = (volts - scale.Offset) / scale.Scale;
        const int row = map.Row(code);
        if (row >= rows.First && row <= rows.Last)
            axis.Ticks.push_back({code, VoltsText(volts, decimals)});
    }
    return axis;
}

}  // namespace adataview
