#pragma once
// One sample of a trace as the status bar and the cursors read it: its code, its range code
// and its volts by that range's text (adata/AdataVolts.h), and the text of a value in volts.
// No Qt.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "adata/AdataVolts.h"
#include "viewer/ShownDocument.h"

namespace adataview {

struct TSampleValue {
    std::int16_t Code = 0;
    std::uint8_t Range = 0;
    std::optional<double> Volts;  // nothing where the range's text gives none
};

// The scale of each range code of the document's header.
adata::TCodeScales CodeScalesOf(const TShownDocument& document);

// The sample of the document's trace at sampleNumber; nothing past the trace's end.
std::optional<TSampleValue> SampleValueAt(const TShownDocument& document, std::size_t trace, std::size_t sampleNumber,
                                          const adata::TCodeScales& scales);

// "-8.0404 V", at decimals; no sign on a value that rounds to zero.
std::string VoltsText(double volts, int decimals);
// To the decimal at which one code of the range moves the value: 4 for "10 V".
int VoltsDecimals(const adata::TCodeScale& scale);

}  // namespace adataview
