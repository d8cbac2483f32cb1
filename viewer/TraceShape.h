#pragma once
// What a trace looks like across a view of a given pixel width, before any painting: with at
// least one sample per pixel column, the extremes of each column's samples from the pyramid
// (work in proportion to the width); with fewer samples than columns, the samples themselves
// as points. No Qt.

#include <cstdint>
#include <optional>
#include <vector>

#include "viewer/MinMaxPyramid.h"
#include "viewer/SummaryPyramid.h"
#include "viewer/ViewRange.h"

namespace adataview {

struct TChannelTrace;  // AdataDocument.h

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

// Sample numbers [First, Last) of a trace.
struct TSampleSpan {
    std::uint64_t First = 0;
    std::uint64_t Last = 0;
};

// The samples ShapeTrace reads of a trace of size samples for view and width.
TSampleSpan SamplesInView(std::uint64_t size, TViewRange view, int width);

// As ShapeTrace, of a trace of size samples of which pyramid holds those from sample number
// origin on: at least SamplesInView of them.
TTraceShape ShapeSamples(const TMinMaxPyramid& pyramid, std::uint64_t origin, std::uint64_t size, TViewRange view,
                         int width);

// The dense shape from a trace's summary blocks alone, the first blocks of summary (a trace of
// size samples, all of them in whole blocks but for the last). Each block falls in the one
// column holding the sample number nearest its start; with more than one block per column,
// a column's extremes are its samples' but for less than a block at either side. withBlocks:
// every column, however narrow, shows the block or blocks its samples lie in, the stand-in
// for samples not read yet.
TTraceShape ShapeSummary(const TSummaryPyramid& summary, std::uint64_t blocks, std::uint64_t size, TViewRange view,
                         int width, bool withBlocks);

}  // namespace adataview
