/*
 * Turns a header's range texts into linear scales from signed codes to volts. A text is split at
 * its spaces, its last word gives the unit and the others one or two limits; the span they form
 * becomes a scale and an offset. A text that fails at any step yields no scale rather than an
 * error.
 */
#include "adata/AdataVolts.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace adata {
namespace {

// A decimal number as the range texts write it: an optional '-' or '+', digits, and an
// optional '.' with digits; no exponent, no "inf" or "nan".
std::optional<double> ParseDecimal(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
        digits.remove_prefix(1);
    // "5." and ".5" pass this scan, while "." alone is refused for want of a digit.
    bool seenDigit = false;
    bool seenPoint = false;
    for (const char c : digits) {
        if (c >= '0' && c <= '9')
            seenDigit = true;
        else if (c == '.' && !seenPoint)
            seenPoint = true;
        else
            return std::nullopt;
    }
    if (!seenDigit)
        return std::nullopt;
    // from_chars takes no leading '+'.
    if (text.front() == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = text.find(' ', start);
        // Two spaces in a row give an empty word, which is no number, so such a text is refused.
        // For the last word the length is larger than what is left, and substr cuts it to the end.
        words.push_back(text.substr(start, space - start));
        if (space == std::string_view::npos)
            return words;
        start = space + 1;
    }
}

}  // namespace

std::optional<TVoltSpan> ParseRangeText(std::string_view text)
{
    const std::vector<std::string_view> words = Words(text);
    if (words.size() < 2 || words.size() > 3)
        return std::nullopt;
    double unit = 0;
    if (words.back() == "V")
        unit = 1;
    else if (words.back() == "mV")
        unit = 0.001;
    else
        return std::nullopt;
    std::optional<double> numbers[2];
    // Stops before the last word, which is the unit.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        numbers[i] = ParseDecimal(words[i]);
        if (!numbers[i])
            return std::nullopt;
    }
    TVoltSpan span;
    if (words.size() == 2) {
        // Zero is refused as well, since its span would be empty. "500 mV" gives -0.5 to 0.5.
        if (!(*numbers[0] > 0))
            return std::nullopt;
        span = {-*numbers[0] * unit, *numbers[0] * unit};
    } else {
        if (!(*numbers[0] < *numbers[1]))
            return std::nullopt;
        span = {*numbers[0] * unit, *numbers[1] * unit};
    }
    return span;
}

TCodeScale CodeScaleOf(const TVoltSpan& span)
{
    // For 0 to 10 V the scale is 10 / 65535 and the offset about 5.00008, so code -32768 gives 0
    // V, 32767 gives 10 V, and code 0 lies half a step above the middle.
    const double scale = (span.Maximum - span.Minimum) / double(HighestCode - LowestCode);
    return {scale, span.Minimum - LowestCode * scale};
}

TCodeScales CodeScalesOf(const TAdataHeader& header)
{
    TCodeScales scales;
    for (std::size_t code = 0; code < RangeCodeCount; ++code) {
        if (!header.RangeTexts[code])
            continue;
        // A code whose text does not parse stays empty, like one without a text; NoVoltsText tells
        // the two apart.
        if (const std::optional<TVoltSpan> span = ParseRangeText(*header.RangeTexts[code]))
            scales[code] = CodeScaleOf(*span);
    }
    return scales;
}

std::string NoVoltsText(std::uint8_t code, const std::optional<std::string>& text)
{
    const std::string range = "range " + std::to_string(code);
    if (!text)
        return range + " has no text, so its samples have no volts";
    return range + " (\"" + *text + "\") is not \"MIN MAX V\" or \"MAX V\", so its samples have no volts";
}

}  // namespace adata
