/*
 * Checks how a trace is reduced to what a plot of a given width can show. With at least one sample
 * per pixel column the shape is dense and is compared with extremes gathered sample by sample;
 * with fewer it is sparse, and its points are checked by position and code. Traces come from files
 * of one channel built in memory.
 */
#include "viewer/TraceShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "adata/testing/AdataFiles.h"
#include "viewer/AdataDocument.h"

namespace adataview {
namespace {

namespace testfiles = adata::testfiles;

// A file of one channel holding these samples.
TAdataDocument OneChannel(const std::vector<std::int16_t>& codes)
{
    std::vector<testfiles::Sample> samples;
    for (const std::int16_t code : codes)
        samples.push_back({0, 0, code});
    const auto chunk = testfiles::AdataChunk(testfiles::SampleBytes(samples));
    return TAdataDocument("trace.adata", adata::ReadAdataChannelColumns(*chunk, "trace.adata"));
}

// Seeded by the size, so a case that fails does so again with the same samples.
std::vector<std::int16_t> Random(std::size_t size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    std::uniform_int_distribution<int> code(INT16_MIN, INT16_MAX);
    std::vector<std::int16_t> samples(size);
    for (auto& sample : samples)
        sample = static_cast<std::int16_t>(code(random));
    return samples;
}

struct DenseCase {
    std::size_t Size;
    TViewRange View;
    int Width;
};

class DenseShapes : public ::testing::TestWithParam<DenseCase> {};

// Each sample in view lands in the one column its position names, and each column holds the
// plain extremes of its samples.
TEST_P(DenseShapes, ColumnsHoldTheExtremesOfTheirSamples)
{
    const auto& [size, view, width] = GetParam();
    const auto samples = Random(size);
    // The document is a temporary that is gone after this statement, so the shape must keep no
    // reference to its trace.
    const TTraceShape shape = ShapeTrace(OneChannel(samples).Traces.at(0), view, width);
    ASSERT_FALSE(shape.Sparse);
    ASSERT_EQ(shape.Columns.size(), static_cast<std::size_t>(width));

    // A column that no sample falls into stays empty, and has to be empty in the shape too, not
    // zero.
    std::vector<std::optional<TMinMax>> expected(static_cast<std::size_t>(width));
    for (std::size_t n = 0; n < size; ++n) {
        const double x = XOf(view, width, static_cast<double>(n));
        // Tested before the cast, which would round a small negative position up to 0: in the view
        // from 123.25, sample 123 lies just left of the edge and would land in column 0.
        if (x < 0 || x >= width)
            continue;
        auto& column = expected[static_cast<std::size_t>(x)];
        if (!column)
            column = TMinMax{samples[n], samples[n]};
        column->Min = std::min(column->Min, samples[n]);
        column->Max = std::max(column->Max, samples[n]);
    }
    for (int x = 0; x < width; ++x) {
        const auto& actual = shape.Columns[static_cast<std::size_t>(x)];
        const auto& wanted = expected[static_cast<std::size_t>(x)];
        // Stops here on a mismatch, since actual is dereferenced below whenever wanted has a
        // value.
        ASSERT_EQ(actual.has_value(), wanted.has_value()) << "column " << x;
        if (wanted) {
            EXPECT_EQ(actual->Min, wanted->Min) << "column " << x;
            EXPECT_EQ(actual->Max, wanted->Max) << "column " << x;
        }
    }
}

// In the last case ten samples share three columns at 0.3 columns each: 10 to 13, 14 to 16 and 17
// to 19. In the fourth a sample is 0.2 columns, so the last, 499, is at 99.8 and columns 100 to
// 399 are empty.
INSTANTIATE_TEST_SUITE_P(Cases, DenseShapes,
                         ::testing::Values(DenseCase{100000, {0, 100000}, 1600},  // all of it
                                           DenseCase{1000, {0, 1000}, 1000},      // one sample a column
                                           DenseCase{99999, {123.25, 57777.5}, 733},
                                           DenseCase{500, {0, 2000}, 400},  // the trace ends early
                                           DenseCase{777, {10, 20}, 3}));

TEST(TraceShape, FewerSamplesThanColumnsGivesThePointsWithOneBeyondEachEdge)
{
    // Three samples over 300 pixels make 100 pixels each, so sample 2 is at (2 - 2.5) * 100 = -50
    // and sample 6 at 350. With these outer neighbours a line joining the points runs on to both
    // edges.
    const TTraceShape shape = ShapeTrace(OneChannel({10, 20, 30, 40, 50, 60, 70, 80}).Traces.at(0), {2.5, 5.5}, 300);
    ASSERT_TRUE(shape.Sparse);
    ASSERT_EQ(shape.Points.size(), 5u);  // samples 2 to 6
    EXPECT_EQ(shape.Points.front().Code, 30);
    EXPECT_DOUBLE_EQ(shape.Points.front().X, -50);
    EXPECT_EQ(shape.Points[1].Code, 40);
    EXPECT_DOUBLE_EQ(shape.Points[1].X, 50);
    EXPECT_EQ(shape.Points.back().Code, 70);
    EXPECT_DOUBLE_EQ(shape.Points.back().X, 350);
}

TEST(TraceShape, ASparseViewAtTheEndsStopsAtTheSamples)
{
    // At 200 pixels a sample the last one is at 400, and no point is made up beyond it.
    const TTraceShape whole = ShapeTrace(OneChannel({1, 2, 3}).Traces.at(0), {0, 3}, 600);
    ASSERT_TRUE(whole.Sparse);
    ASSERT_EQ(whole.Points.size(), 3u);
    EXPECT_DOUBLE_EQ(whole.Points.back().X, 400);
    // The neighbour left of the view is kept even when the view holds no sample: sample 2 is at (2
    // - 10) * 150 = -1200.
    const TTraceShape past = ShapeTrace(OneChannel({1, 2, 3}).Traces.at(0), {10, 14}, 600);
    ASSERT_EQ(past.Points.size(), 1u);  // the last sample, left of the view
    EXPECT_EQ(past.Points.front().Code, 3);
    EXPECT_LT(past.Points.front().X, 0);
}

}  // namespace
}  // namespace adataview
