// The viewer's costs on the largest file (8,388,608 samples, 16 channels): building the
// columns and the traces with their pyramids at load, in samples per second, and a repaint
// of a view 1,600 pixels wide, all samples in view and one sample per pixel column; and the
// repaint of a recording (ADATAVIEW_BENCH_RECORDING names its first part) at three zooms.
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "framework/gui/HeadlessApplication.h"
#include "viewer/AdataDocument.h"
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

// range(0): samples across the view; 0 for all of them.
void Repaint(benchmark::State& state, const TAdataDocument& document)
{
    const TViewRange all = FitAll(document.SampleNumberEnd());
    const double span = state.range(0) == 0 ? all.Width() : static_cast<double>(state.range(0));
    // In the middle of the file, so that the pyramid's ragged ends are met.
    const double first = (all.Width() - span) / 2 + 0.37;
    const TViewSettings settings{state.range(0) == 0 ? all : TViewRange{first, first + span}, false};
    QImage image(ImageWidth, ImageHeight, QImage::Format_RGB32);
    for (auto _ : state)
        PaintWaveforms(image, document, settings);
    state.SetLabel(state.range(0) == 0 ? "zoomed out" : state.range(0) == ViewWidth ? "1:1" : "mid zoom");
}

void BM_Repaint(benchmark::State& state)
{
    Repaint(state, Document());
}
// Wall-clock time: a repaint of a large document shapes its lanes on two threads.
BENCHMARK(BM_Repaint)->Arg(0)->Arg(ViewWidth)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RecordingRepaint(benchmark::State& state)
{
    const char* firstPart = std::getenv("ADATAVIEW_BENCH_RECORDING");
    if (firstPart == nullptr) {
        state.SkipWithError("ADATAVIEW_BENCH_RECORDING names no recording");
        return;
    }
    static const TAdataDocument document = LoadDocument(firstPart);
    Repaint(state, document);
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
