#include "viewer/WaveformPainter.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "adata/AdataVolts.h"
#include "adata/testing/AdataFiles.h"
#include "viewer/AdataDocument.h"
#include "viewer/AxisPainter.h"
#include "viewer/PlotLayout.h"
#include "viewer/PngExport.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

using testfiles::Sample;

TAdataDocument Document(const std::vector<Sample>& samples)
{
    const auto chunk = testfiles::AdataChunk(testfiles::SampleBytes(samples));
    return TAdataDocument("square.adata", adata::ReadAdataChannelColumns(*chunk, "square.adata"));
}

// Channels 0, 3 and 7 each with a square wave of its own levels, interleaved, 5000 scans.
TAdataDocument SquareWaves()
{
    std::vector<Sample> samples;
    for (int scan = 0; scan < 5000; ++scan) {
        const bool high = (scan / 250) % 2 == 0;
        samples.push_back({0, 1, high ? 30000 : -30000});
        samples.push_back({3, 2, high ? 100 : 20});
        samples.push_back({7, 3, high ? -5 : -32768});
    }
    return Document(samples);
}

struct TracedRows {
    int Top = INT32_MAX;
    int Bottom = INT32_MIN;
    int Count = 0;
};

// The rows of the trace's colour inside rect, and whether any lies outside every lane.
std::vector<TracedRows> TracedRowsPerLane(const QImage& image, const TPlotLayout& layout, int& outside)
{
    std::vector<TracedRows> lanes(layout.LaneCount());
    outside = 0;
    const QRgb trace = TraceColour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] != trace)
                continue;
            const auto lane = layout.LaneAt(y);
            if (!lane || x < layout.Plot().Left || x >= layout.Plot().Right()) {
                ++outside;
                continue;
            }
            TracedRows& rows = lanes[*lane];
            rows.Top = std::min(rows.Top, y);
            rows.Bottom = std::max(rows.Bottom, y);
            ++rows.Count;
        }
    }
    return lanes;
}

TEST(WaveformPainter, EachTraceStaysInItsLaneAndReachesBothOfItsExtremes)
{
    const TAdataDocument document = SquareWaves();
    const QSize size(900, 600);
    const QImage image = RenderOpeningView(document, size);
    ASSERT_EQ(image.size(), size);
    const TPlotLayout layout(size.width(), size.height(), 3);

    int outside = 0;
    const auto rows = TracedRowsPerLane(image, layout, outside);
    EXPECT_EQ(outside, 0);
    for (std::size_t lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(testing::Message() << "lane " << lane);
        const TPixelRect rect = layout.Lane(lane);
        EXPECT_EQ(rows[lane].Top, rect.Top);
        EXPECT_EQ(rows[lane].Bottom, rect.Bottom() - 1);
        // Twenty edges drawn across the lane, besides the two levels.
        EXPECT_GT(rows[lane].Count, 2 * layout.Plot().Width);
    }
}

TEST(WaveformPainter, TheFullCodeRangePlacesEachTraceByItsCodes)
{
    const TAdataDocument document = SquareWaves();
    QImage image(900, 600, QImage::Format_RGB32);
    PaintWaveforms(image, document, {FitAll(document.SampleNumberEnd()), true});
    const TPlotLayout layout(image.width(), image.height(), 3);
    int outside = 0;
    const auto rows = TracedRowsPerLane(image, layout, outside);
    EXPECT_EQ(outside, 0);
    const int levels[3][2] = {{30000, -30000}, {100, 20}, {-5, -32768}};
    for (std::size_t lane = 0; lane < 3; ++lane) {
        SCOPED_TRACE(testing::Message() << "lane " << lane);
        const TPixelRect rect = layout.Lane(lane);
        EXPECT_EQ(rows[lane].Top, TRowMap(rect, FullCodeSpan).Row(levels[lane][0]));
        EXPECT_EQ(rows[lane].Bottom, TRowMap(rect, FullCodeSpan).Row(levels[lane][1]));
    }
}

TEST(WaveformPainter, AFileWithoutSamplesDrawsNoTrace)
{
    const QImage image = RenderOpeningView(Document({}), QSize(400, 300));
    int outside = 0;
    TracedRowsPerLane(image, TPlotLayout(400, 300, 0), outside);
    EXPECT_EQ(outside, 0);
}

// Every channel 0 to 255, each a ramp of its own, 1500 samples: dense in any plot up to 1500
// pixels wide, sparse beyond.
TAdataDocument EveryChannel()
{
    std::vector<Sample> samples;
    for (int scan = 0; scan < 1500; ++scan)
        for (unsigned channel = 0; channel < 256; ++channel)
            samples.push_back({channel, 1, static_cast<int>(channel) * 100 + scan * (channel % 2 == 0 ? 1 : -1)});
    return Document(samples);
}

