#include "viewer/ChannelTraces.h"

#include <algorithm>
#include <array>

namespace adataview {

std::size_t TAdataDocument::SampleNumberEnd() const
{
    std::size_t end = 0;
    for (const TChannelTrace& trace : Traces)
        end = std::max(end, trace.Size());
    return end;
}

std::vector<TChannelTrace> BuildChannelTraces(const adata::TAdataColumns& columns)
{
    constexpr std::size_t ChannelCount = 256;
    std::array<std::size_t, ChannelCount> counts {};
    for (const std::uint8_t channel : columns.Channels)
        ++counts[channel];

    std::array<std::vector<std::int16_t>, ChannelCount> samples;
    std::array<std::vector<std::uint8_t>, ChannelCount> ranges;
    for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
        samples[channel].reserve(counts[channel]);
        ranges[channel].reserve(counts[channel]);
    }
    // Sample numbers count each channel's samples in file order, so appending in file order
    // puts every sample at its own number.
    for (std::size_t row = 0; row < columns.Size(); ++row) {
        const std::uint8_t channel = columns.Channels[row];
        samples[channel].push_back(adata::SignedCode(columns.Samples[row]));
        ranges[channel].push_back(columns.RangeCodes[row]);
    }

    std::vector<TChannelTrace> traces;
    for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
        if (counts[channel] == 0)
            continue;
        TChannelTrace trace;
        trace.Channel = static_cast<std::uint8_t>(channel);
        for (const std::uint8_t code : ranges[channel])
            trace.RangesUsed.set(code);
        trace.RangeCodes = std::move(ranges[channel]);
        trace.Pyramid = TMinMaxPyramid(std::move(samples[channel]));
        traces.push_back(std::move(trace));
    }
    return traces;
}

TAdataDocument MakeDocument(std::string fileName, const adata::TAdataColumns& columns)
{
    TAdataDocument document;
    document.FileName = std::move(fileName);
    document.Traces = BuildChannelTraces(columns);
    document.RangeTexts = columns.RangeTexts;
    document.ScanCount = columns.ScanCount;
    document.SampleCount = columns.Size();
    return document;
}

TAdataDocument LoadDocument(const std::string& fileName)
{
    return MakeDocument(fileName, adata::LoadAdataColumns(fileName));
}

std::string RangeText(std::uint8_t code, const TAdataDocument& document)
{
    const auto& text = document.RangeTexts[code];
    return text ? *text : "range " + std::to_string(code);
}

std::string RangeTextsOf(const TChannelTrace& trace, const TAdataDocument& document)
{
    std::string texts;
    for (std::size_t code = 0; code < trace.RangesUsed.size(); ++code) {
        if (!trace.RangesUsed.test(code))
            continue;
        if (!texts.empty())
            texts += ", ";
        texts += RangeText(static_cast<std::uint8_t>(code), document);
    }
    return texts;
}

}  // namespace adataview
