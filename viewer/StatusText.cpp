/*
 * Builds the status bar's two texts: one for a single sample, put together from its position,
 * code, volts and range, and one for the document's totals.
 */
#include "viewer/StatusText.h"

#include <cstdio>

#include "framework/Latin1Text.h"
#include "viewer/SampleValue.h"
#include "viewer/TimeAxis.h"

namespace adataview {

std::string SampleText(const TShownDocument& document, std::size_t trace, std::size_t sampleNumber,
                       std::optional<double> rate)
{
    std::string text =
        "Channel " + std::to_string(document.LaneChannel(trace)) + ", sample " + std::to_string(sampleNumber);
    if (rate)
        text += " (" + SecondsText(static_cast<double>(sampleNumber) / *rate) + ")";
    text += ": ";
    const adata::TCodeScales scales = CodeScalesOf(document);
    const std::optional<TSampleValue> value = SampleValueAt(document, trace, sampleNumber, scales);
    if (!value)
        return text + "no sample";
    char hex[8];
    // Through the 16-bit unsigned type a negative code keeps four digits: -1 shows as 0xFFFF. The
    // six characters and the terminator fit in hex.
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(static_cast<std::uint16_t>(value->Code)));
    // Volts is filled only when the same scales hold an entry for the range, so the scale can be
    // dereferenced here.
    const std::string volts =
        value->Volts ? VoltsText(*value->Volts, VoltsDecimals(*scales[value->Range])) : "no volts";
    return text + "code " + std::to_string(value->Code) + " (" + hex + "), " + volts + ", range "
        + std::to_string(value->Range) + " (" + fw::Latin1ToUtf8(RangeText(value->Range, document.RangeTextsByCode()))
        + ")";
}

std::string FileSummaryText(const TShownDocument& document)
{
    const TDocumentTotals totals = document.Totals();
    const std::string scans = std::to_string(totals.ScanCount) + (totals.ScanCount == 1 ? " scan, " : " scans, ");
    // A single part goes unmentioned.
    const std::string parts =
        totals.PartCount > 1 ? " in " + std::to_string(totals.PartCount) + " parts" : std::string();
    // The part count still follows: "0 scans, no samples in 2 parts".
    if (totals.SampleCount == 0)
        return scans + "no samples" + parts;
    return scans + std::to_string(totals.SampleCount) + (totals.SampleCount == 1 ? " sample" : " samples") + parts;
}

}  // namespace adataview
