#pragma once
// Paints a view of an ADATA document: one lane per channel shown with its label and its axis
// in volts or codes, the traces, the horizontal axis in sample numbers or seconds, and the
// cursors. The window paints with it and the --png export
// renders with it, so the picture is the same. Qt's painting only, no widgets.

#include <QColor>
#include <QFont>
#include <QString>

#include <cstddef>
#include <optional>

#include "viewer/ShownDocument.h"
#include "viewer/Cursors.h"
#include "viewer/PlotLayout.h"
#include "viewer/ShownTraces.h"
#include "viewer/ViewRange.h"

class QImage;

namespace adataview {

inline const QColor TraceColour{0x1F, 0x5F, 0xA8};

struct TViewSettings {
    TViewRange View;
    bool FullCodeRange = false;                       // every lane spans all 16-bit codes instead of its own extremes
    std::size_t FirstLane = 0;                        // the first lane shown when not all fit
    bool RawCodes = false;                            // every lane's axis in codes, also where its range gives volts
    std::optional<double> SampleRate = std::nullopt;  // in Hz: the horizontal axis reads in seconds
    TChannelSet HiddenChannels{};
    int LaneHeight = 0;  // the rows of each lane's trace; 0 shares the picture's height
    TCursors Cursors{};
};

// The font of the picture's texts.
QFont LabelFont();

// The span the lane of the document's trace shows under settings.
TCodeSpan LaneSpan(const TShownDocument& document, std::size_t trace, const TViewSettings& settings);

// How image lays out the lanes of document shown under settings: lane i of the layout shows
// the trace ShownTraces(document, settings.HiddenChannels)[i].
TPlotLayout WaveformLayout(const QImage& image, const TShownDocument& document, const TViewSettings& settings);

// Paints the whole picture into image (Format_RGB32, of any size, nothing drawn outside it),
// laid out by WaveformLayout; when not every lane fits, a note says how many are shown.
void PaintWaveforms(QImage& image, const TShownDocument& document, const TViewSettings& settings);

// "35 of 128 channels shown".
QString ShownLanesNote(const TPlotLayout& layout);

}  // namespace adataview
