#include "viewer/TraceShape.h"

#include <algorithm>
#include <cmath>

namespace adataview {

namespace {

// The first sample number at or after position (never negative, at most size).
std::size_t FirstAtOrAfter(double position, std::size_t size)
{
    if (position <= 0)
        return 0;
    const double first = std::ceil(position);
    return first >= static_cast<double>(size) ? size : static_cast<std::size_t>(first);
}

}  // namespace

TTraceShape ShapeTrace(const TChannelTrace& trace, TViewRange view, int width)
{
    TTraceShape shape;
    const std::size_t size = trace.Size();
    const double perColumn = view.Width() / width;
    const auto samples = trace.Samples;

    if (perColumn < 1) {
        shape.Sparse = true;
        const std::size_t first = FirstAtOrAfter(view.First, size);
        const std::size_t last = FirstAtOrAfter(view.Last, size);
        const std::size_t from = first > 0 ? first - 1 : 0;
        const std::size_t to = std::min(size, last + 1);
        for (std::size_t n = from; n < to; ++n)
            shape.Points.push_back({XOf(view, width, static_cast<double>(n)), samples[n]});
        return shape;
    }

    shape.Columns.resize(static_cast<std::size_t>(width));
    // Boundaries from one formula, so every sample falls in exactly one column.
    std::vector<std::size_t> bounds(static_cast<std::size_t>(width) + 1);
    bounds[0] = FirstAtOrAfter(view.First, size);
    for (int x = 0; x < width; ++x)
        bounds[static_cast<std::size_t>(x) + 1] = FirstAtOrAfter(SampleAt(view, width, x + 1), size);
    // What the columns a few steps ahead read is fetched while these are worked out.
    constexpr std::size_t Ahead = 16;
    for (std::size_t x = 0; x < std::min(Ahead, bounds.size()); ++x)
        trace.Pyramid.Prefetch(bounds[x]);
    for (std::size_t x = 0; x < shape.Columns.size() && bounds[x] < size; ++x) {
        if (x + Ahead < bounds.size())
            trace.Pyramid.Prefetch(bounds[x + Ahead]);
        if (bounds[x + 1] > bounds[x])
            shape.Columns[x] = trace.Pyramid.Range(bounds[x], bounds[x + 1]);
    }
    return shape;
}

}  // namespace adataview
