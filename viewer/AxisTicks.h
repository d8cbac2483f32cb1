#pragma once
// Where an axis puts its labelled ticks: at a round step, 1, 2 or 5 times a power of ten, as
// close together as minSpacing pixels allow. The sample-number axis and each lane's code axis
// take whole-number steps; the time axis and the volts axes take decimal ones.

#include <cstdint>
#include <vector>

#include "viewer/PlotLayout.h"

namespace adataview {

struct TAxisTicks {
    std::int64_t Step = 1;
    std::vector<std::int64_t> Positions;  // multiples of Step from first on and below last, ascending
};

// The ticks of an axis that runs from first to last across pixels pixels.
TAxisTicks AxisTicks(double first, double last, int pixels, int minSpacing);

// Mantissa (1, 2 or 5) times ten to the power Exponent.
struct TRoundStep {
    int Mantissa = 1;
    int Exponent = 0;

    double Value() const;
    bool operator==(const TRoundStep&) const = default;
};

struct TDecimalTicks {
    TRoundStep Step;
    // The ticks lie at these multiples of Step, from first on and below last, ascending: kept
    // as whole numbers so that a label is printed from the step, never from a sum of steps.
    std::vector<std::int64_t> Multiples;
};

// The ticks of an axis of any unit, at steps as small as the spacing allows.
TDecimalTicks DecimalTicks(double first, double last, int pixels, int minSpacing);

// The rows of a lane where a tick's label, textHeight high and centred on its row, stays
// clear of the labels of the extremes at the lane's top and bottom rows: First to Last.
struct TRowRange {
    int First = 0;
    int Last = 0;
};
TRowRange TickLabelRows(const TPixelRect& lane, int textHeight);

// The codes of lane's axis, spanning span, that get a tick between the extremes labelled at
// its top and bottom rows: those whose label stays within TickLabelRows.
std::vector<std::int64_t> CodeTicks(TCodeSpan span, const TPixelRect& lane, int textHeight, int minSpacing);

}  // namespace adataview
