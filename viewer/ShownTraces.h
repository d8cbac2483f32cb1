#pragma once
// Which of a document's traces the lanes show: every channel but those the user hides, in
// channel order. No Qt.

#include <bitset>
#include <cstddef>
#include <vector>

#include "adata/AdataFormat.h"
#include "viewer/AdataDocument.h"

namespace adataview {

using TChannelSet = std::bitset<adata::ChannelCount>;

// The indices into document.Traces of the lanes shown, top to bottom.
std::vector<std::size_t> ShownTraces(const TAdataDocument& document, const TChannelSet& hidden);

}  // namespace adataview
