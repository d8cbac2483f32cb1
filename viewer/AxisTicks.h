#pragma once
// Where an axis puts its labelled ticks: whole numbers at a step of 1, 2 or 5 times a power
// of ten, as close together as minSpacing pixels allow. The sample-number axis and each
// lane's code axis go by the same rule.

#include <cstdint>
#include <vector>

#include "viewer/PlotLayout.h"

namespace adataview {

struct TAxisTicks {
    std::int64_t Step = 1;
    std::vector<std::int64_t> Positions;  // multiples of Step from first on and below last, ascending
};

// The ticks of an axis that runs from first to last across pixels pixels.
TAxisTicks AxisTicks(double first, double last, int pixels, int minSpacing);

// The codes of lane's axis, spanning span, that get a tick between the extremes labelled at
// its top and bottom rows: those whose label, textHeight high and centred on its row, stays
// clear of the extremes' labels.
std::vector<std::int64_t> CodeTicks(TCodeSpan span, const TPixelRect& lane, int textHeight, int minSpacing);

}  // namespace adataview
