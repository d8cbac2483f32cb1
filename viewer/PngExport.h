#pragma once
// The --png export: the view the window opens with (every sample, every lane, each lane
// fitted to its own codes) rendered into an image from the recording's overview and saved as
// a PNG file. Needs a QGuiApplication, which may run on the offscreen platform.

#include <QImage>
#include <QSize>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "adata/AdataRecording.h"
#include "framework/FileIdentity.h"
#include "viewer/ShownDocument.h"
#include "viewer/ShownTraces.h"

namespace adataview {

inline constexpr QSize DefaultPngSize{1200, 800};

// The picture of document, whose samples that the view needs are at hand, without the lanes
// of the hidden channels.
QImage RenderOpeningView(const TShownDocument& document, QSize size, const TChannelSet& hidden = {});

// What the picture of the recording's opening view in size is drawn from: the recording read
// whole where that view is finer than a summary block per pixel in a recording of at most
// WholeReadWords words (the window's picture then is of every sample too, and a whole read is
// the quicker), its overview otherwise, with the samples the view needs read. Failures as
// LoadDocument and RunPass. The samples are read for the lanes of the channels not hidden.
inline constexpr std::uint64_t WholeReadWords = std::uint64_t{1} << 26;  // 256 MiB of data
std::unique_ptr<TShownDocument> OpeningViewDocument(const adata::TRecording& recording, const std::string& fileName,
                                                    QSize size, const TChannelSet& hidden);

// Renders document without the hidden channels' lanes, the document maybe still read on
// another thread (Qt's fonts start meanwhile), and replaces outputFileName with the picture
// only once it is complete; "-" writes it to standard output. Gives the channels the document
// holds, hidden or not.
// The document's failures come out of it; EWriteError when the image cannot be encoded.
TChannelSet ExportPng(std::future<std::unique_ptr<TShownDocument>> document, const std::string& outputFileName,
                      QSize size, const std::vector<fw::TFileIdentity>& inputs, const TChannelSet& hidden);

}  // namespace adataview
