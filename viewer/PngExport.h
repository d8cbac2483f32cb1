#pragma once
// The --png export: the view the window opens with (every sample, every lane, each lane
// fitted to its own codes) rendered into an image and saved as a PNG file. Needs a
// QGuiApplication, which may run on the offscreen platform.

#include <QImage>
#include <QSize>

#include <future>
#include <string>
#include <vector>

#include "framework/FileIdentity.h"
#include "viewer/AdataDocument.h"

namespace adataview {

inline constexpr QSize DefaultPngSize{1200, 800};

QImage RenderOpeningView(const TAdataDocument& document, QSize size);

// Renders document, which may still be loading on another thread (Qt's fonts start
// meanwhile), and replaces outputFileName with the picture only once it is complete; "-"
// writes it to standard output.
// The document's failures come out of it; EWriteError when the image cannot be encoded.
void ExportPng(std::future<TAdataDocument> document, const std::string& outputFileName, QSize size,
               const std::vector<fw::TFileIdentity>& inputs);

}  // namespace adataview
