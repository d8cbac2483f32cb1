// Fuzz target of the viewer's reading: whatever the chunk reader accepts is read into
// columns or refused with EAdataError; what is read goes through the traces (read by channel,
// which must hold the same rows), their pyramids, the shapes of a few views and the CSV text,
// and stays consistent with itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "container/DIFFChunks.h"
#include "viewer/ChannelTraces.h"
#include "viewer/CsvExport.h"
#include "viewer/TraceShape.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<diffchunks::TDIFFChunk> chunk;
    try {
        chunk = diffchunks::TDIFFChunk::CreateFromString(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const diffchunks::EDIFFBufferError&) {
        return 0;
    }
    adata::TAdataColumns columns;
    try {
        columns = adata::ReadAdataColumns(*chunk, "fuzz.adata");
    } catch (const adata::EAdataError&) {
        return 0;
    }
    Require(columns.Size() * 4 == chunk->Data.size());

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
            const adataview::TViewRange views[] = {adataview::FitAll(document.SampleNumberEnd()),
                                                   {0.5, 3.25}};
            for (const adataview::TViewRange& view : views) {
                const adataview::TTraceShape shape = adataview::ShapeTrace(trace, view, width);
                for (const auto& column : shape.Columns)
                    Require(!column || (column->Min >= all.Min && column->Max <= all.Max && column->Min <= column->Max));
            }
        }
    }
    Require(total == columns.Size());

    fw::TStringStream csv;
    adataview::WriteCsv(columns, csv);
    Require(static_cast<std::size_t>(std::count(csv.DataString().begin(), csv.DataString().end(), '\n'))
            == columns.Size() + 1);
    return 0;
}
