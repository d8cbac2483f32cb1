#include "viewer/AxisTicks.h"

#include <cmath>

namespace adataview {

TAxisTicks AxisTicks(double first, double last, int pixels, int minSpacing)
{
    TAxisTicks ticks;
    if (pixels <= 0)
        return ticks;
    const double wanted = (last - first) * minSpacing / pixels;
    std::int64_t decade = 1;
    while (true) {
        if (1 * decade >= wanted) {
            ticks.Step = 1 * decade;
            break;
        }
        if (2 * decade >= wanted) {
            ticks.Step = 2 * decade;
            break;
        }
        if (5 * decade >= wanted) {
            ticks.Step = 5 * decade;
            break;
        }
        decade *= 10;
    }
    for (auto at = static_cast<std::int64_t>(std::ceil(first / static_cast<double>(ticks.Step))) * ticks.Step;
         static_cast<double>(at) < last; at += ticks.Step)
        ticks.Positions.push_back(at);
    return ticks;
}

std::vector<std::int64_t> CodeTicks(TCodeSpan span, const TPixelRect& lane, int textHeight, int minSpacing)
{
    // The extremes' labels take textHeight rows at the top and at the bottom of the lane.
    const int highest = lane.Top + textHeight + textHeight / 2;
    const int lowest = lane.Bottom() - textHeight - (textHeight - textHeight / 2);
    const TRowMap rows(lane, span);
    std::vector<std::int64_t> codes;
    for (const std::int64_t code : AxisTicks(span.Low, span.High, lane.Height - 1, minSpacing).Positions) {
        const int row = rows.Row(static_cast<double>(code));
        if (row >= highest && row <= lowest)
            codes.push_back(code);
    }
    return codes;
}

}  // namespace adataview
