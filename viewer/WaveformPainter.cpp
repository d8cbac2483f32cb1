/*
 * Paints the picture in three passes over one image. A first painter fills the background and the
 * lanes' zero lines, then dense traces are written straight into the image's pixels, on two
 * threads for a large recording, and a second painter adds sparse traces, borders, labels, axes
 * and cursors on top. The shapes worked out in the middle pass are kept for the last one. All
 * passes take a lane's rectangle from the same layout and its code span from LaneSpan, which keeps
 * zero line, trace and axis in line with each other.
 */
#include "viewer/WaveformPainter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "viewer/AxisPainter.h"
#include "viewer/DenseTrace.h"
#include "viewer/LaneVolts.h"
#include "viewer/SampleValue.h"
#include "viewer/TraceShape.h"

namespace adataview {

namespace {

const QColor Background{0xFF, 0xFF, 0xFF};
const QColor LaneBackground{0xF6, 0xF7, 0xF9};
const QColor LaneBorder{0xC8, 0xCC, 0xD2};
const QColor GridColour{0xE3, 0xE6, 0xEA};

constexpr int FontPixels = 11;
constexpr double DotSpacing = 6;  // samples this far apart or more are drawn as dots too
constexpr double DotRadius = 2;

QRect ToQRect(const TPixelRect& rect)
{
    return {rect.Left, rect.Top, rect.Width, rect.Height};
}

// Header texts are 8-bit text; each byte stands for the character of its code.
QString Text(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The row step is given in pixels, not bytes, and may exceed the width where the image pads its
// rows. This holds only for a format of 32 bits a pixel.
TPixelBuffer PixelsOf(QImage& image)
{
    // Taken once: bits() checks for sharing on every call.
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))};
}

// Point positions count from the lane's left edge and may lie outside it, so the caller sets the
// clip.
void PaintSparse(QPainter& painter, const TTraceShape& shape, const TPixelRect& lane, TCodeSpan span)
{
    const TRowMap rows(lane, span);
    QPolygonF line;
    line.reserve(static_cast<qsizetype>(shape.Points.size()));
    for (const TTracePoint& point : shape.Points)
        line << QPointF(lane.Left + point.X, rows.At(point.Code));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPolyline(line);
    // Samples are evenly spaced, so the first gap stands for them all; the size check guards the
    // read of the second point.
    if (shape.Points.size() >= 2 && shape.Points[1].X - shape.Points[0].X >= DotSpacing) {
        painter.setBrush(TraceColour);
        for (const QPointF& point : line)
            painter.drawEllipse(point, DotRadius, DotRadius);
        painter.setBrush(Qt::NoBrush);
    }
}

void PaintLaneBackground(QPainter& painter, const TPixelRect& lane, TCodeSpan span)
{
    painter.fillRect(ToQRect(lane), LaneBackground);
    // Zero gets a line only when it lies strictly inside the span; at the very edge it would merge
    // with the lane's border.
    if (span.Low < 0 && span.High > 0) {
        painter.setPen(GridColour);
        const int zero = TRowMap(lane, span).Row(0);
        painter.drawLine(lane.Left, zero, lane.Right() - 1, zero);
    }
}

// The sparse trace, the border, the label and the axis, over the dense trace.
void PaintLaneOverlay(QPainter& painter, const TPixelRect& lane, const TPixelRect& label, std::size_t trace,
                      TCodeSpan span, const TTraceShape& shape, const TShownDocument& document, const TLaneAxis& axis)
{
    if (shape.Sparse) {
        // Save and restore keep the clip and the antialiasing away from the border, which lies
        // outside the lane, and from the texts.
        painter.save();
        painter.setClipRect(ToQRect(lane));
        painter.setPen(QPen(TraceColour, 1));
        PaintSparse(painter, shape, lane, span);
        painter.restore();
    }

    // Around the lane, so that the trace keeps its top and bottom rows.
    painter.setPen(LaneBorder);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one column and row more than its rectangle's size: for a lane at
    // 10 that is 100 wide, columns 9 and 110 are drawn, and the trace keeps 10 to 109.
    painter.drawRect(QRect(lane.Left - 1, lane.Top - 1, lane.Width + 1, lane.Height + 1));

    // The label, in its row above the lane: channel and the range texts its samples use.
    painter.setPen(TextColour);
    // The range texts are put in by the last arg call, so a percent sign followed by a digit in
    // them is not taken for a place to fill.
    if (label.Height > 0)
        painter.drawText(ToQRect(label).adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Channel %1 (%2)")
                             .arg(document.LaneChannel(trace))
                             .arg(Text(RangeTextsOf(document.LaneRangesUsed(trace), document.RangeTextsByCode()))));
    PaintLaneAxis(painter, lane, span, axis);
}

