#include "viewer/AxisTicks.h"

#include <algorithm>
#include <cmath>

namespace adataview {

namespace {

// The least round step of at least wanted (above 0).
TRoundStep RoundStepOf(double wanted)
{
    auto exponent = static_cast<int>(std::floor(std::log10(wanted)));
    // log10 may land a hair off at an exact power of ten.
    if (std::pow(10.0, exponent) > wanted)
        --exponent;
    for (const int mantissa : {1, 2, 5})
        if (TRoundStep{mantissa, exponent}.Value() >= wanted)
            return {mantissa, exponent};
    return {1, exponent + 1};
}

// Wanted step of an axis from first to last across pixels, at least minSpacing pixels apart.
double WantedStep(double first, double last, int pixels, int minSpacing)
{
    return (last - first) * minSpacing / pixels;
}

}  // namespace

double TRoundStep::Value() const
{
    return Mantissa * std::pow(10.0, Exponent);
}

TAxisTicks AxisTicks(double first, double last, int pixels, int minSpacing)
{
    TAxisTicks ticks;
    if (pixels <= 0)
        return ticks;
    const double wanted = WantedStep(first, last, pixels, minSpacing);
    ticks.Step = static_cast<std::int64_t>(std::llround(RoundStepOf(std::max(wanted, 1.0)).Value()));
    for (auto at = static_cast<std::int64_t>(std::ceil(first / static_cast<double>(ticks.Step))) * ticks.Step;
         static_cast<double>(at) < last; at += ticks.Step)
        ticks.Positions.push_back(at);
    return ticks;
}

TDecimalTicks DecimalTicks(double first, double last, int pixels, int minSpacing)
{
    TDecimalTicks ticks;
    const double wanted = WantedStep(first, last, pixels, minSpacing);
    if (pixels <= 0 || !(wanted > 0) || !std::isfinite(wanted))
        return ticks;
    ticks.Step = RoundStepOf(wanted);
    const double step = ticks.Step.Value();
    for (auto multiple = static_cast<std::int64_t>(std::ceil(first / step)); multiple * step < last; ++multiple)
        ticks.Multiples.push_back(multiple);
    return ticks;
}

TRowRange TickLabelRows(const TPixelRect& lane, int textHeight)
{
    // The extremes' labels take textHeight rows at the top and at the bottom of the lane.
    return {lane.Top + textHeight + textHeight / 2, lane.Bottom() - textHeight - (textHeight - textHeight / 2)};
}

std::vector<std::int64_t> CodeTicks(TCodeSpan span, const TPixelRect& lane, int textHeight, int minSpacing)
{
    const TRowRange rows = TickLabelRows(lane, textHeight);
    const TRowMap map(lane, span);
    std::vector<std::int64_t> codes;
    for (const std::int64_t code : AxisTicks(span.Low, span.High, lane.Height - 1, minSpacing).Positions) {
        const int row = map.Row(static_cast<double>(code));
        if (row >= rows.First && row <= rows.Last)
            codes.push_back(code);
    }
    return codes;
}

}  // namespace adataview
