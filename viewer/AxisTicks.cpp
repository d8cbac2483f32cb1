#include "viewer/AxisTicks.h"

#include <cmath>

namespace adataview {

TAxisTicks AxisTicks(TViewRange view, int width, int minSpacing)
{
    TAxisTicks ticks;
    if (width <= 0)
        return ticks;
    const double wanted = view.Width() * minSpacing / width;
    std::int64_t decade = 1;
    while (true) {
        if (1 * decade >= wanted) { ticks.Step = 1 * decade; break; }
        if (2 * decade >= wanted) { ticks.Step = 2 * decade; break; }
        if (5 * decade >= wanted) { ticks.Step = 5 * decade; break; }
        decade *= 10;
    }
    for (auto at = static_cast<std::int64_t>(std::ceil(view.First / static_cast<double>(ticks.Step))) * ticks.Step;
         static_cast<double>(at) < view.Last; at += ticks.Step)
        ticks.Positions.push_back(at);
    return ticks;
}

}  // namespace adataview
