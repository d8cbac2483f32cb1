/*
 * Turns sample positions into time text. TimeUnitFor picks one unit from the size of a duration;
 * TimeTicks takes it from the width of the view so that its labels share it, while SecondsText
 * takes it from the value itself. ParseSampleRate yields the rate, finite and above 0, that the
 * tick positions are divided by.
 */
#include "viewer/TimeAxis.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "viewer/AxisTicks.h"

namespace adataview {

namespace {

constexpr TTimeUnit Units[] = {{"s", 0}, {"ms", -3}, {"\xC2\xB5s", -6}, {"ns", -9}};

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

TTimeUnit TimeUnitFor(double seconds)
{
    // Largest unit first, so 0.0015 s stops at ms; zero matches none and falls through to ns.
    for (const TTimeUnit& unit : Units)
        if (std::abs(seconds) >= std::pow(10.0, unit.Exponent))
            return unit;
    return Units[std::size(Units) - 1];
}

std::vector<TTimeTick> TimeTicks(TViewRange view, double rate, int pixels, int minSpacing)
{
    const TTimeUnit unit = TimeUnitFor(view.Width() / rate);
    const TDecimalTicks ticks = DecimalTicks(view.First / rate, view.Last / rate, pixels, minSpacing);
    // The step's own digits: a step of 0.2 ms reads 0.2, 0.4, ... in ms.
    const int decimals = std::max(0, unit.Exponent - ticks.Step.Exponent);
    // A step of 2 x 10^-4 s in ms gives one decimal and 0.2 here, so multiple 3 reads "0.6 ms".
    const double stepInUnit = ticks.Step.Mantissa * std::pow(10.0, ticks.Step.Exponent - unit.Exponent);
    std::vector<TTimeTick> result;
    for (const std::int64_t multiple : ticks.Multiples)
        result.push_back({static_cast<double>(multiple) * ticks.Step.Value() * rate,
                          Fixed(static_cast<double>(multiple) * stepInUnit, decimals) + " " + unit.Name});
    return result;
}

std::string SecondsText(double seconds)
{
    const TTimeUnit unit = TimeUnitFor(seconds);
    const double value = seconds / std::pow(10.0, unit.Exponent);
    // Digits before the point: 411.333 has 3, which leaves 3 decimals. log10 of zero is minus
    // infinity, hence the separate case.
    const int digits = value == 0 ? 1 : static_cast<int>(std::floor(std::log10(std::abs(value)))) + 1;
    std::string text = Fixed(value, std::max(0, 6 - digits));
    // Without a point the zeros belong to the number: 120000 must keep them.
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text + " " + unit.Name;
}

std::optional<double> ParseSampleRate(std::string_view text)
{
    double rate = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
    // from_chars stops at the first character it can't use and accepts "inf", so both the end and
    // finiteness are checked.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(rate) || !(rate > 0))
        return std::nullopt;
    return rate;
}

}  // namespace adataview
