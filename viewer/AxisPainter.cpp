/*
 * Draws the labels, tick marks and cursor lines of a plot with a painter that the caller supplies.
 * Each axis is first turned into ticks that hold a position, in codes or sample numbers, and a
 * finished label; one routine then places them, so volts and codes share a painting path, as do
 * seconds and sample numbers. Text is measured in the font the painter has at the call. The pen is
 * changed and not put back, and painting the cursors leaves antialiasing off.
 */
#include "viewer/AxisPainter.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "viewer/AxisTicks.h"
#include "viewer/TimeAxis.h"

namespace adataview {

namespace {

constexpr int SampleTickSpacing = 90;  // pixels between labelled ticks at least, across
constexpr int LaneTickSpacing = 30;    // and up a lane
// Labels on both axes are placed from this length too, so a longer tick moves them outwards.
constexpr int TickLength = 4;

QString Utf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct TLabelledTick {
    // Not a whole number, since a round value in volts may fall between two codes.
    double Code;
    QString Label;
};

// Right-aligned in the labels' column, clear of the lane's border and ticks.
void PaintLaneLabels(QPainter& painter, const TPixelRect& lane, TCodeSpan span, const QString& top,
                     const QString& bottom, const std::vector<TLabelledTick>& ticks)
{
    const QFontMetrics metrics(painter.font());
    painter.setPen(TextColour);
    // With the lane starting at column 80, the ticks cover columns 75 to 78 and the labels end
    // before column 73, which leaves a gap of two pixels.
    const int right = lane.Left - 1 - TickLength - 2;
    painter.drawText(QRect(0, lane.Top, right, metrics.height()), Qt::AlignRight | Qt::AlignTop, top);
    // A lane too low for two lines of text shows its top label alone: with text 12 rows high, that
    // is a lane of fewer than 24 rows.
    if (lane.Height >= 2 * metrics.height())
        painter.drawText(QRect(0, lane.Bottom() - metrics.height(), right, metrics.height()),
                         Qt::AlignRight | Qt::AlignBottom, bottom);
    const TRowMap rows(lane, span);
    for (const TLabelledTick& tick : ticks) {
        const int row = rows.Row(tick.Code);
        painter.drawLine(lane.Left - 1 - TickLength, row, lane.Left - 2, row);
        painter.drawText(QRect(0, row - metrics.height() / 2, right, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, tick.Label);
    }
}

struct THorizontalTick {
    // Not a whole number, since a round time may fall between samples: at 3 Hz, 0.5 s is sample
    // 1.5.
    double SampleNumber;
    QString Label;
};

std::vector<THorizontalTick> HorizontalTicks(const TViewRange& view, int width, std::optional<double> rate)
{
    std::vector<THorizontalTick> ticks;
    if (rate) {
        for (const TTimeTick& tick : TimeTicks(view, *rate, width, SampleTickSpacing))
            ticks.push_back({tick.SampleNumber, Utf8(tick.Label)});
    } else {
        // A view of 1000 samples across 800 pixels wants at least 112.5 samples between ticks, so
        // the step becomes 200, or 160 pixels.
        for (const std::int64_t at : AxisTicks(view.First, view.Last, width, SampleTickSpacing).Positions)
            ticks.push_back({static_cast<double>(at), QString::number(at)});
    }
    return ticks;
}

}  // namespace

void PaintLaneAxis(QPainter& painter, const TPixelRect& lane, TCodeSpan span, const TLaneAxis& axis)
{
    // Measured in the same font as PaintLaneLabels uses, so that the ticks kept clear of the top
    // and bottom labels here are clear of them as painted.
    const int textHeight = QFontMetrics(painter.font()).height();
    std::vector<TLabelledTick> ticks;
    if (axis.Volts) {
        const TVoltAxis volts = VoltAxis(span, *axis.Volts, lane, textHeight, LaneTickSpacing);
        for (const TVoltTick& tick : volts.Ticks)
            ticks.push_back({tick.Code, Utf8(tick.Label)});
        PaintLaneLabels(painter, lane, span, Utf8(volts.Top), Utf8(volts.Bottom), ticks);
        return;
    }
    for (const std::int64_t code : CodeTicks(span, lane, textHeight, LaneTickSpacing))
        ticks.push_back({static_cast<double>(code), QString::number(code)});
    PaintLaneLabels(painter, lane, span, QString::number(span.High), QString::number(span.Low), ticks);
}

void PaintHorizontalAxis(QPainter& painter, const TPlotLayout& layout, const TViewRange& view,
                         std::optional<double> rate)
{
    const TPixelRect& plot = layout.Plot();
    const QFontMetrics metrics(painter.font());
    painter.setPen(TextColour);
    const int axis = plot.Bottom() + 1;
    painter.drawLine(plot.Left, axis, plot.Right() - 1, axis);
    // Against the plot, and kept off the picture's left edge by the same margin as its other
    // edges where the font is too wide for both.
    const QString caption = rate ? QStringLiteral("time") : QStringLiteral("sample no.");
    const int captionLeft = std::max(TPlotLayout::Margin, plot.Left - 4 - metrics.horizontalAdvance(caption));
    painter.drawText(captionLeft, axis + TickLength + metrics.ascent(), caption);
    for (const THorizontalTick& tick : HorizontalTicks(view, plot.Width, rate)) {
        const int x = plot.Left + static_cast<int>(std::lround(XOf(view, plot.Width, tick.SampleNumber)));
        painter.drawLine(x, axis, x, axis + TickLength);
        const int textWidth = metrics.horizontalAdvance(tick.Label);
        // Centred on the tick, but moved inwards at the plot's ends: a label 30 wide at the plot's
        // first column starts there, not 15 pixels to its left.
        const int left = std::clamp(x - textWidth / 2, plot.Left, plot.Right() - textWidth);
        painter.drawText(QRect(left, axis + TickLength, textWidth + 1, metrics.height()), Qt::AlignLeft, tick.Label);
    }
}

void PaintCursors(QPainter& painter, const TPlotLayout& layout, const TViewRange& view, const TCursors& cursors)
{
    const TPixelRect& plot = layout.Plot();
    const QFontMetrics metrics(painter.font());
    const struct {
        const std::optional<std::size_t>& At;
        const QColor& Colour;
        QString Letter;
    } marks[] = {{cursors.A, CursorAColour, QStringLiteral("A")}, {cursors.B, CursorBColour, QStringLiteral("B")}};
    // A line one pixel wide would otherwise be blended over two columns.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& mark : marks) {
        if (!mark.At)
            continue;
        const double x = XOf(view, plot.Width, static_cast<double>(*mark.At));
        if (x < 0 || x >= plot.Width)
            continue;
        // Rounded down, so that a position inside the view stays inside the plot: 799.6 in a plot
        // 800 wide is its last column, 799, where rounding to the nearest would give 800.
        const int column = plot.Left + static_cast<int>(std::floor(x));
        painter.setPen(mark.Colour);
        painter.drawLine(column, plot.Top, column, plot.Bottom() - 1);
        const int letterWidth = metrics.horizontalAdvance(mark.Letter);
        // The letter stands right of the line and changes sides where it would cross the plot's
        // edge: with the edge at 900 and a letter 8 wide, column 890 still has it on the right,
        // and column 891 has it start at 882.
        const int left = column + 2 + letterWidth <= plot.Right() ? column + 2 : column - 1 - letterWidth;
        painter.drawText(QRect(left, plot.Top, letterWidth + 1, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
                         mark.Letter);
    }
}

}  // namespace adataview
