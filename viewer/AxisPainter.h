#pragma once
// Paints the axes and the cursors of a view: each lane's vertical axis, in volts or in codes,
// the horizontal axis, in sample numbers or, at a sample rate, in seconds, and the two
// cursors' lines across every lane. Qt's painting only.

#include <QColor>
#include <QPainter>

#include <optional>

#include "viewer/Cursors.h"
#include "viewer/LaneVolts.h"
#include "viewer/PlotLayout.h"
#include "viewer/ViewRange.h"

namespace adataview {

inline const QColor TextColour{0x20, 0x24, 0x2A};  // of the picture's texts and axes
inline const QColor CursorAColour{0xE0, 0x6C, 0x00};
inline const QColor CursorBColour{0xB0, 0x1E, 0x8F};

// The labels left of lane, spanning span: the extremes at its top and bottom rows and the
// round values between that have room.
void PaintLaneAxis(QPainter& painter, const TPixelRect& lane, TCodeSpan span, const TLaneAxis& axis);

// Below the plot, with its caption in the labels' column.
void PaintHorizontalAxis(QPainter& painter, const TPlotLayout& layout, const TViewRange& view,
                         std::optional<double> rate);

// The cursors in view, each a line across the plot with its letter at the top.
void PaintCursors(QPainter& painter, const TPlotLayout& layout, const TViewRange& view, const TCursors& cursors);

}  // namespace adataview
