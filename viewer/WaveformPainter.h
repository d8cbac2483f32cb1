#pragma once
// Paints a view of an ADATA document: one lane per channel with its label and code span,
// the traces, and the sample-number axis. The window paints with it and the --png export
// renders with it, so the picture is the same. Qt's painting only, no widgets.

#include <QColor>
#include <QFont>
#include <QString>

#include <cstddef>

#include "viewer/AdataDocument.h"
#include "viewer/PlotLayout.h"
#include "viewer/ViewRange.h"

class QImage;

namespace adataview {

inline const QColor TraceColour{0x1F, 0x5F, 0xA8};

struct TViewSettings {
    TViewRange View;
    bool FullCodeRange = false;  // every lane spans all 16-bit codes instead of its own extremes
    std::size_t FirstLane = 0;   // the first lane shown when not all fit
};

// The font of the picture's texts.
QFont LabelFont();

// The span lane shows for trace under settings.
TCodeSpan LaneSpan(const TChannelTrace& trace, const TViewSettings& settings);

// How image lays out document's lanes under settings.
TPlotLayout WaveformLayout(const QImage& image, const TAdataDocument& document, const TViewSettings& settings);

// Paints the whole picture into image (Format_RGB32, of any size, nothing drawn outside it),
// laid out by WaveformLayout; when not every lane fits, a note says how many are shown.
void PaintWaveforms(QImage& image, const TAdataDocument& document, const TViewSettings& settings);

// "35 of 128 channels shown".
QString ShownLanesNote(const TPlotLayout& layout);

}  // namespace adataview
