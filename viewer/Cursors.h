#pragma once
// The two cursors of the window, A and B, at sample numbers, and what they measure between
// them on the trace of the lane last clicked: the time (at a sample rate) or the sample
// count, and the change in volts or, where a sample has none or codes are asked for, in
// codes. No Qt.

#include <cstddef>
#include <optional>
#include <string>

#include "viewer/ShownDocument.h"

namespace adataview {

struct TCursors {
    std::optional<std::size_t> A;
    std::optional<std::size_t> B;
    std::size_t Trace = 0;  // whose values they measure

    bool operator==(const TCursors&) const = default;
};

// "A–B: Δ 1.25 ms (1250 samples), ΔV 0.4200 V on channel 3"; "Δcode 1234" for codes;
// "A: sample 1234 (1.234 s)" while one alone is placed; empty for none. UTF-8.
std::string CursorText(const TShownDocument& document, const TCursors& cursors, std::optional<double> rate,
                       bool rawCodes);

}  // namespace adataview
