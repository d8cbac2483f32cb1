#include "viewer/WaveformPainter.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "adata/testing/AdataFiles.h"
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

// The code axis has round codes between its extremes, each with a tick at its row and its
// number beside it: lane 0, 176 rows for -30000 to 30000, has them at steps of 20000.
TEST(WaveformPainter, TheCodeAxisHasTicksBetweenItsExtremes)
{
    const TAdataDocument document = SquareWaves();
    const QImage image = RenderOpeningView(document, QSize(900, 600));
    const TPixelRect lane = WaveformLayout(image, document, {}).Lane(0);
    ASSERT_EQ(lane.Height, 176);
    const TRowMap rows(lane, {-30000, 30000});
    const auto tickAt = [&image, &lane](int row) { return IsText(image, lane.Left - 3, row); };
    for (const int code : {-20000, 0, 20000}) {
        const int row = rows.Row(code);
        EXPECT_TRUE(tickAt(row)) << code;
        EXPECT_GT(TextPixels(image, QRect(0, row - 4, lane.Left - 8, 9)), 3) << code;
    }
    for (const int code : {-10000, 10000}) {
        EXPECT_FALSE(tickAt(rows.Row(code))) << code;
        EXPECT_EQ(TextPixels(image, QRect(0, rows.Row(code) - 2, lane.Left - 8, 5)), 0) << code;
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

}  // namespace
}  // namespace adataview
