#pragma once
// Volts from the range texts: the one rule by which the viewer, its exports and the Python
// module turn a sample's signed code into volts. It reads the range text, it is not a
// calibration: "0 10 V" names 0 to 10 V, "10 V" names -10 to +10 V, and the codes are spread
// linearly over that span, the lowest code (-32768) at its minimum and the highest (32767) at
// its maximum. A text of another form gives no volts. No Qt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adata/AdataColumns.h"
#include "adata/AdataFormat.h"

namespace adata {

// The span of volts a range text names.
struct TVoltSpan {
    double Minimum = 0;
    double Maximum = 0;

    bool operator==(const TVoltSpan&) const = default;
};

// "MIN MAX V" (MIN below MAX) or "MAX V" (a positive MAX, from -MAX to MAX): decimal numbers,
// an optional sign and fraction, separated by single spaces; "mV" for millivolts. Nothing for
// any other text.
std::optional<TVoltSpan> ParseRangeText(std::string_view text);

// volts = code * Scale + Offset, in double precision, by every reader alike.
struct TCodeScale {
    double Scale = 0;
    double Offset = 0;

    double Volts(std::int16_t code) const { return code * Scale + Offset; }
};

inline constexpr std::int32_t LowestCode = -32768;
inline constexpr std::int32_t HighestCode = 32767;

TCodeScale CodeScaleOf(const TVoltSpan& span);

// The scale of each range code whose text the header names and parses.
using TCodeScales = std::array<std::optional<TCodeScale>, RangeCodeCount>;
TCodeScales CodeScalesOf(const TAdataHeader& header);

// Why a range code gives no volts, for a warning: "range 9 has no text, so its samples have
// no volts" or "range 2 (\"about 5 V\") is not \"MIN MAX V\" or \"MAX V\", so its samples have
// no volts".
std::string NoVoltsText(std::uint8_t code, const std::optional<std::string>& text);

}  // namespace adata
