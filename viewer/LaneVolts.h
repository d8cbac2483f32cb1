#pragma once
// A lane's vertical axis in volts: read by the scale of the range its samples use. A lane
// whose samples use several ranges of different volts, or a range whose text gives none,
// keeps its axis in codes and says why, rather than mark one range's volts against samples
// of another. No Qt.

#include <optional>
#include <string>
#include <vector>

#include "adata/AdataVolts.h"
#include "viewer/ShownDocument.h"
#include "viewer/PlotLayout.h"

namespace adataview {

struct TLaneAxis {
    std::optional<adata::TCodeScale> Volts;  // nothing: the axis is in codes
    std::string Note;                        // why it is in codes when volts were asked for; empty otherwise
};

// The axis of the lane of the document's trace; in codes when rawCodes asks for them.
TLaneAxis LaneAxisOf(const TShownDocument& document, std::size_t trace, const adata::TCodeScales& scales,
                     bool rawCodes);

struct TVoltTick {
    double Code = 0;  // where the tick lies, between two codes as often as not
    std::string Label;
};

struct TVoltAxis {
    std::string Top;     // the volts of the lane's top row and of its bottom row
    std::string Bottom;  // at one decimal more than the ticks between them
    std::vector<TVoltTick> Ticks;
};

// The labels of a lane spanning span, at scale: ticks at round volts, where their labels,
// textHeight high, stay clear of the extremes' (TickLabelRows).
TVoltAxis VoltAxis(TCodeSpan span, const adata::TCodeScale& scale, const TPixelRect& lane, int textHeight,
                   int minSpacing);

}  // namespace adataview
