#pragma once
// Where the horizontal axis puts its labelled ticks: whole sample numbers at a step of 1, 2
// or 5 times a power of ten, as close together as minSpacing pixels allow.

#include <cstdint>
#include <vector>

#include "viewer/ViewRange.h"

namespace adataview {

struct TAxisTicks {
    std::int64_t Step = 1;
    std::vector<std::int64_t> Positions;  // multiples of Step inside the view, ascending
};

TAxisTicks AxisTicks(TViewRange view, int width, int minSpacing);

}  // namespace adataview
