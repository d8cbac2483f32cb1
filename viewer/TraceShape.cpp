#include "viewer/TraceShape.h"

#include <algorithm>
#include <cmath>

#include "viewer/AdataDocument.h"
#include "viewer/RecordingOverview.h"

namespace adataview {

namespace {

// The first sample number at or after position (never negative, at most size).
std::uint64_t FirstAtOrAfter(double position, std::uint64_t size)
{
    if (position <= 0)
        return 0;
    const double first = std::ceil(position);
    return first >= static_cast<double>(size) ? size : static_cast<std::uint64_t>(first);
}

bool IsSparse(TViewRange view, int width)
{
    return view.Width() / width < 1;
}

// The sparse view's samples, with the one next to each side so the line reaches the edges.
TSampleSpan SparseSpan(std::uint64_t size, TViewRange view)
{
    const std::uint64_t first = FirstAtOrAfter(view.First, size);
    const std::uint64_t last = FirstAtOrAfter(view.Last, size);
    return {first > 0 ? first - 1 : 0, std::min(size, last + 1)};
}

// Column x's samples: [bounds[x], bounds[x + 1]), from one formula, so every sample falls in
// exactly one column.
std::vector<std::uint64_t> ColumnBounds(std::uint64_t size, TViewRange view, int width)
{
    std::vector<std::uint64_t> bounds(static_cast<std::size_t>(width) + 1);
    bounds[0] = FirstAtOrAfter(view.First, size);
    for (int x = 0; x < width; ++x)
        bounds[static_cast<std::size_t>(x) + 1] = FirstAtOrAfter(SampleAt(view, width, x + 1), size);
    return bounds;
}

}  // namespace

TSampleSpan SamplesInView(std::uint64_t size, TViewRange view, int width)
{
    if (IsSparse(view, width))
        return SparseSpan(size, view);
    return {FirstAtOrAfter(view.First, size), FirstAtOrAfter(SampleAt(view, width, width), size)};
}

TTraceShape ShapeSamples(const TMinMaxPyramid& pyramid, std::uint64_t origin, std::uint64_t size, TViewRange view,
                         int width)
{
    TTraceShape shape;
    if (IsSparse(view, width)) {
        shape.Sparse = true;
        const TSampleSpan span = SparseSpan(size, view);
        const auto samples = pyramid.Samples();
        for (std::uint64_t n = span.First; n < span.Last; ++n)
            shape.Points.push_back({XOf(view, width, static_cast<double>(n)), samples[n - origin]});
        return shape;
    }

    shape.Columns.resize(static_cast<std::size_t>(width));
    std::vector<std::uint64_t> bounds = ColumnBounds(size, view, width);
    for (std::uint64_t& bound : bounds)
        bound = std::max(bound, origin) - origin;
    const std::uint64_t end = size - origin;
    // What the columns a few steps ahead read is fetched while these are worked out.
    constexpr std::size_t Ahead = 16;
    for (std::size_t x = 0; x < std::min(Ahead, bounds.size()); ++x)
        pyramid.Prefetch(bounds[x]);
    for (std::size_t x = 0; x < shape.Columns.size() && bounds[x] < end; ++x) {
        if (x + Ahead < bounds.size())
            pyramid.Prefetch(bounds[x + Ahead]);
        if (bounds[x + 1] > bounds[x])
            shape.Columns[x] = pyramid.Range(bounds[x], bounds[x + 1]);
    }
    return shape;
}

TTraceShape ShapeTrace(const TChannelTrace& trace, TViewRange view, int width)
{
    return ShapeSamples(trace.Pyramid, 0, trace.Size(), view, width);
}

TTraceShape ShapeSummary(const TSummaryPyramid& summary, std::uint64_t blocks, std::uint64_t size, TViewRange view,
                         int width, bool withBlocks)
{
    TTraceShape shape;
    shape.Columns.resize(static_cast<std::size_t>(width));
    const std::vector<std::uint64_t> bounds = ColumnBounds(size, view, width);
    // A bound at the trace's end takes in its last, short block.
    const auto nearest = [size, blocks](std::uint64_t n) {
        return n == size ? blocks : std::min(blocks, (n + SummaryBlock / 2) / SummaryBlock);
    };
    for (std::size_t x = 0; x < shape.Columns.size() && bounds[x] < size; ++x) {
        if (bounds[x + 1] == bounds[x])
            continue;
        const std::uint64_t first = withBlocks ? bounds[x] / SummaryBlock : nearest(bounds[x]);
        const std::uint64_t last =
            withBlocks ? std::min(blocks, (bounds[x + 1] + SummaryBlock - 1) / SummaryBlock) : nearest(bounds[x + 1]);
        if (last > first)
            shape.Columns[x] = summary.Range(first, last);
    }
    return shape;
}

}  // namespace adataview
