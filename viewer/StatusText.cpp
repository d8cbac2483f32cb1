#include "viewer/StatusText.h"

#include <cstdio>

namespace adataview {

std::string SampleText(const TAdataDocument& document, std::size_t lane, std::size_t sampleNumber)
{
    const TChannelTrace& trace = document.Traces.at(lane);
    std::string text = "Channel " + std::to_string(trace.Channel) + ", sample " + std::to_string(sampleNumber) + ": ";
    if (sampleNumber >= trace.Size())
        return text + "no sample";
    const std::int16_t code = trace.Samples[sampleNumber];
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(static_cast<std::uint16_t>(code)));
    const std::uint8_t range = trace.RangeCodes[sampleNumber];
    return text + "code " + std::to_string(code) + " (" + hex + "), range " + std::to_string(range) + " ("
        + RangeText(range, document) + ")";
}

std::string FileSummaryText(const TAdataDocument& document)
{
    const std::string scans = std::to_string(document.ScanCount) + (document.ScanCount == 1 ? " scan, " : " scans, ");
    const std::string parts =
        document.Parts.size() > 1 ? " in " + std::to_string(document.Parts.size()) + " parts" : std::string();
    if (document.SampleCount == 0)
        return scans + "no samples" + parts;
    return scans + std::to_string(document.SampleCount) + (document.SampleCount == 1 ? " sample" : " samples") + parts;
}

}  // namespace adataview
