// Fuzz target of the viewer over adata's reading: whatever the chunk reader accepts and adata
// reads into columns goes through the traces (read by channel, which must hold the same rows),
// their pyramids, the shapes of a few views and the CSV text, and stays consistent with
// itself. Then the picture: six bytes after the chunk, when there are, give its width and
// height (16-bit little-endian each, 1 to 16,384) and a lane count and first lane; a layout
// of that many lanes keeps every lane it shows inside its plot, and the document's dense
// traces, drawn into pixels of exactly the picture's size kept small (SmallPicture), stay in
// the lanes shown (AddressSanitizer sees a write past the pixels).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "adata/testing/FuzzInputs.h"
#include "container/DIFFFormat.h"
#include "framework/LittleEndian.h"
#include "viewer/AdataDocument.h"
#include "viewer/CsvExport.h"
#include "viewer/DenseTrace.h"
#include "viewer/PlotLayout.h"
#include "viewer/TraceShape.h"

namespace {

using adata::testfiles::Require;

constexpr int MaxSide = 16384;

// The picture drawn is kept small: filling and checking its pixels and shaping a trace for
// each lane's columns take a run's time, and a small picture meets every rule a large one
// does. It has room for a plot of 32 columns beside the labels and for three lanes; a narrower
// or lower one puts the plot partly outside its pixels, which the drawing must clip. The
// layout alone still takes sides up to MaxSide.
constexpr int MaxPictureWidth = adataview::TPlotLayout::LabelWidth + adataview::TPlotLayout::Margin + 32;
constexpr int MaxPictureHeight = adataview::TPlotLayout::Margin + adataview::TPlotLayout::AxisHeight
    + 3 * (adataview::TPlotLayout::LabelHeight + adataview::TPlotLayout::MinLaneHeight)
    + 2 * adataview::TPlotLayout::LaneGap;

// The picture drawn for a layout of width and height.
std::pair<int, int> SmallPicture(int width, int height)
{
    return {std::min(width, MaxPictureWidth), std::min(height, MaxPictureHeight)};
}

// The widths traces are shaped in: 1 to 64 columns, the input's last byte choosing, so that
// across the inputs a view of many samples is shaped in columns of one sample and of several,
// without every input paying for each width.
int ShapeWidth(const std::uint8_t* data, std::size_t size)
{
    constexpr int WidestShape = 64;
    return 1 + data[size - 1] % WidestShape;
}

void CheckLayout(int width, int height, std::size_t laneCount, std::size_t firstLane)
{
    const adataview::TPlotLayout layout(width, height, laneCount, firstLane);
    const adataview::TPixelRect& plot = layout.Plot();
    Require(layout.ShownLaneCount() == std::min(laneCount, layout.LanesThatFit()));
    Require(layout.FirstShownLane() + layout.ShownLaneCount() <= laneCount);
    int below = plot.Top;
    for (std::size_t lane = layout.FirstShownLane(); lane < layout.FirstShownLane() + layout.ShownLaneCount(); ++lane) {
        const adataview::TPixelRect rect = layout.Lane(lane);
        Require(rect.Left == plot.Left && rect.Width == plot.Width && rect.Height >= 1);
        Require(rect.Top >= below && rect.Bottom() <= plot.Bottom());
        Require(layout.LaneAt(rect.Top) == lane);
        below = rect.Bottom();
    }
}

void CheckPicture(const adataview::TAdataDocument& document, int layoutWidth, int layoutHeight, std::size_t firstLane)
{
    const auto [width, height] = SmallPicture(layoutWidth, layoutHeight);
    const adataview::TPlotLayout layout(width, height, document.Traces.size(), firstLane);
    // Exactly the picture's pixels, zeroed by one memset.
    const auto pixels =
        std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const adataview::TPixelBuffer picture{pixels.get(), width, height, width};
    const adataview::TViewRange view = adataview::FitAll(document.SampleNumberEnd());
    for (std::size_t lane = layout.FirstShownLane(); lane < layout.FirstShownLane() + layout.ShownLaneCount(); ++lane) {
        const adataview::TPixelRect rect = layout.Lane(lane);
        const adataview::TTraceShape shape = adataview::ShapeTrace(document.Traces[lane], view, rect.Width);
        const adataview::TMinMax extremes = document.Traces[lane].Extremes();
        if (!shape.Sparse)
            adataview::DrawDenseTrace(picture, shape, rect, adataview::FittedSpan(extremes.Min, extremes.Max), 1);
    }
    const adataview::TPixelRect& plot = layout.Plot();
    for (int y = 0; y < height; ++y) {
        const bool inLane = layout.LaneAt(y).has_value();
        const std::uint32_t* row = pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x)
            if (row[x] != 0)
                Require(inLane && x >= plot.Left && x < plot.Right());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto chunk = adata::testfiles::FuzzChunk(data, size);
    if (!chunk)
        return 0;
    const std::optional<adata::TAdataColumns> read = adata::testfiles::FuzzColumns(*chunk);
    if (!read)
        return 0;
    const adata::TAdataColumns& columns = *read;
    Require(columns.Size() * fw::WordSize == chunk->Data.size());

    const adataview::TAdataDocument document =
        adataview::TAdataDocument("fuzz.adata", adata::ReadAdataChannelColumns(*chunk, "fuzz.adata"));
    // Each trace holds the rows of its channel, in file order: one pass over the rows, with a
    // place in each channel's trace.
    std::array<const adataview::TChannelTrace*, adata::ChannelCount> traceOf{};
    for (const adataview::TChannelTrace& trace : document.Traces) {
        Require(traceOf[trace.Channel] == nullptr);
        traceOf[trace.Channel] = &trace;
    }
    std::array<std::size_t, adata::ChannelCount> at{};
    for (std::size_t row = 0; row < columns.Size(); ++row) {
        const adataview::TChannelTrace* trace = traceOf[columns.Channels[row]];
        std::size_t& place = at[columns.Channels[row]];
        Require(trace != nullptr && place < trace->Size()
                && trace->Samples[place] == adata::SignedCode(columns.Samples[row])
                && trace->RangeCodes[place] == columns.RangeCodes[row]);
        ++place;
    }
    const adataview::TViewRange views[] = {adataview::FitAll(document.SampleNumberEnd()), {0.5, 3.25}};
    const int shapeWidth = ShapeWidth(data, size);
    std::size_t total = 0;
    for (const adataview::TChannelTrace& trace : document.Traces) {
        Require(at[trace.Channel] == trace.Size());
        total += trace.Size();
        Require(trace.Size() > 0 && trace.RangeCodes.size() == trace.Size());
        const auto samples = trace.Samples;
        const adataview::TMinMax all = trace.Extremes();
        Require(all.Min == *std::min_element(samples.begin(), samples.end()));
        Require(all.Max == *std::max_element(samples.begin(), samples.end()));
        for (const adataview::TViewRange& view : views) {
            const adataview::TTraceShape shape = adataview::ShapeTrace(trace, view, shapeWidth);
            for (const auto& column : shape.Columns)
                Require(!column || (column->Min >= all.Min && column->Max <= all.Max && column->Min <= column->Max));
        }
    }
    Require(total == columns.Size());

    // The chunk's own bytes end where its head says; the picture's are behind them.
    const std::size_t chunkSize = diffchunks::ChunkHeadSize + fw::GetLE32(data + fw::WordSize);
    if (size - chunkSize >= 6) {
        const std::uint8_t* picture = data + chunkSize;
        const int width = static_cast<int>((picture[0] | picture[1] << 8) % MaxSide) + 1;
        const int height = static_cast<int>((picture[2] | picture[3] << 8) % MaxSide) + 1;
        CheckLayout(width, height, picture[4], picture[5]);
        CheckPicture(document, width, height, picture[5]);
    } else {
        for (const auto& [width, height] : {std::pair{1, 1}, std::pair{69, 27}, std::pair{1200, 60}}) {
            CheckLayout(width, height, document.Traces.size(), 0);
            CheckPicture(document, width, height, 0);
        }
    }

    fw::TStringStream csv;
    adataview::WriteCsv(columns, csv);
    Require(static_cast<std::size_t>(std::count(csv.DataString().begin(), csv.DataString().end(), '\n'))
            == columns.Size() + 1);
    return 0;
}
