/*
 * Draws a trace as one vertical run of pixels per column, from the row of its maximum down to that
 * of its minimum, clipped to both lane and picture.
 */
#include "viewer/DenseTrace.h"

#include <algorithm>

namespace adataview {

void DrawDenseTrace(const TPixelBuffer& picture, const TTraceShape& shape, const TPixelRect& lane, TCodeSpan span,
                    std::uint32_t colour)
{
    const TRowMap rows(lane, span);
    const int firstRow = std::max(0, lane.Top);
    const int lastRow = std::min(picture.Height, lane.Bottom()) - 1;
    bool joined = false;  // whether the previous column has samples to join
    int previousTop = 0;
    int previousBottom = 0;
    for (std::size_t x = 0; x < shape.Columns.size(); ++x) {
        const int px = lane.Left + static_cast<int>(x);
        if (px >= picture.Width)
            break;
        const auto& column = shape.Columns[x];
        if (!column) {
            joined = false;
            continue;
        }
        const int top = rows.Row(column->Max);
        const int bottom = rows.Row(column->Min);
        // Columns left of the picture are not drawn but still remembered, so that the first
        // visible one joins them.
        if (px >= 0) {
            // After a run of rows 10 to 20, a column of 30 to 40 is drawn from 20 to 40; after one
            // of 50 to 60, from 30 to 50.
            const int from = std::max(firstRow, joined ? std::min(top, previousBottom) : top);
            const int to = std::min(lastRow, joined ? std::max(bottom, previousTop) : bottom);
            for (int y = from; y <= to; ++y)
                picture.Pixels[y * picture.Stride + px] = colour;
        }
        joined = true;
        previousTop = top;
        previousBottom = bottom;
    }
}

}  // namespace adataview
