/*
 * Words what the two cursors measure, for display. With no cursor placed the text is empty, with
 * one it gives that cursor's sample, and with both it gives the distance followed by the change in
 * value on the chosen trace. The change is in volts when both samples have them, and otherwise in
 * codes.
 */
#include "viewer/Cursors.h"

#include <algorithm>
#include <cstdint>

#include "viewer/SampleValue.h"
#include "viewer/TimeAxis.h"

namespace adataview {

namespace {

std::string SamplesText(std::int64_t count)
{
    return std::to_string(count) + (count == 1 || count == -1 ? " sample" : " samples");
}

// The change from a to b on the trace.
std::string ChangeText(const TShownDocument& document, const TCursors& cursors, bool rawCodes)
{
    const std::string on = " on channel " + std::to_string(document.LaneChannel(cursors.Trace));
    const adata::TCodeScales scales = CodeScalesOf(document);
    const std::optional<TSampleValue> a = SampleValueAt(document, cursors.Trace, *cursors.A, scales);
    const std::optional<TSampleValue> b = SampleValueAt(document, cursors.Trace, *cursors.B, scales);
    // When neither cursor has a sample, A is the one named.
    if (!a || !b)
        return std::string("no sample at ") + (a ? "B" : "A") + on;
    // The literal is split because the c of code is a hex digit and would be read into the escape
    // before it.
    if (rawCodes || !a->Volts || !b->Volts)
        return "\xCE\x94"
               "code "
            + std::to_string(b->Code - a->Code) + on;
    // To the finer of the two ranges' resolutions.
    const int decimals = std::max(VoltsDecimals(*scales[a->Range]), VoltsDecimals(*scales[b->Range]));
    return "\xCE\x94V " + VoltsText(*b->Volts - *a->Volts, decimals) + on;
}

}  // namespace

std::string CursorText(const TShownDocument& document, const TCursors& cursors, std::optional<double> rate,
                       bool rawCodes)
{
    if (!cursors.A && !cursors.B)
        return {};
    if (!cursors.A || !cursors.B) {
        const std::size_t at = cursors.A ? *cursors.A : *cursors.B;
        std::string text = std::string(cursors.A ? "A" : "B") + ": sample " + std::to_string(at);
        if (rate)
            text += " (" + SecondsText(static_cast<double>(at) / *rate) + ")";
        return text;
    }
    // Cast before subtracting, since B may lie before A: A at 1250 and B at 0 give -1250 samples,
    // where unsigned numbers would wrap round.
    const auto samples = static_cast<std::int64_t>(*cursors.B) - static_cast<std::int64_t>(*cursors.A);
    // Split for the same reason, B being a hex digit too.
    std::string text = "A\xE2\x80\x93"
                       "B: \xCE\x94 ";
    if (rate)
        text += SecondsText(static_cast<double>(samples) / *rate) + " (" + SamplesText(samples) + ")";
    else
        text += SamplesText(samples);
    return text + ", " + ChangeText(document, cursors, rawCodes);
}

}  // namespace adataview
