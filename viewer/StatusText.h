#pragma once
// The texts of the viewer's status bar, as pure functions of the document. No Qt.

#include <cstddef>
#include <string>

#include "viewer/AdataDocument.h"

namespace adataview {

// "Channel 3, sample 1234: code -1234 (0xFB2E), range 1 (10 V)"; a sample number past the
// channel's last sample gives "Channel 3, sample 5000: no sample".
std::string SampleText(const TAdataDocument& document, std::size_t lane, std::size_t sampleNumber);

// "4096 scans, 32768 samples", and " in 32 parts" for a recording of several; a file without
// samples says so.
std::string FileSummaryText(const TAdataDocument& document);

}  // namespace adataview