// Whether the pixel at x, y has the text's colour, or near it.
bool IsText(const QImage& image, int x, int y)
{
    const QColor colour = image.pixelColor(x, y);
    return colour.red() < 0x50 && colour.green() < 0x50 && colour.blue() < 0x50;
}

// The pixels of text colour, or near it, in rect.
int TextPixels(const QImage& image, const QRect& rect)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += IsText(image, x, y);
    return count;
}

// Run under AddressSanitizer, which sees any write past the picture. Every channel count from
// none to 256 in a low and a narrow picture, where lanes used to overrun, then every kind of
// small or extreme size at the counts around the edges; each trace stays in a lane shown.
TEST(WaveformPainter, EveryChannelCountAndSizeIsDrawnInsideThePicture)
{
    TAdataDocument document = EveryChannel();
    ASSERT_EQ(document.Traces.size(), 256u);
    const TViewSettings settings{FitAll(document.SampleNumberEnd()), false};
    const auto paint = [&document, &settings](QSize size, bool lookAtPixels) {
        SCOPED_TRACE(testing::Message() << document.Traces.size() << " channels at " << size.width() << "x"
                                        << size.height());
        QImage image(size, QImage::Format_RGB32);
        PaintWaveforms(image, document, settings);
        if (lookAtPixels) {
            int outside = 0;
            TracedRowsPerLane(image, WaveformLayout(image, document, settings), outside);
            EXPECT_EQ(outside, 0);
        }
    };
    const std::vector<int> widths = {1, 2, 63, 64, 65, 67, 68, 69, 70, 200, 1200};
    const std::vector<int> heights = {1, 2, 4, 5, 26, 27, 30, 37, 42, 60, 800};
    while (true) {
        const std::size_t count = document.Traces.size();
        for (const QSize size : {QSize(1200, 60), QSize(60, 800)})
            paint(size, true);
        if (count == 0 || count == 1 || count == 16 || count == 35 || count == 36 || count == 112 || count == 128
            || count == 256) {
            for (const int width : widths)
                for (const int height : heights)
                    paint(QSize(width, height), true);
            for (const QSize size : {QSize(1200, 800), QSize(1, 16384), QSize(2, 16384), QSize(70, 16384),
                                     QSize(16384, 1), QSize(16384, 60)})
                paint(size, false);
        }
        if (count == 0)
            break;
        document.Traces.pop_back();
    }
}

TEST(WaveformPainter, ThePictureSaysHowManyChannelsItShowsWhenNotAllFit)
{
    const TAdataDocument document = EveryChannel();
    for (const int height : {800, 4000}) {
        const QImage image = RenderOpeningView(document, QSize(1200, height));
        const TPlotLayout layout = WaveformLayout(image, document, {});
        const TPixelRect first = layout.LaneLabel(0);
        // The right end of the first lane's label row, beyond where its label ends.
        const QRect corner(first.Right() - 200, first.Top, 200, first.Height);
        SCOPED_TRACE(height);
        if (height == 800) {
            EXPECT_EQ(ShownLanesNote(layout), "35 of 256 channels shown");
            EXPECT_GT(TextPixels(image, corner), 20);
        } else {
            EXPECT_EQ(layout.ShownLaneCount(), 180u);
            EXPECT_EQ(ShownLanesNote(layout), "180 of 256 channels shown");
        }
    }
    const TAdataDocument three = SquareWaves();
    const QImage image = RenderOpeningView(three, QSize(1200, 800));
    const TPixelRect first = WaveformLayout(image, three, {}).LaneLabel(0);
    EXPECT_EQ(TextPixels(image, QRect(first.Right() - 200, first.Top, 200, first.Height)), 0);
}

