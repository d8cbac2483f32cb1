#include "viewer/PngExport.h"

#include <QBuffer>
#include <QByteArray>

#include "framework/Exception.h"
#include "framework/ReplaceFileStream.h"
#include "viewer/WaveformPainter.h"

namespace adataview {

namespace {

// Qt's PNG quality runs against zlib's level: 80 is level 1. The picture is flat colour
// and lines, which the fastest level packs nearly as well as the default, in a fraction of
// its time.
constexpr int PngQuality = 80;

}  // namespace

QImage RenderOpeningView(const TAdataDocument& document, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    PaintWaveforms(image, document, {FitAll(document.SampleNumberEnd()), false});
    return image;
}

void ExportPng(const std::string& fileName, const std::string& outputFileName, QSize size)
{
    const QImage image = RenderOpeningView(LoadDocument(fileName), size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", PngQuality))
        throw fw::EWriteError();
    fw::TReplaceFileStream output(outputFileName);
    output.WriteBuffer(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    output.Commit();
}

}  // namespace adataview
