#pragma once
// Which of a document's traces the lanes show: every channel but those the user hides, in
// channel order. No Qt.

#include <bitset>
#include <cstddef>
#include <vector>

#include "adata/AdataFormat.h"
#include "viewer/ShownDocument.h"

namespace adataview {

using TChannelSet = std::bitset<adata::ChannelCount>;

// The indices of the document's traces (its lanes, ShownDocument.h) that the window's lanes
// show, top to bottom.
std::vector<std::size_t> ShownTraces(const TShownDocument& document, const TChannelSet& hidden);

}  // namespace adataview
