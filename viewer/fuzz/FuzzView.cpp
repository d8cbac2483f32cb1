// Fuzz target of the viewer over adata's reading: whatever the chunk reader accepts and adata
// reads into columns goes through the traces (read by channel, which must hold the same rows),
// their pyramids, the shapes of a few views and the CSV text, and stays consistent with
// itself. Then the picture: six bytes after the chunk, when there are, give its width and
// height (16-bit little-endian each, 1 to 16,384) and a lane count and first lane; a layout
// of that many lanes keeps every lane it shows inside its plot, and the document's dense
// traces, drawn into pixels of exactly that size, stay in the lanes shown (AddressSanitizer
// sees a write past the pixels).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
constexpr std::int64_t MaxPixels = 1 << 18;  // keeps each run quick; the sides still reach MaxSide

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

void CheckPicture(const adataview::TAdataDocument& document, int width, int height, std::size_t firstLane)
{
    const adataview::TPlotLayout layout(width, height, document.Traces.size(), firstLane);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const adataview::TPixelBuffer picture{pixels.data(), width, height, width};
    const adataview::TViewRange view = adataview::FitAll(document.SampleNumberEnd());
    for (std::size_t lane = layout.FirstShownLane(); lane < layout.FirstShownLane() + layout.ShownLaneCount(); ++lane) {
        const adataview::TPixelRect rect = layout.Lane(lane);
        const adataview::TTraceShape shape = adataview::ShapeTrace(document.Traces[lane], view, rect.Width);
        const adataview::TMinMax extremes = document.Traces[lane].Extremes();
        if (!shape.Sparse)
            adataview::DrawDenseTrace(picture, shape, rect, adataview::FittedSpan(extremes.Min, extremes.Max), 1);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]
                != 0)
                Require(layout.LaneAt(y) && x >= layout.Plot().Left && x < layout.Plot().Right());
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
    std::size_t total = 0;
    for (const adataview::TChannelTrace& trace : document.Traces) {
        // The trace holds the rows of its channel, in file order.
        std::size_t at = 0;
        for (std::size_t row = 0; row < columns.Size(); ++row)
            if (columns.Channels[row] == trace.Channel) {
                Require(at < trace.Size() && trace.Samples[at] == adata::SignedCode(columns.Samples[row])
                        && trace.RangeCodes[at] == columns.RangeCodes[row]);
                ++at;
            }
        Require(at == trace.Size());
        total += trace.Size();
        Require(trace.Size() > 0 && trace.RangeCodes.size() == trace.Size());
        const auto samples = trace.Samples;
        const adataview::TMinMax all = trace.Extremes();
        Require(all.Min == *std::min_element(samples.begin(), samples.end()));
        Require(all.Max == *std::max_element(samples.begin(), samples.end()));
        for (const int width : {1, 7, 640}) {
            const adataview::TViewRange views[] = {adataview::FitAll(document.SampleNumberEnd()), {0.5, 3.25}};
            for (const adataview::TViewRange& view : views) {
                const adataview::TTraceShape shape = adataview::ShapeTrace(trace, view, width);
                for (const auto& column : shape.Columns)
                    Require(!column
                            || (column->Min >= all.Min && column->Max <= all.Max && column->Min <= column->Max));
            }
        }
    }
    Require(total == columns.Size());

    // The chunk's own bytes end where its head says; the picture's are behind them.
    const std::size_t chunkSize = diffchunks::ChunkHeadSize + fw::GetLE32(data + fw::WordSize);
    if (size - chunkSize >= 6) {
        const std::uint8_t* picture = data + chunkSize;
        const int width = static_cast<int>((picture[0] | picture[1] << 8) % MaxSide) + 1;
        int height = static_cast<int>((picture[2] | picture[3] << 8) % MaxSide) + 1;
        CheckLayout(width, height, picture[4], picture[5]);
        height = static_cast<int>(std::min<std::int64_t>(height, std::max<std::int64_t>(1, MaxPixels / width)));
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
