#pragma once
// The --png export: the view the window opens with (every sample, every lane, each lane
// fitted to its own codes) rendered into an image and saved as a PNG file. Needs a
// QGuiApplication, which may run on the offscreen platform.

#include <QImage>
#include <QSize>

#include <string>

#include "viewer/ChannelTraces.h"

namespace adataview {

inline constexpr QSize DefaultPngSize {1200, 800};

QImage RenderOpeningView(const TAdataDocument& document, QSize size);

// Reads fileName and replaces outputFileName with the picture only once it is complete.
// Failures as LoadDocument; EWriteError when the image cannot be encoded.
void ExportPng(const std::string& fileName, const std::string& outputFileName, QSize size);

}  // namespace adataview
