#include "viewer/PlotLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace adataview {
namespace {

// Every lane count a file can hold, at heights from none to the export's largest: lanes stay
// inside the plot one below the other, each under its label, share its height down to their
// least, and past that only as many as fit are shown. A plot too low for a lane and its
// label shows one lane, without it.
TEST(PlotLayout, LanesShareThePlotDownToTheirLeastHeightThenOnlyThoseThatFitAreShown)
{
    for (const int height : {1, 5, 26, 27, 42, 48, 60, 100, 800, 16384})
        for (std::size_t count = 0; count <= 256; ++count) {
            SCOPED_TRACE(testing::Message() << count << " lanes, " << height << " pixels high");
            const TPlotLayout layout(1200, height, count);
            const TPixelRect& plot = layout.Plot();
            const std::size_t fit = layout.LanesThatFit();
            ASSERT_EQ(fit, static_cast<std::size_t>(std::max(1, (plot.Height + 2) / 22)));
            const bool labelled = plot.Height >= TPlotLayout::LabelHeight + TPlotLayout::MinLaneHeight;
            ASSERT_EQ(layout.ShownLaneCount(), std::min(count, fit));
            ASSERT_EQ(layout.FirstShownLane(), 0u);
            int below = plot.Top;
            for (std::size_t lane = 0; lane < layout.ShownLaneCount(); ++lane) {
                const TPixelRect label = layout.LaneLabel(lane);
                const TPixelRect rect = layout.Lane(lane);
                ASSERT_EQ(rect.Left, plot.Left);
                ASSERT_EQ(rect.Width, plot.Width);
                ASSERT_EQ(label.Left, plot.Left);
                ASSERT_EQ(label.Width, plot.Width);
                ASSERT_EQ(label.Height, labelled ? TPlotLayout::LabelHeight : 0);
                ASSERT_GE(label.Top, below);
                ASSERT_EQ(label.Bottom(), rect.Top);
                ASSERT_LE(rect.Bottom(), plot.Bottom());
                if (labelled) {
                    ASSERT_GE(rect.Height, TPlotLayout::MinLaneHeight);
                }
                ASSERT_EQ(layout.LaneAt(rect.Top), lane);
                ASSERT_EQ(layout.LaneAt(rect.Bottom() - 1), lane);
                below = rect.Bottom() + (lane + 1 < layout.ShownLaneCount() ? TPlotLayout::LaneGap : 0);
            }
            if (count > 0 && labelled) {
                ASSERT_EQ(below, plot.Bottom());
            }
        }
}

TEST(PlotLayout, TheLanesShownScrollWithinTheLanes)
{
    const TPlotLayout top(1200, 800, 128);
    const std::size_t fit = top.ShownLaneCount();
    ASSERT_EQ(fit, 35u);
    const struct {
        std::size_t Asked;
        std::size_t First;
    } rows[] = {{0, 0}, {1, 1}, {128 - 35, 128 - 35}, {128 - 34, 128 - 35}, {1000, 128 - 35}};
    for (const auto& row : rows) {
        const TPlotLayout layout(1200, 800, 128, row.Asked);
        EXPECT_EQ(layout.FirstShownLane(), row.First) << row.Asked;
        EXPECT_EQ(layout.ShownLaneCount(), fit);
        // The lanes shown take the places the first ones have unscrolled.
        for (std::size_t i = 0; i < fit; ++i) {
            EXPECT_EQ(layout.Lane(row.First + i).Top, top.Lane(i).Top);
            EXPECT_EQ(layout.LaneLabel(row.First + i).Top, top.LaneLabel(i).Top);
            EXPECT_EQ(layout.LaneAt(top.Lane(i).Top), row.First + i);
        }
    }
    EXPECT_EQ(TPlotLayout(1200, 800, 3, 2).FirstShownLane(), 0u);
}

struct LaneHeightCase {
    int Height;  // of the picture
    std::size_t Lanes;
    int LaneHeight;  // asked for
    int Rows;        // of each lane's trace
    std::size_t Shown;
};

class LaneHeights : public ::testing::TestWithParam<LaneHeightCase> {};

// A picture 800 high has a plot of 774 rows. Lanes of the height asked, down from the top one
// under the other, as many as fit; a height below the least is the least, one above the plot
// what the plot holds.
TEST_P(LaneHeights, AreWhatTheUserAsksWithinThePlot)
{
    const TPlotLayout layout(1200, GetParam().Height, GetParam().Lanes, 0, GetParam().LaneHeight);
    ASSERT_EQ(layout.ShownLaneCount(), GetParam().Shown);
    int below = layout.Plot().Top;
    for (std::size_t lane = 0; lane < layout.ShownLaneCount(); ++lane) {
        const TPixelRect rect = layout.Lane(lane);
        EXPECT_EQ(rect.Height, GetParam().Rows) << lane;
        EXPECT_EQ(layout.LaneLabel(lane).Top, below) << lane;
        EXPECT_LE(rect.Bottom(), layout.Plot().Bottom()) << lane;
        below = rect.Bottom() + TPlotLayout::LaneGap;
    }
}

INSTANTIATE_TEST_SUITE_P(PlotLayout, LaneHeights,
                         ::testing::Values(LaneHeightCase{800, 3, 100, 100, 3},   // room to spare below
                                           LaneHeightCase{800, 16, 100, 100, 6},  // 6 of 116 rows fit
                                           LaneHeightCase{800, 16, 1, 6, 16},     // the least, 22 rows a lane
                                           LaneHeightCase{800, 40, 1, 6, 35},
                                           LaneHeightCase{800, 2, 5000, 760, 1},  // all the plot holds
                                           LaneHeightCase{30, 2, 100, 4, 1}));    // too low for a label

TEST(PlotLayout, ALaneHeightScrollsTheLanesAsTheSharedOnesDo)
{
    const TPlotLayout layout(1200, 800, 16, 12, 100);
    EXPECT_EQ(layout.FirstShownLane(), 10u);
    EXPECT_EQ(layout.Lane(10).Top, TPlotLayout(1200, 800, 16, 0, 100).Lane(0).Top);
    EXPECT_EQ(layout.LaneAt(layout.Lane(15).Top), 15u);
}

}  // namespace
}  // namespace adataview
