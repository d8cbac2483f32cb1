#include "viewer/WaveformPainter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "viewer/PlotLayout.h"
#include "viewer/PngExport.h"
#include "viewer/tests/AdataFiles.h"

namespace adataview {
namespace {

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
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != trace)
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
