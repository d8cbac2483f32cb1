#include "viewer/OverviewDocument.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

#include "adata/testing/TestCache.h"
#include "viewer/OverviewCache.h"
#include "viewer/PlotLayout.h"
#include "viewer/StatusText.h"
#include "viewer/WaveformPainter.h"
#include "viewer/tests/OverviewTesting.h"

namespace adataview {
namespace {

using overviewtesting::Samples;

const QSize PictureSize(400, 300);
constexpr std::size_t Lanes = 3;

int PlotWidth()
{
    return TPlotLayout(PictureSize.width(), PictureSize.height(), Lanes).Plot().Width;
}

// Channels 0, 3 and 7 in turn, each a ramp of its own slope that wraps, with a spike now and
// then, over three parts: enough samples for views of several summary blocks per pixel.
std::vector<Samples> Ramps()
{
    const std::size_t scans = 3 * SummaryBlock * static_cast<std::size_t>(PlotWidth()) + 777;
    std::vector<Samples> parts(3);
    for (std::size_t scan = 0; scan < scans; ++scan) {
        Samples& part = parts[scan * 3 / scans];
        for (const unsigned channel : {0u, 3u, 7u}) {
            const auto ramp = static_cast<std::int32_t>((scan * (channel + 1)) % 60000) - 30000;
            part.push_back({channel, channel % 4, scan % 9973 == 0 ? 32767 : ramp});
        }
    }
    return parts;
}

// Written and read whole once for all its tests.
class RampsRecording : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new fw::testing::TempFolder;
        first = new std::string(overviewtesting::WriteParts(*folder, Ramps()));
        whole = new TAdataDocument(LoadDocument(*first));
    }
    static void TearDownTestSuite()
    {
        delete whole;
        delete first;
        delete folder;
    }

    static inline const fw::testing::TempFolder* folder = nullptr;
    static inline const std::string* first = nullptr;
    static inline const TAdataDocument* whole = nullptr;
};

QImage Picture(const TShownDocument& document, TViewRange view, const TChannelSet& hidden = {})
{
    QImage image(PictureSize, QImage::Format_RGB32);
    TViewSettings settings{view, false};
    settings.HiddenChannels = hidden;
    PaintWaveforms(image, document, settings);
    return image;
}

struct View {
    const char* Name;
    double First;  // in samples, or in blocks per pixel from the start
    double Width;
    bool InBlocksPerPixel;
};

void PrintTo(const View& view, std::ostream* out)
{
    *out << view.Name;
}

class OverviewPictures : public RampsRecording, public testing::WithParamInterface<View> {};

// Where a column's samples are whole summary blocks (coarse views whose columns begin on a
// block), and in every view finer than a block per pixel, the picture is the whole read's.
TEST_P(OverviewPictures, AreTheWholeReadsPicture)
{
    const View& param = GetParam();
    const double scale = param.InBlocksPerPixel ? static_cast<double>(SummaryBlock) * PlotWidth() : 1;
    const TViewRange view{param.First * scale, (param.First + param.Width) * scale};
    TOverviewDocument document(adata::FindRecording(*first), *first);
    document.RunPass();
    document.LoadDetail(view, PlotWidth(), {0, 1, 2});

    ASSERT_EQ(document.LaneCount(), Lanes);
    EXPECT_TRUE(Picture(document, view) == Picture(*whole, view));
}

// The samples read for the lanes shown, a channel hidden between them, are those the picture
// of the lanes shown needs.
TEST_F(RampsRecording, TheSamplesReadForTheLanesShownAreThoseTheirPictureNeeds)
{
    const TViewRange view{12345.5, 312345.5};
    TChannelSet hidden;
    hidden.set(3);
    TOverviewDocument document(adata::FindRecording(*first), *first);
    document.RunPass();
    document.LoadDetail(view, TPlotLayout(PictureSize.width(), PictureSize.height(), 2).Plot().Width, {0, 2});
    EXPECT_TRUE(Picture(document, view, hidden) == Picture(*whole, view, hidden));
}

