#pragma once
// Where the parts of a view lie in its pixels: a column of code labels on the left, the
// lanes one above the other sharing the height, each under a row of its own for its label,
// the sample-number axis at the bottom. Lanes are made no lower than a few rows below their
// labels, or exactly as high as the user asks: past that, only as many as fit are shown,
// from a first lane on, which the window scrolls. The painter draws by it and the window's pointer reads by it. No Qt.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace adataview {

struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    int Right() const { return Left + Width; }   // one past the last column
    int Bottom() const { return Top + Height; }  // one past the last row
};

// The codes a lane spans from its bottom row to its top row.
struct TCodeSpan {
    int Low = 0;
    int High = 0;
};

inline constexpr TCodeSpan FullCodeSpan{INT16_MIN, INT16_MAX};

class TPlotLayout {
public:
    static constexpr int LabelWidth = 72;  // the lanes' code or volts labels
    static constexpr int AxisHeight = 22;  // ticks and their sample numbers
    static constexpr int Margin = 4;
    static constexpr int LaneGap = 2;
    static constexpr int LabelHeight = 14;   // the row above a lane that holds its label
    static constexpr int MinLaneHeight = 6;  // of the trace, below its label

    // firstLane is the first lane shown when not all fit; it is kept within the lanes.
    // laneHeight, when above 0, is the rows of each lane's trace (MinLaneHeight at least, and
    // no more than the plot holds); at 0 the lanes share the plot's height.
    TPlotLayout(int width, int height, std::size_t laneCount, std::size_t firstLane = 0, int laneHeight = 0);

    // Where the traces are drawn, across all lanes; its width is the view's pixel width.
    const TPixelRect& Plot() const { return plot_; }
    // The rows of lane's trace, one of those shown.
    TPixelRect Lane(std::size_t lane) const;
    // The rows just above Lane(lane) that hold its label, so that the label covers none of
    // the trace; none in a plot too low for a label and a lane.
    TPixelRect LaneLabel(std::size_t lane) const;
    std::size_t LaneCount() const { return laneCount_; }
    // The lanes shown: ShownLaneCount() of them from FirstShownLane() on.
    std::size_t FirstShownLane() const { return firstShown_; }
    std::size_t ShownLaneCount() const { return shownCount_; }
    // How many lanes the plot's height holds at the least height a lane is given.
    std::size_t LanesThatFit() const;
    // The lane shown whose trace's rows hold y, and nothing on labels, between lanes or
    // outside them.
    std::optional<std::size_t> LaneAt(int y) const;

private:
    TPixelRect plot_;
    std::size_t laneCount_;
    std::size_t firstShown_ = 0;
    std::size_t shownCount_ = 0;
    int labelHeight_ = 0;
    int laneHeight_ = 0;  // 0 while the lanes share the height
};

// Where the codes of a lane spanning span lie: High on its top row, Low on its bottom row.
class TRowMap {
public:
    TRowMap(const TPixelRect& lane, TCodeSpan span);
    // The row as a fraction, for lines drawn smoothly, and the whole row holding it.
    double At(double code) const { return base_ - code * scale_; }
    int Row(double code) const { return static_cast<int>(std::floor(At(code) + 0.5)); }

private:
    double scale_;
    double base_;
};

// The span a lane shows for a trace whose samples reach from low to high: exactly that,
// widened by one code each way when all samples are equal, so a flat trace lies mid-lane.
TCodeSpan FittedSpan(int low, int high);

}  // namespace adataview
