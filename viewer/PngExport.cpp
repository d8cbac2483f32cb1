#include "viewer/PngExport.h"

#include <QFontMetrics>

#include "framework/Exception.h"
#include "framework/LargeVector.h"
#include "viewer/AdataDocument.h"
#include "viewer/AdataDocument.h"
#include "viewer/ExportOutput.h"
#include "viewer/OverviewDocument.h"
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
    auto* pixels = new fw::TLargeVector<uchar>(static_cast<std::size_t>(bytesPerLine * size.height()));
    return QImage(
        pixels->data(), size.width(), size.height(), bytesPerLine, QImage::Format_RGB32,
        [](void* buffer) { delete static_cast<fw::TLargeVector<uchar>*>(buffer); }, pixels);
}

}  // namespace

QImage RenderOpeningView(const TShownDocument& document, QSize size)
{
    QImage image = LargeImage(size);
    PaintWaveforms(image, document, {FitAll(document.SampleNumberEnd()), false});
    return image;
}

std::unique_ptr<TShownDocument> OpeningViewDocument(const adata::TRecording& recording, const std::string& fileName,
                                                    QSize size)
{
    const auto plotWidth = [size](const TShownDocument& document) {
        return TPlotLayout(size.width(), size.height(), document.LaneCount()).Plot().Width;
    };
    auto overview = std::make_unique<TOverviewDocument>(recording, fileName);
    if (overview->Totals().SampleCount <= WholeReadWords) {
        auto whole = std::make_unique<TAdataDocument>(LoadDocument(recording, fileName));
        if (static_cast<double>(whole->SampleNumberEnd()) / plotWidth(*whole) < static_cast<double>(SummaryBlock))
            return whole;
    }
    overview->RunPass();
    const TPlotLayout layout(size.width(), size.height(), overview->LaneCount());
    overview->LoadDetail(FitAll(overview->SampleNumberEnd()), layout.Plot().Width, layout.FirstShownLane(),
                         layout.ShownLaneCount());
    return overview;
}

void ExportPng(std::future<std::unique_ptr<TShownDocument>> document, const std::string& outputFileName, QSize size,
               const std::vector<fw::TFileIdentity>& inputs)
{
    // Fontconfig reading its configuration and the font file opening take tens of
    // milliseconds, which the font's first measurement spends while the document loads.
    QFontMetrics(LabelFont()).height();
    const QImage image = RenderOpeningView(*document.get(), size);
    const std::optional<std::string> bytes = EncodePng(image);
    if (!bytes)
        throw fw::EWriteError();
    WriteExportOutput(outputFileName, inputs,
                      [&bytes](fw::TStream& output) { output.WriteBuffer(bytes->data(), bytes->size()); });
}

}  // namespace adataview
