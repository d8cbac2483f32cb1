#pragma once
// Seconds from sample numbers, once the user gives the sample rate: sample n lies at n / rate.
// The horizontal axis then reads in s, ms, µs or ns, the unit chosen from the span in view
// as a logic analyser's ruler chooses it, and the status bar and the cursors give times in
// the same units. Texts are UTF-8. No Qt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/ViewRange.h"

namespace adataview {

struct TTimeUnit {
    const char* Name;  // "s", "ms", "µs", "ns"
    int Exponent;      // of ten: 0, -3, -6, -9
};

// The largest unit of which seconds (its size, of either sign) holds at least one; ns below.
TTimeUnit TimeUnitFor(double seconds);

struct TTimeTick {
    double SampleNumber = 0;
    std::string Label;  // "1.5 ms"
};

// The labelled ticks of a view at rate samples a second, across pixels, at least minSpacing
// pixels apart, all in the unit of the span in view.
std::vector<TTimeTick> TimeTicks(TViewRange view, double rate, int pixels, int minSpacing);

// "1.25 ms", "411.333 s": six significant digits at most, in the unit of its own size.
std::string SecondsText(double seconds);

// A rate as the user types it, in Hz: a decimal number above 0, "2.5e6" too; nothing for any
// other text.
std::optional<double> ParseSampleRate(std::string_view text);

}  // namespace adataview