// At the right end of the first lane's label row, where the lane's own label does not reach;
// in a plot too low for labels, over the lane's top right corner.
void PaintShownLanesNote(QPainter& painter, const TPlotLayout& layout)
{
    const QFontMetrics metrics(painter.font());
    const TPixelRect label = layout.LaneLabel(layout.FirstShownLane());
    // With a label row of no height the rectangle grows to one text line, reaching down into the
    // lane.
    const QRect rect(label.Left, label.Top, label.Width - 1, std::max(label.Height, metrics.height()));
    painter.setPen(TextColour);
    painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter, ShownLanesNote(layout));
}

}  // namespace

QFont LabelFont()
{
    QFont font;
    font.setPixelSize(FontPixels);
    return font;
}

TCodeSpan LaneSpan(const TShownDocument& document, std::size_t trace, const TViewSettings& settings)
{
    if (settings.FullCodeRange)
        return FullCodeSpan;
    const TMinMax extremes = document.LaneExtremes(trace);
    return FittedSpan(extremes.Min, extremes.Max);
}

TPlotLayout WaveformLayout(const QImage& image, const TShownDocument& document, const TViewSettings& settings)
{
    return TPlotLayout(image.width(), image.height(), ShownTraces(document, settings.HiddenChannels).size(),
                       settings.FirstLane, settings.LaneHeight);
}

QString ShownLanesNote(const TPlotLayout& layout)
{
    return QStringLiteral("%1 of %2 channels shown").arg(layout.ShownLaneCount()).arg(layout.LaneCount());
}

void PaintWaveforms(QImage& image, const TShownDocument& document, const TViewSettings& settings)
{
    const TPlotLayout layout = WaveformLayout(image, document, settings);
    const std::vector<std::size_t> shown = ShownTraces(document, settings.HiddenChannels);
    // Layout lanes count shown channels only, while the document is asked by trace, so each lane
    // number passes through this list.
    const auto traceOf = [&shown](std::size_t lane) { return shown[lane]; };
    const std::size_t first = layout.FirstShownLane();
    const std::size_t end = first + layout.ShownLaneCount();
    const QFont font = LabelFont();
    {
        // The block ends this painter before the raw pixels are taken, so none is active on the
        // image while they are written.
        QPainter painter(&image);
        painter.fillRect(image.rect(), Background);
        if (shown.empty()) {
            painter.setFont(font);
            painter.setPen(TextColour);
            painter.drawText(ToQRect(layout.Plot()), Qt::AlignCenter,
                             document.LaneCount() == 0 ? QStringLiteral("This file holds no samples.")
                                                       : QStringLiteral("Every channel is hidden."));
            return;
        }
        for (std::size_t lane = first; lane < end; ++lane)
            PaintLaneBackground(painter, layout.Lane(lane), LaneSpan(document, traceOf(lane), settings));
    }

    // Sized up front and indexed from the first shown lane: the two threads fill separate
    // elements, and none moves.
    std::vector<TTraceShape> shapes(end - first);
    const TPixelBuffer pixels = PixelsOf(image);
    const auto shapeLanes = [&](std::size_t from, std::size_t to) {
        for (std::size_t lane = from; lane < to; ++lane) {
            const TPixelRect rect = layout.Lane(lane);
            TTraceShape& shape = shapes[lane - first];
            shape = document.LaneShape(traceOf(lane), settings.View, rect.Width);
            // A dense trace is drawn at once by the thread that shaped it; a sparse one needs the
            // painter and waits for the overlay.
            if (!shape.Sparse)
                DrawDenseTrace(pixels, shape, rect, LaneSpan(document, traceOf(lane), settings), TraceColour.rgb());
        }
    };
    // Over a large recording the pyramids' reads wait on memory: half of the lanes, each drawn
    // in pixels of its own, are shaped on a second thread.
    const std::size_t half = first + (end - first) / 2;
    const std::launch launch = document.IsLarge() ? std::launch::async : std::launch::deferred;
    // Deferred work runs inside get() on this thread, so both cases share one path. If shapeLanes
    // throws here, the future's destructor still waits for a running thread, which uses these
    // locals by reference.
    auto second = std::async(launch, shapeLanes, half, end);
    shapeLanes(first, half);
    // Must come before the next painter: it waits for the other half's pixels and shapes, and
    // passes on an exception from there.
    second.get();

    QPainter painter(&image);
    painter.setFont(font);
    const adata::TCodeScales scales = CodeScalesOf(document);
    for (std::size_t lane = first; lane < end; ++lane)
        PaintLaneOverlay(painter, layout.Lane(lane), layout.LaneLabel(lane), traceOf(lane),
                         LaneSpan(document, traceOf(lane), settings), shapes[lane - first], document,
                         LaneAxisOf(document, traceOf(lane), scales, settings.RawCodes));
    if (layout.ShownLaneCount() < layout.LaneCount())
        PaintShownLanesNote(painter, layout);
    PaintHorizontalAxis(painter, layout, settings.View, settings.SampleRate);
    // Drawn last, so that the cursors lie over the traces and borders.
    PaintCursors(painter, layout, settings.View, settings.Cursors);
}

}  // namespace adataview