// The labels lie above their traces: none of a label's text lies on a trace's rows, so the
// trace shows from its first sample on; each label is there, in the rows above its lane.
TEST(WaveformPainter, NoLabelCoversTheStartOfItsTrace)
{
    const TAdataDocument document = SquareWaves();
    for (const QSize size : {QSize(900, 600), QSize(1200, 80)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const QImage image = RenderOpeningView(document, size);
        const TPlotLayout layout = WaveformLayout(image, document, {});
        ASSERT_GT(layout.ShownLaneCount(), 0u);
        for (std::size_t lane = 0; lane < layout.ShownLaneCount(); ++lane) {
            SCOPED_TRACE(testing::Message() << "lane " << lane);
            const TPixelRect rect = layout.Lane(lane);
            EXPECT_EQ(TextPixels(image, QRect(rect.Left, rect.Top, rect.Width, rect.Height)), 0);
            const int above = lane == 0 ? layout.Plot().Top : layout.Lane(lane - 1).Bottom();
            EXPECT_GT(TextPixels(image, QRect(rect.Left, above, 200, rect.Top - above)), 20);
        }
    }
}

// The axis has round values between its extremes, each with a tick at its row and its label
// beside it. Lane 0, 176 rows for codes -30000 to 30000 on range "10 V" (-9.1555 to 9.1555 V):
// in raw codes at steps of 20000, in volts, as the window opens, at steps of 5 V.
TEST(WaveformPainter, TheLaneAxisHasTicksBetweenItsExtremesInCodesOrVolts)
{
    const TAdataDocument document = SquareWaves();
    const adata::TCodeScale tenVolts = adata::CodeScaleOf({-10, 10});
    const auto codeOfVolts = [&tenVolts](double volts) { return (volts - tenVolts.Offset) / tenVolts.Scale; };
    const struct {
        bool RawCodes;
        std::vector<double> Ticked;    // codes with a tick
        std::vector<double> Unticked;  // round values of the other axis, without
    } cases[] = {
        {true, {-20000, 0, 20000}, {-10000, 10000, codeOfVolts(-5), codeOfVolts(5)}},
        {false, {codeOfVolts(-5), codeOfVolts(0), codeOfVolts(5)}, {-20000, 20000}},
    };
    for (const auto& axis : cases) {
        SCOPED_TRACE(axis.RawCodes ? "codes" : "volts");
        TViewSettings settings{FitAll(document.SampleNumberEnd()), false};
        settings.RawCodes = axis.RawCodes;
        QImage image(900, 600, QImage::Format_RGB32);
        PaintWaveforms(image, document, settings);
        const TPixelRect lane = WaveformLayout(image, document, settings).Lane(0);
        ASSERT_EQ(lane.Height, 176);
        const TRowMap rows(lane, {-30000, 30000});
        const auto tickAt = [&image, &lane](int row) { return IsText(image, lane.Left - 3, row); };
        for (const double code : axis.Ticked) {
            const int row = rows.Row(code);
            EXPECT_TRUE(tickAt(row)) << code;
            EXPECT_GT(TextPixels(image, QRect(0, row - 4, lane.Left - 8, 9)), 3) << code;
        }
        for (const double code : axis.Unticked) {
            EXPECT_FALSE(tickAt(rows.Row(code))) << code;
            EXPECT_EQ(TextPixels(image, QRect(0, rows.Row(code) - 2, lane.Left - 8, 5)), 0) << code;
        }
    }
}

TEST(WaveformPainter, AFewSamplesAreDrawnAsDotsJoinedByLines)
{
    const TAdataDocument document = Document({{2, 0, 0}, {2, 0, 100}, {2, 0, 0}, {2, 0, 100}});
    const QImage image = RenderOpeningView(document, QSize(600, 300));
    const TPlotLayout layout(600, 300, 1);
    const TPixelRect lane = layout.Lane(0);
    // Sample 1 (code 100, the lane's top row) sits a quarter of the way across, as a dot.
    const int x = lane.Left + lane.Width / 4;
    int traced = 0;
    for (int dy = 0; dy <= 2; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            traced += QColor(image.pixel(x + dx, lane.Top + dy)).blue() > 0x90
                && QColor(image.pixel(x + dx, lane.Top + dy)).red() < 0x90;
    EXPECT_GE(traced, 3);
    // Halfway between samples 0 and 1 the line crosses the middle of the lane.
    const int between = lane.Left + lane.Width / 8;
    bool crossed = false;
    for (int y = lane.Top + lane.Height / 4; y < lane.Top + 3 * lane.Height / 4; ++y)
        crossed = crossed || QColor(image.pixel(between, y)).red() < 0x90;
    EXPECT_TRUE(crossed);
}

// Whether the axis has a tick below the plot at sample number n.
bool AxisTickAt(const QImage& image, const TPlotLayout& layout, TViewRange view, double n)
{
    const TPixelRect& plot = layout.Plot();
    const int x = plot.Left + static_cast<int>(std::lround(XOf(view, plot.Width, n)));
    return IsText(image, x, plot.Bottom() + 3);
}

// 5000 samples: without a rate the axis is ticked at every 1000th sample number; at 3 kHz
// (1.667 s) at every 0.2 s, sample 600, 1200, ..., and its labels read in s.
TEST(WaveformPainter, TheHorizontalAxisReadsInSecondsAtASampleRate)
{
    const TAdataDocument document = SquareWaves();
    for (const std::optional<double> rate : {std::optional<double>(), std::optional<double>(3000)}) {
        SCOPED_TRACE(rate ? "at 3 kHz" : "without a rate");
        TViewSettings settings{FitAll(document.SampleNumberEnd()), false};
        settings.SampleRate = rate;
        QImage image(900, 600, QImage::Format_RGB32);
        PaintWaveforms(image, document, settings);
        const TPlotLayout layout = WaveformLayout(image, document, settings);
        for (const double n : {1200.0, 2400.0, 3600.0, 4800.0})
            EXPECT_EQ(AxisTickAt(image, layout, settings.View, n), rate.has_value()) << n;
        for (const double n : {1000.0, 2000.0, 4000.0})
            EXPECT_EQ(AxisTickAt(image, layout, settings.View, n), !rate.has_value()) << n;
    }
}

// Nothing of the axis's caption lies in the picture's left margin, where it used to touch the
// edge.
TEST(WaveformPainter, TheAxisCaptionKeepsClearOfTheLeftEdge)
{
    const TAdataDocument document = SquareWaves();
    const QImage image = RenderOpeningView(document, QSize(900, 600));
    const TPixelRect plot = WaveformLayout(image, document, {}).Plot();
    const QRect axisRows(0, plot.Bottom() + 1, plot.Left, image.height() - plot.Bottom() - 1);
    EXPECT_GT(TextPixels(image, axisRows), 20);
    EXPECT_EQ(TextPixels(image, QRect(0, axisRows.top(), TPlotLayout::Margin + 2, axisRows.height())), 0);
}

// Cursor A at sample 1000 and B at 4000 are lines of their colours down every lane shown;
// without cursors neither colour is drawn.
TEST(WaveformPainter, TheCursorsAreLinesAcrossEveryLane)
{
    const TAdataDocument document = SquareWaves();
    TViewSettings settings{FitAll(document.SampleNumberEnd()), false};
    const auto columnsOf = [&document](const TViewSettings& view, QRgb colour) {
        QImage image(900, 600, QImage::Format_RGB32);
        PaintWaveforms(image, document, view);
        const TPlotLayout layout = WaveformLayout(image, document, view);
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            bool everyLane = true;
            for (std::size_t lane = 0; lane < layout.ShownLaneCount(); ++lane) {
                const TPixelRect rect = layout.Lane(lane);
                everyLane = everyLane && image.pixel(x, rect.Top + rect.Height / 2) == colour;
            }
            if (everyLane)
                columns.push_back(x);
        }
        return columns;
    };
    EXPECT_TRUE(columnsOf(settings, CursorAColour.rgb()).empty());
    EXPECT_TRUE(columnsOf(settings, CursorBColour.rgb()).empty());
    settings.Cursors = {1000, 4000, 0};
    QImage probe(900, 600, QImage::Format_RGB32);
    const TPixelRect plot = WaveformLayout(probe, document, settings).Plot();
    const auto columnOf = [&](double n) {
        return plot.Left + static_cast<int>(std::floor(XOf(settings.View, plot.Width, n)));
    };
    EXPECT_EQ(columnsOf(settings, CursorAColour.rgb()), std::vector<int>{columnOf(1000)});
    EXPECT_EQ(columnsOf(settings, CursorBColour.rgb()), std::vector<int>{columnOf(4000)});
}

// Channel 3 hidden: two lanes, channels 0 and 7, the second one taking the place below the
// first that channel 3 had; over all codes each lane's rows tell its channel's levels.
TEST(WaveformPainter, AHiddenChannelHasNoLane)
{
    const TAdataDocument document = SquareWaves();
    TViewSettings settings{FitAll(document.SampleNumberEnd()), true};
    settings.HiddenChannels.set(3);
    QImage image(900, 600, QImage::Format_RGB32);
    PaintWaveforms(image, document, settings);
    const TPlotLayout layout = WaveformLayout(image, document, settings);
    ASSERT_EQ(layout.LaneCount(), 2u);
    int outside = 0;
    const auto rows = TracedRowsPerLane(image, layout, outside);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(rows[0].Top, TRowMap(layout.Lane(0), FullCodeSpan).Row(30000));
    EXPECT_EQ(rows[1].Top, TRowMap(layout.Lane(1), FullCodeSpan).Row(-5));
    EXPECT_EQ(rows[1].Bottom, TRowMap(layout.Lane(1), FullCodeSpan).Row(-32768));
    settings.HiddenChannels.set();
    PaintWaveforms(image, document, settings);
    EXPECT_EQ(WaveformLayout(image, document, settings).LaneCount(), 0u);
    TracedRowsPerLane(image, WaveformLayout(image, document, settings), outside);
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace adataview
