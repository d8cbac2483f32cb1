#pragma once
// The texts of the viewer's status bar, as pure functions of the document. No Qt.

#include <cstddef>
#include <optional>
#include <string>

#include "viewer/ShownDocument.h"

namespace adataview {

// "Channel 3, sample 1234: code -26347 (0x991D), -8.0404 V, range 1 (10 V)", with the time
// after the sample number at a sample rate, "sample 1234 (1.234 s)", and "no volts" for a
// range whose text gives none; a sample number past the channel's last sample gives
// "Channel 3, sample 5000: no sample". UTF-8, the header's range texts read as 8-bit text.
std::string SampleText(const TShownDocument& document, std::size_t trace, std::size_t sampleNumber,
                       std::optional<double> rate = std::nullopt);

// "4096 scans, 32768 samples", and " in 32 parts" for a recording of several; a file without
// samples says so.
std::string FileSummaryText(const TShownDocument& document);

}  // namespace adataview
