// The viewer's costs on the largest file (8,388,608 samples, 16 channels): building the
// columns and the traces with their pyramids at load, in samples per second, and a repaint
// of a view 1,600 pixels wide, all samples in view and one sample per pixel column; and of
// a recording (ADATAVIEW_BENCH_RECORDING names its first part) drawn from its overview: the
// first picture after the window opens it, the whole overview, a second opening from the
// readers' cache, and repaints at three zooms during the pass and after it.
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <thread>

#include "framework/gui/HeadlessApplication.h"
#include "adata/AdataRecording.h"
#include "viewer/AdataDocument.h"
#include "viewer/OverviewDocument.h"
#include "viewer/PlotLayout.h"
#include "viewer/WaveformPainter.h"
#include "viewer/bench/BenchAdata.h"

namespace {

using namespace adataview;

constexpr int ViewWidth = 1600;
constexpr int ImageWidth = ViewWidth + TPlotLayout::LabelWidth + TPlotLayout::Margin;
constexpr int ImageHeight = 900;

const diffchunks::TDIFFChunk& Chunk()
{
    static const auto chunk = bench::LargestAdataChunk();
    return *chunk;
}

const TAdataDocument& Document()
{
    static const TAdataDocument document("bench.adata", adata::ReadAdataChannelColumns(Chunk(), "bench.adata"));
    return document;
}

void BM_ColumnsAndPyramid(benchmark::State& state)
{
    const diffchunks::TDIFFChunk& chunk = Chunk();
    for (auto _ : state) {
        const TAdataDocument document("bench.adata", adata::ReadAdataChannelColumns(chunk, "bench.adata"));
        benchmark::DoNotOptimize(document.Traces.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * bench::SampleCount));
}
BENCHMARK(BM_ColumnsAndPyramid)->Unit(benchmark::kMillisecond);

// range(0): samples across the view; 0 for all of them. The view, in the middle of the
// document, so that the pyramid's ragged ends are met.
TViewSettings ViewOf(const benchmark::State& state, const TShownDocument& document)
{
    const TViewRange all = FitAll(document.SampleNumberEnd());
    const double span = state.range(0) == 0 ? all.Width() : static_cast<double>(state.range(0));
    const double first = (all.Width() - span) / 2 + 0.37;
    return {state.range(0) == 0 ? all : TViewRange{first, first + span}, false};
}

const char* ZoomLabel(const benchmark::State& state)
{
    return state.range(0) == 0 ? "zoomed out" : state.range(0) == ViewWidth ? "1:1" : "mid zoom";
}

void Repaint(benchmark::State& state, const TShownDocument& document)
{
    const TViewSettings settings = ViewOf(state, document);
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state)
        PaintWaveforms(image, document, settings);
    state.SetLabel(ZoomLabel(state));
}

void BM_Repaint(benchmark::State& state)
{
    Repaint(state, Document());
}
// Wall-clock time: a repaint of a large document shapes its lanes on two threads.
BENCHMARK(BM_Repaint)->Arg(0)->Arg(ViewWidth)->Unit(benchmark::kMillisecond)->UseRealTime();

const char* RecordingName(benchmark::State& state)
{
    const char* firstPart = std::getenv("ADATAVIEW_BENCH_RECORDING");
    if (firstPart == nullptr)
        state.SkipWithError("ADATAVIEW_BENCH_RECORDING names no recording");
    return firstPart;
}

std::unique_ptr<TOverviewDocument> OpenRecording(const char* firstPart)
{
    return std::make_unique<TOverviewDocument>(adata::FindRecording(firstPart), firstPart);
}

// From the window's opening of the recording until shown says there is a picture to paint,
// to the painted picture.
void OpeningToPicture(benchmark::State& state, const char* firstPart,
                      const std::function<bool(const TOverviewDocument&)>& shown)
{
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        auto document = OpenRecording(firstPart);
        document->StartPass();
        while (!document->Refresh() || !shown(*document))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        PaintWaveforms(image, *document, {FitAll(document->SampleNumberEnd()), false});
        state.PauseTiming();
        document.reset();  // the pass stopped
        state.ResumeTiming();
    }
}

// The first picture of what has been read.
void BM_RecordingFirstPicture(benchmark::State& state)
{
    if (const char* firstPart = RecordingName(state))
        OpeningToPicture(state, firstPart, [](const TOverviewDocument& document) { return document.LaneCount() != 0; });
}
BENCHMARK(BM_RecordingFirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole overview: the window's pass over every word.
void BM_RecordingOverview(benchmark::State& state)
{
    const char* firstPart = RecordingName(state);
    if (firstPart == nullptr)
        return;
    for (auto _ : state)
        OpenRecording(firstPart)->RunPass();
}
BENCHMARK(BM_RecordingOverview)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second opening, with the overview the first kept in the readers' cache (where the
// environment leaves it on): the first picture of the whole.
void BM_RecordingSecondOpening(benchmark::State& state)
{
    const char* firstPart = RecordingName(state);
    if (firstPart == nullptr)
        return;
    OpenRecording(firstPart)->RunPass();
    OpeningToPicture(state, firstPart, [](const TOverviewDocument& document) { return document.State().Complete; });
}
BENCHMARK(BM_RecordingSecondOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

// Repaints while the pass goes on, as the window's timer makes them, each from what is in.
void BM_RecordingRepaintDuringPass(benchmark::State& state)
{
    const char* firstPart = RecordingName(state);
    if (firstPart == nullptr)
        return;
    auto document = OpenRecording(firstPart);
    document->StartPass();
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        document->Refresh();
        if (document->State().Complete) {  // another opening, so that every paint is during a pass
            document = OpenRecording(firstPart);
            document->StartPass();
            while (document->LaneCount() == 0)
                document->Refresh();
        }
        const TViewSettings settings = ViewOf(state, *document);
        state.ResumeTiming();
        PaintWaveforms(image, *document, settings);
    }
    state.SetLabel(ZoomLabel(state));
}
BENCHMARK(BM_RecordingRepaintDuringPass)
    ->Arg(0)
    ->Arg(1 << 20)
    ->Arg(ViewWidth)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

// Repaints once the overview is whole and the view's samples are in.
void BM_RecordingRepaint(benchmark::State& state)
{
    const char* firstPart = RecordingName(state);
    if (firstPart == nullptr)
        return;
    static const std::unique_ptr<TOverviewDocument> document = [firstPart] {
        auto opened = OpenRecording(firstPart);
        opened->RunPass();
        return opened;
    }();
    const TViewSettings settings = ViewOf(state, *document);
    const int width = TPlotLayout(ImageWidth, ImageHeight, document->LaneCount()).Plot().Width;
    std::vector<std::size_t> lanes(document->LaneCount());
    std::iota(lanes.begin(), lanes.end(), std::size_t{0});
    document->LoadDetail(settings.View, width, lanes);
    Repaint(state, *document);
}
BENCHMARK(BM_RecordingRepaint)->Arg(0)->Arg(1 << 20)->Arg(ViewWidth)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    const fw::gui::THeadlessApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