INSTANTIATE_TEST_SUITE_P(Views, OverviewPictures,
                         testing::Values(View{"TwoBlocksPerPixel", 0, 2, true}, View{"OneBlockPerPixel", 1, 1, true},
                                         View{"ThreeBlocksPerPixelToTheEnd", 0, 3, true},
                                         View{"DenseFinerThanABlock", 12345.5, 300000, false},
                                         View{"DenseAcrossAPart", 320000, 300000, false},
                                         View{"Sparse", 654321.25, 90, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A second opening of the very same parts takes the first's overview from the cache and draws
// as the first did; parts written since are read again.
TEST_F(RampsRecording, ASecondOpeningTakesTheFirstsOverviewFromTheCache)
{
    const fw::testing::TempFolder cacheFolder;
    const adata::testfiles::TTestCache cache(cacheFolder);
    const TViewRange view{0, 2.0 * SummaryBlock * PlotWidth()};
    TOverviewDocument opened(adata::FindRecording(*first), *first);
    opened.RunPass();
    EXPECT_EQ(LoadCachedOverview(adata::FindRecording(*first)), opened.Overview());

    TOverviewDocument again(adata::FindRecording(*first), *first);
    again.RunPass();
    EXPECT_EQ(again.Overview(), opened.Overview());
    EXPECT_TRUE(Picture(again, view) == Picture(*whole, view));

    const std::string second = adata::PartFileName(*first, 2);
    std::filesystem::last_write_time(fw::testing::TempFolder::FromUtf8(second),
                                     std::filesystem::file_time_type::clock::now());
    EXPECT_EQ(LoadCachedOverview(adata::FindRecording(*first)), std::nullopt);
}

// The view the window and the --png open with, of a recording finer than a block per pixel.
TEST(OverviewPicture, OfASmallRecordingOpensAsTheWholeReadsDoes)
{
    const fw::testing::TempFolder folder;
    const std::string first =
        overviewtesting::WriteParts(folder, {{{2, 1, 5}, {9, 2, -7}, {2, 1, 300}}, {}, {{9, 3, 8}, {2, 0, -300}}});
    TOverviewDocument document(adata::FindRecording(first), first);
    document.RunPass();
    const TViewRange view = FitAll(document.SampleNumberEnd());
    document.LoadDetail(view, TPlotLayout(PictureSize.width(), PictureSize.height(), 2).Plot().Width, {0, 1});
    EXPECT_TRUE(Picture(document, view) == Picture(LoadDocument(first), view));
}

// The status bar's sample is read alone from the parts, and named by its part.
TEST_F(RampsRecording, ASampleAndItsPartAreTheWholeReadsWithoutItsWindow)
{
    TOverviewDocument document(adata::FindRecording(*first), *first);
    document.RunPass();
    for (std::size_t lane = 0; lane < Lanes; ++lane)
        for (const std::size_t n : {std::size_t{0}, std::size_t{70000}, whole->Traces[lane].Size() / 3,
                                    whole->Traces[lane].Size() - 1, whole->Traces[lane].Size()}) {
            EXPECT_EQ(SampleText(document, lane, n), SampleText(*whole, lane, n));
            EXPECT_EQ(document.LanePartName(lane, n), whole->LanePartName(lane, n));
        }
    EXPECT_EQ(FileSummaryText(document), FileSummaryText(*whole));
}

// A fine view drawn before its samples are in shows the summary's blocks, then, once the
// loading thread has read them, the samples.
TEST_F(RampsRecording, AFineViewShowsItsSamplesOnceTheLoadingThreadHasReadThem)
{
    std::promise<void> loaded;
    std::atomic<bool> ended{false};
    TOverviewDocument document(adata::FindRecording(*first), *first, [&] {
        if (!ended.exchange(true))
            loaded.set_value();
    });
    document.RunPass();
    const TViewRange view{500000, 500000 + 100.0 * PlotWidth()};
    const TTraceShape before = document.LaneShape(1, view, PlotWidth());
    EXPECT_FALSE(before.Columns.empty());
    ASSERT_EQ(loaded.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(document.TakeDetailFailure(), nullptr);
    const TTraceShape after = document.LaneShape(1, view, PlotWidth());
    EXPECT_EQ(after.Columns, whole->LaneShape(1, view, PlotWidth()).Columns);
    EXPECT_NE(after.Columns, before.Columns);
}

}  // namespace
}  // namespace adataview
