#pragma once
// The dense trace written straight into a picture's pixels, one vertical run of pixels per
// column: far cheaper than a painted line per column. Every write is clipped to the picture,
// whatever the lane and its size. No Qt.

#include <cstddef>
#include <cstdint>

#include "viewer/PlotLayout.h"
#include "viewer/TraceShape.h"

namespace adataview {

// 32-bit pixels, row after row; Stride pixels from the start of one row to the next.
struct TPixelBuffer {
    std::uint32_t* Pixels = nullptr;
    int Width = 0;
    int Height = 0;
    std::ptrdiff_t Stride = 0;
};

// Draws the columns of shape (dense) in lane, whose rows span span, in colour. A column's run
// reaches the previous column's, so a steep edge stays one connected trace.
void DrawDenseTrace(const TPixelBuffer& picture, const TTraceShape& shape, const TPixelRect& lane, TCodeSpan span,
                    std::uint32_t colour);

}  // namespace adataview
