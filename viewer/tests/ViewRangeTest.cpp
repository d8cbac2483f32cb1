/*
 * Checks the arithmetic that places things on the plot, without painting anything. It starts with
 * the range of samples in view, how zooming and panning move it and how pixels map to sample
 * numbers. Next come the round steps chosen for ticks along the axis and up a lane, and last the
 * layout of the lanes and the mapping of codes to their rows. Expected values are worked out by
 * hand, with views and plots taken as open at their far end.
 */
#include "viewer/ViewRange.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "viewer/AxisTicks.h"
#include "viewer/PlotLayout.h"

namespace adataview {
namespace {

using ::testing::ElementsAre;

// Compares doubles to within a few units in the last place, as zooming rounds. A failure is
// reported at these lines, so callers in a loop add a trace.
void ExpectView(TViewRange actual, TViewRange expected)
{
    EXPECT_DOUBLE_EQ(actual.First, expected.First);
    EXPECT_DOUBLE_EQ(actual.Last, expected.Last);
}

TEST(ViewRange, FitAllShowsEverySampleNumberAndOneForNone)
{
    ExpectView(FitAll(1000), {0, 1000});
    // A file without samples still gets a view one sample wide, so the view never has zero width.
    ExpectView(FitAll(0), {0, 1});
}

TEST(ViewRange, ZoomKeepsTheAnchorInPlace)
{
    // The anchor is a quarter of the way into the view and stays so: the width halves to 500 and
    // the view starts at 250 - 125. On 800 pixels it is at pixel 200 before and after.
    const TViewRange zoomed = Zoomed({0, 1000}, 250, 2, 1000);
    ExpectView(zoomed, {125, 625});
    EXPECT_DOUBLE_EQ(XOf(zoomed, 800, 250), XOf({0, 1000}, 800, 250));
}

TEST(ViewRange, ZoomInThenOutReturnsTheSameView)
{
    const TViewRange start{1000, 5000};
    for (const double anchor : {1000.0, 1234.5, 3000.0, 4999.0}) {
        for (const double factor : {2.0, 1.25, 8.0}) {
            SCOPED_TRACE(testing::Message() << "anchor " << anchor << " factor " << factor);
            // The file is far longer than the views, so neither end gets in the way; a view held
            // at a limit would not come back to its start.
            const TViewRange in = Zoomed(start, anchor, factor, 100000);
            EXPECT_LT(in.Width(), start.Width());
            ExpectView(Zoomed(in, anchor, 1 / factor, 100000), start);
        }
    }
}

TEST(ViewRange, ZoomStopsAtTheNarrowestViewAndAtTheWholeFile)
{
    // The zoom would leave 0.016 samples, so the width is held at the minimum, with the anchor
    // still in the middle.
    ExpectView(Zoomed({0, 16}, 8, 1000, 100), {6, 6 + MinVisibleSamples});
    ExpectView(Zoomed({0, 2}, 1, 4, 2), {0, 2});  // fewer samples than the narrowest view
    // Twenty samples widened a thousandfold exceed the file, so the whole of it is shown.
    ExpectView(Zoomed({40, 60}, 50, 0.001, 100), {0, 100});
    // The width doubles to 40 with the anchor still 95% across, which gives 61 to 101; the view
    // then shifts back by one and keeps its width.
    ExpectView(Zoomed({80, 100}, 99, 0.5, 100), {60, 100});  // pushed back inside
}

TEST(ViewRange, PanStopsAtEitherEnd)
{
    // A pan that would pass an end stops there with the width kept: 100 to 200 moved by -500
    // becomes 0 to 100, not a narrower view.
    ExpectView(Panned({100, 200}, 50, 1000), {150, 250});
    ExpectView(Panned({100, 200}, -500, 1000), {0, 100});
    ExpectView(Panned({100, 200}, 5000, 1000), {900, 1000});
}

TEST(ViewRange, PixelsAndSampleNumbersConvertBothWays)
{
    // 200 samples over 400 pixels, so two pixels a sample; the end of the view maps to pixel 400,
    // one past the last.
    const TViewRange view{100, 300};
    EXPECT_DOUBLE_EQ(SampleAt(view, 400, 0), 100);
    EXPECT_DOUBLE_EQ(SampleAt(view, 400, 200), 200);
    EXPECT_DOUBLE_EQ(XOf(view, 400, 300), 400);
    EXPECT_DOUBLE_EQ(XOf(view, 400, SampleAt(view, 400, 123.5)), 123.5);
}

struct TickCase {
    TViewRange View;
    int Width;
    std::int64_t Step;
    std::vector<std::int64_t> Positions;
};

class Ticks : public ::testing::TestWithParam<TickCase> {};

TEST_P(Ticks, AreRoundStepsAtLeastTheSpacingApart)
{
    const TAxisTicks ticks = AxisTicks(GetParam().View.First, GetParam().View.Last, GetParam().Width, 100);
    EXPECT_EQ(ticks.Step, GetParam().Step);
    EXPECT_EQ(ticks.Positions, GetParam().Positions);
}

// In the first case 100 pixels cover exactly 200 samples, and a step that just meets the spacing
// is enough. In the third they cover 0.55 samples, but a step here is never below one whole
// sample. A tick may sit on the view's start but not on its end: 1000, 9 and 130 are left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ticks,
    ::testing::Values(TickCase{{0, 1000}, 500, 200, {0, 200, 400, 600, 800}},
                      TickCase{{0, 4096}, 1000, 500, {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000}},
                      TickCase{{3.5, 9}, 1000, 1, {4, 5, 6, 7, 8}}, TickCase{{95, 130}, 350, 10, {100, 110, 120}},
                      TickCase{{0, 8388608},
                               1600,
                               1000000,
                               {0, 1000000, 2000000, 3000000, 4000000, 5000000, 6000000, 7000000, 8000000}}));

// Step is a digit and a power of ten, so {5, -4} is 0.0005. Ticks are whole multiples of it, which
// keeps their positions exact for steps below 1.
struct DecimalTickCase {
    double First;
    double Last;
    int Pixels;
    TRoundStep Step;
    std::vector<std::int64_t> Multiples;
};

class DecimalTicksOfAnyUnit : public ::testing::TestWithParam<DecimalTickCase> {};

// Spacing 100 pixels: the steps go below 1 as well as above.
TEST_P(DecimalTicksOfAnyUnit, AreRoundStepsAtLeastTheSpacingApart)
{
    const TDecimalTicks ticks = DecimalTicks(GetParam().First, GetParam().Last, GetParam().Pixels, 100);
    EXPECT_EQ(ticks.Step, GetParam().Step);
    EXPECT_EQ(ticks.Multiples, GetParam().Multiples);
}

// In the third case 100 pixels cover 0.00051, just over 0.0005, so the step goes up to 0.001 and
// the ticks are 500 and 501 of them. The two views without ticks still report a step of 1.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalTicksOfAnyUnit,
                         ::testing::Values(DecimalTickCase{-10, 10, 400, {5, 0}, {-2, -1, 0, 1}},
                                           DecimalTickCase{0, 0.004096, 1000, {5, -4}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                                           DecimalTickCase{0.49993, 0.50146, 300, {1, -3}, {500, 501}},
                                           DecimalTickCase{0, 1000, 500, {2, 2}, {0, 1, 2, 3, 4}},
                                           DecimalTickCase{0, 1, 100, {1, 0}, {0}},
                                           // A view without width, or without pixels, has none.
                                           DecimalTickCase{5, 5, 100, {1, 0}, {}},
                                           DecimalTickCase{0, 1, 0, {1, 0}, {}}));

// Spacing is the least distance in rows between ticks, and Codes runs upwards from the lowest.
struct CodeTickCase {
    TCodeSpan Span;
    int LaneHeight;
    int Spacing;
    std::vector<std::int64_t> Codes;
};

class CodeTicksBetweenTheExtremes : public ::testing::TestWithParam<CodeTickCase> {};

// Labels 13 rows high: the extremes' labels take the lane's top and bottom 13 rows, and a
// tick's label, centred on its row, may not reach into them.
TEST_P(CodeTicksBetweenTheExtremes, FollowTheRoundStepsWhereTheirLabelsHaveRoom)
{
    const TPixelRect lane{64, 10, 100, GetParam().LaneHeight};
    EXPECT_EQ(CodeTicks(GetParam().Span, lane, 13, GetParam().Spacing), GetParam().Codes);
}

// A lane of 181 rows has 180 steps between its extremes' rows. In the second case a row is one
// code: the label of 80 would cover rows 9 to 21 and run into the top 13, while 60 at row 35 is
// clear. Of 30 rows the extremes' labels leave four, too few for another label.
INSTANTIATE_TEST_SUITE_P(Cases, CodeTicksBetweenTheExtremes,
                         ::testing::Values(
                             // 180 rows for 60000 codes: steps of 10000; -30000 is the bottom extreme itself.
                             CodeTickCase{{-30000, 30000}, 181, 30, {-20000, -10000, 0, 10000, 20000}},
                             // 0 lies 5 rows above the bottom row and 80 15 rows below the top: both too near.
                             CodeTickCase{{-5, 95}, 101, 20, {20, 40, 60}},
                             // A flat trace's lane: the one code between its widened extremes.
                             CodeTickCase{{4, 6}, 61, 30, {5}},
                             // No room between the extremes' labels.
                             CodeTickCase{FullCodeSpan, 30, 30, {}}, CodeTickCase{FullCodeSpan, 1, 30, {}}));

TEST(PlotLayout, LanesShareTheHeightInOrderWithGapsBetween)
{
    const TPlotLayout layout(800, 426, 4);
    const TPixelRect& plot = layout.Plot();
    EXPECT_EQ(plot.Left, TPlotLayout::LabelWidth);
    EXPECT_EQ(plot.Right(), 800 - TPlotLayout::Margin);
    EXPECT_EQ(plot.Bottom(), 426 - TPlotLayout::AxisHeight);
    // Starts one gap above the plot, so the first lane passes the same check as those after it.
    int previousBottom = plot.Top - TPlotLayout::LaneGap;
    for (std::size_t lane = 0; lane < 4; ++lane) {
        const TPixelRect label = layout.LaneLabel(lane);
        const TPixelRect rect = layout.Lane(lane);
        EXPECT_EQ(label.Top, previousBottom + TPlotLayout::LaneGap) << lane;
        EXPECT_EQ(label.Height, TPlotLayout::LabelHeight) << lane;
        EXPECT_EQ(rect.Top, label.Bottom()) << lane;
        // Whole rows may not divide evenly among the lanes, hence the tolerance of one; the check
        // after the loop makes sure no row is left over at the bottom.
        EXPECT_NEAR(rect.Height, (plot.Height - 3 * TPlotLayout::LaneGap) / 4 - TPlotLayout::LabelHeight, 1) << lane;
        EXPECT_EQ(layout.LaneAt(rect.Top), lane);
        EXPECT_EQ(layout.LaneAt(rect.Bottom() - 1), lane);
        EXPECT_EQ(layout.LaneAt(rect.Top - 1), std::nullopt);  // on the label
        previousBottom = rect.Bottom();
    }
    EXPECT_EQ(previousBottom, plot.Bottom());
    // A lane's bottom is one past its last row and belongs to no lane.
    EXPECT_EQ(layout.LaneAt(plot.Bottom()), std::nullopt);
}

TEST(PlotLayout, CodesMapOntoTheLanesRows)
{
    const TPixelRect lane{64, 10, 100, 101};
    // 101 rows for 200 codes is half a row per code, with the top code on row 10 and the bottom
    // one on row 110, the lane's last. Code 4 is thus two rows above the middle row, 60.
    const TRowMap rows(lane, {-100, 100});
    EXPECT_DOUBLE_EQ(rows.At(100), 10);
    EXPECT_DOUBLE_EQ(rows.At(-100), 110);
    EXPECT_DOUBLE_EQ(rows.At(0), 60);
    EXPECT_DOUBLE_EQ(rows.At(0.5), 59.75);
    EXPECT_EQ(rows.Row(0.5), 60);
    EXPECT_EQ(rows.Row(1), 60);  // 59.5 rounds down the screen
    EXPECT_EQ(rows.Row(4), 58);
    EXPECT_DOUBLE_EQ(TRowMap(lane, FullCodeSpan).At(INT16_MIN), 110);
    EXPECT_DOUBLE_EQ(TRowMap(lane, FullCodeSpan).At(INT16_MAX), 10);
    // A flat trace is widened by one code each way, so its span is never zero and its line runs
    // through the middle; a span that already has a height is left as it is.
    EXPECT_EQ(FittedSpan(5, 5).Low, 4);
    EXPECT_EQ(FittedSpan(5, 5).High, 6);
    EXPECT_EQ(FittedSpan(-3, 9).Low, -3);
    EXPECT_EQ(FittedSpan(-3, 9).High, 9);
}

}  // namespace
}  // namespace adataview
