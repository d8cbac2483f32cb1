#pragma once
// The span of sample numbers a view shows, and the zoom and pan steps of the window as pure
// functions of it. Sample number n lies at n on this axis; the view shows [First, Last).

#include <cstddef>

namespace adataview {

struct TViewRange {
    double First = 0;
    double Last = 1;

    double Width() const { return Last - First; }
    bool operator==(const TViewRange&) const = default;
};

// Zooming in stops at this many samples across the view.
inline constexpr double MinVisibleSamples = 4;

// All sample numbers [0, end); a view one sample wide when there are none.
TViewRange FitAll(std::size_t end);

// The view zoomed by factor (above 1 in, below 1 out) around the sample number anchor, which
// stays where it is on the screen; kept within [0, end) and no narrower than
// MinVisibleSamples (nor than end, when there are fewer).
TViewRange Zoomed(TViewRange view, double anchor, double factor, std::size_t end);

// The view moved by delta sample numbers, stopped at either end.
TViewRange Panned(TViewRange view, double delta, std::size_t end);

// The sample number at pixel column x of a view width pixels wide, and the reverse.
double SampleAt(TViewRange view, int width, double x);
double XOf(TViewRange view, int width, double sampleNumber);

}  // namespace adataview
