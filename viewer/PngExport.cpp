/*
 * Turns a recording into a PNG in three steps: choose a document to draw from, paint its opening
 * view into an image, then encode and write that image. OpeningViewDocument makes the document and
 * RenderOpeningView paints it; ExportPng joins them through a future, so the loading can run on
 * another thread. An overview document has samples loaded only for the lanes and width of one
 * layout, so the size and hidden set given when it is made should be those it is painted with.
 */
#include "viewer/PngExport.h"

#include <QFontMetrics>

#include "framework/Exception.h"
#include "framework/LargeVector.h"
#include "viewer/AdataDocument.h"
#include "viewer/ExportOutput.h"
#include "viewer/OverviewDocument.h"
#include "viewer/PlotLayout.h"
#include "viewer/PngEncoder.h"
#include "viewer/WaveformPainter.h"

namespace adataview {

namespace {

// Pixels in huge pages: the first painting would otherwise fault the image's megabytes in
// 4 KiB at a time, which costs more than the painting.
QImage LargeImage(QSize size)
{
    const qsizetype bytesPerLine = 4 * static_cast<qsizetype>(size.width());
    // The QImage below only borrows these pixels, so the vector lives on the heap and goes with
    // it. The widened line length keeps the product out of int range limits: 1200 x 800 gives
    // lines of 4800 bytes and 3840000 bytes in all.
    auto* pixels = new fw::TLargeVector<uchar>(static_cast<std::size_t>(bytesPerLine * size.height()));
    // Qt runs the lambda with the vector as its argument when the last QImage sharing the pixels
    // is gone, so copies of the image stay valid after this function returns.
    return QImage(
        pixels->data(), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
        [](void* buffer) { delete static_cast<fw::TLargeVector<uchar>*>(buffer); }, pixels);
}

}  // namespace

QImage RenderOpeningView(const TShownDocument& document, QSize size, const TChannelSet& hidden)
{
    QImage image = LargeImage(size);
    TViewSettings settings{FitAll(document.SampleNumberEnd()), false};
    settings.HiddenChannels = hidden;
    PaintWaveforms(image, document, settings);
    return image;
}

std::unique_ptr<TShownDocument> OpeningViewDocument(const adata::TRecording& recording, const std::string& fileName,
                                                    QSize size, const TChannelSet& hidden)
{
    const auto plotWidth = [size](const TShownDocument& document) {
        return TPlotLayout(size.width(), size.height(), document.LaneCount()).Plot().Width;
    };
    auto overview = std::make_unique<TOverviewDocument>(recording, fileName);
    if (overview->Totals().SampleCount <= WholeReadWords) {
        // The test for a fine enough view comes after the load, as it takes the longest lane from
        // the loaded document. With a plot 1000 pixels wide, a lane of 1023999 samples is returned
        // whole, while 1024000 make exactly 1024 per pixel and go on to the overview.
        auto whole = std::make_unique<TAdataDocument>(LoadDocument(recording, fileName));
        if (static_cast<double>(whole->SampleNumberEnd()) / plotWidth(*whole) < static_cast<double>(SummaryBlock))
            return whole;
    }
    // The pass comes before the calls below because they take the lanes and the end of the sample
    // numbers from the overview.
    overview->RunPass();
    const std::vector<std::size_t> traces = ShownTraces(*overview, hidden);
    const TPlotLayout layout(size.width(), size.height(), traces.size());
    // Hidden traces are already dropped, so the layout's lane positions index traces, not the
    // document's lanes. Samples are loaded just for the run of lanes that the layout shows at this
    // size.
    const auto first = traces.begin() + static_cast<std::ptrdiff_t>(layout.FirstShownLane());
    overview->LoadDetail(FitAll(overview->SampleNumberEnd()), layout.Plot().Width,
                         {first, first + static_cast<std::ptrdiff_t>(layout.ShownLaneCount())});
    return overview;
}

TChannelSet ExportPng(std::future<std::unique_ptr<TShownDocument>> document, const std::string& outputFileName,
                      QSize size, const std::vector<fw::TFileIdentity>& inputs, const TChannelSet& hidden)
{
    // Fontconfig reading its configuration and the font file opening take tens of
    // milliseconds, which the font's first measurement spends while the document loads.
    QFontMetrics(LabelFont()).height();
    // Waits for the loading to end and rethrows its exception here, before the output is touched.
    const std::unique_ptr<TShownDocument> shown = document.get();
    const QImage image = RenderOpeningView(*shown, size, hidden);
    // The whole PNG is made in memory first, so a failed encoding throws before WriteExportOutput
    // is reached.
    const std::optional<std::string> bytes = EncodePng(image);
    if (!bytes)
        throw fw::EWriteError();
    WriteExportOutput(outputFileName, inputs,
                      [&bytes](fw::TStream& output) { output.WriteBuffer(bytes->data(), bytes->size()); });
    TChannelSet held;
    for (std::size_t lane = 0; lane < shown->LaneCount(); ++lane)
        held.set(shown->LaneChannel(lane));
    return held;
}

}  // namespace adataview
