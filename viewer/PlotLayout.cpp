/*
 * Divides a picture's height into lanes, and maps codes to rows within one. The constructor
 * settles the plot, the label row, the lane height and the range of lanes shown; the other methods
 * only compute from these. Lane works out the rows, and LaneLabel and LaneAt go through it, so
 * drawing and pointer agree.
 */
#include "viewer/PlotLayout.h"

#include <algorithm>

namespace adataview {

TPlotLayout::TPlotLayout(int width, int height, std::size_t laneCount, std::size_t firstLane, int laneHeight)
    : laneCount_(laneCount)
{
    plot_.Left = LabelWidth;
    plot_.Top = Margin;
    plot_.Width = std::max(1, width - LabelWidth - Margin);
    plot_.Height = std::max(1, height - Margin - AxisHeight);
    labelHeight_ = plot_.Height >= LabelHeight + MinLaneHeight ? LabelHeight : 0;
    if (laneHeight > 0)
        laneHeight_ = std::min(std::max(laneHeight, MinLaneHeight), std::max(1, plot_.Height - labelHeight_));
    // LanesThatFit reads plot_ and laneHeight_, so both are set by now. shownCount_ never exceeds
    // laneCount, so the subtraction below cannot wrap: with 10 lanes, 4 shown, a firstLane of 8
    // becomes 6.
    shownCount_ = std::min(laneCount, LanesThatFit());
    firstShown_ = std::min(firstLane, laneCount - shownCount_);
}

// At least one, however low the plot: a picture too small for a lane and its label still
// shows what of one lies inside it, without the label.
std::size_t TPlotLayout::LanesThatFit() const
{
    const int laneRows = laneHeight_ > 0 ? laneHeight_ : MinLaneHeight;
    // The last lane needs no gap after it, hence the LaneGap added to the height: 100 rows give
    // 102 / 22 = 4 lanes.
    return static_cast<std::size_t>(std::max(1, (plot_.Height + LaneGap) / (LabelHeight + laneRows + LaneGap)));
}

TPixelRect TPlotLayout::Lane(std::size_t lane) const
{
    const int index = static_cast<int>(lane - firstShown_);
    if (laneHeight_ > 0) {
        const int top = plot_.Top + index * (labelHeight_ + laneHeight_ + LaneGap) + labelHeight_;
        return {plot_.Left, top, plot_.Width, std::max(1, std::min(laneHeight_, plot_.Bottom() - top))};
    }
    const int count = static_cast<int>(std::max<std::size_t>(shownCount_, 1));
    const int gaps = LaneGap * (count - 1);
    const int shared = std::max(count, plot_.Height - gaps - count * labelHeight_);
    const int above = (index + 1) * labelHeight_ + index * LaneGap;
    // Multiplying before dividing spreads the remainder: 100 shared rows make three lanes of 33,
    // 33 and 34.
    const int top = plot_.Top + index * shared / count + above;
    const int bottom = plot_.Top + (index + 1) * shared / count + above;
    return {plot_.Left, top, plot_.Width, std::max(1, bottom - top)};
}

TPixelRect TPlotLayout::LaneLabel(std::size_t lane) const
{
    return {plot_.Left, Lane(lane).Top - labelHeight_, plot_.Width, labelHeight_};
}

std::optional<std::size_t> TPlotLayout::LaneAt(int y) const
{
    for (std::size_t lane = firstShown_; lane < firstShown_ + shownCount_; ++lane) {
        const TPixelRect rect = Lane(lane);
        if (y >= rect.Top && y < rect.Bottom())
            return lane;
    }
    return std::nullopt;
}

// Height - 1 because 101 rows are 100 steps apart. High must differ from Low, or the scale divides
// by zero; FittedSpan sees to that for equal samples.
TRowMap::TRowMap(const TPixelRect& lane, TCodeSpan span)
    : scale_(static_cast<double>(lane.Height - 1) / (span.High - span.Low)),
      base_(lane.Bottom() - 1 + span.Low * scale_)
{
}

TCodeSpan FittedSpan(int low, int high)
{
    if (low == high)
        return {low - 1, high + 1};
    return {low, high};
}

}  // namespace adataview
