#pragma once
// What a trace looks like across a view of a given pixel width, before any painting: with at
// least one sample per pixel column, the extremes of each column's samples from the pyramid
// (work in proportion to the width); with fewer samples than columns, the samples themselves
// as points. No Qt.

#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/AdataDocument.h"
#include "viewer/MinMaxPyramid.h"
#include "viewer/ViewRange.h"

namespace adataview {

struct TTracePoint {
    double X = 0;  // pixel column, fractional; may lie just outside the view
    std::int16_t Code = 0;
};

struct TTraceShape {
    bool Sparse = false;
    // Dense: one entry per pixel column, nothing where the column holds no sample of the trace.
    std::vector<std::optional<TMinMax>> Columns;
    // Sparse: the samples in view, with the one next to each side so the line reaches the edges.
    std::vector<TTracePoint> Points;
};

// Column x holds the sample numbers n with x <= XOf(view, width, n) < x + 1.
TTraceShape ShapeTrace(const TChannelTrace& trace, TViewRange view, int width);

}  // namespace adataview
