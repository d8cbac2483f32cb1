/*
 * Sorts a recording's rows, in which the channels are mixed, into one unbroken run of samples per
 * channel, and describes each run as a trace. The samples and range codes of all channels lie in
 * two shared arrays, and the traces are views into them, so those buffers must stay in place for
 * as long as the traces are used. Range texts are looked up by code when a label is needed.
 */
#include "viewer/ChannelTraces.h"

#include <algorithm>

namespace adataview {

namespace {

// One for each value of the 8-bit channel number, so a channel from the file is a valid index as
// it stands.
constexpr std::size_t ChannelCount = 256;

}  // namespace

TAdataDocument::TAdataDocument(std::string fileName, const adata::TAdataColumns& columns)
    : FileName(std::move(fileName)),
      RangeTexts(columns.RangeTexts),
      ScanCount(columns.ScanCount),
      SampleCount(columns.Size())
{
    // Counting first gives each run its start, so the rows can be put in place in a single pass.
    std::array<std::size_t, ChannelCount> counts {};
    for (const std::uint8_t channel : columns.Channels)
        ++counts[channel];

    samples_.resize(columns.Size());
    rangeCodes_.resize(columns.Size());
    // Where each channel's next sample goes: the channels follow each other in channel order.
    std::array<std::int16_t*, ChannelCount> nextSample {};
    std::array<std::uint8_t*, ChannelCount> nextRange {};
    std::size_t start = 0;
    // For rows of channels 2, 0, 2, channel 0 starts at 0 and channel 2 at 1. A channel without
    // samples shares its start with the next one, but nothing is written through it.
    for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
        nextSample[channel] = samples_.data() + start;
        nextRange[channel] = rangeCodes_.data() + start;
        start += counts[channel];
    }
    // Going through the rows in order keeps each channel's samples in the order they were
    // recorded.
    for (std::size_t row = 0; row < columns.Size(); ++row) {
        const std::uint8_t channel = columns.Channels[row];
        *nextSample[channel]++ = adata::SignedCode(columns.Samples[row]);
        *nextRange[channel]++ = columns.RangeCodes[row];
    }

    start = 0;
    for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
        if (counts[channel] == 0)
            continue;
        TChannelTrace& trace = Traces.emplace_back();
        trace.Channel = static_cast<std::uint8_t>(channel);
        trace.Samples = std::span<const std::int16_t>(samples_).subspan(start, counts[channel]);
        trace.RangeCodes = std::span<const std::uint8_t>(rangeCodes_).subspan(start, counts[channel]);
        std::array<bool, adata::RangeCodeCount> used {};
        for (const std::uint8_t code : trace.RangeCodes)
            used[code] = true;
        for (std::size_t code = 0; code < used.size(); ++code)
            trace.RangesUsed[code] = used[code];
        trace.Pyramid = TMinMaxPyramid(trace.Samples);
        start += counts[channel];
    }
}

std::size_t TAdataDocument::SampleNumberEnd() const
{
    // One past the highest sample number of the longest trace; 0 for a document without samples.
    std::size_t end = 0;
    for (const TChannelTrace& trace : Traces)
        end = std::max(end, trace.Size());
    return end;
}

TAdataDocument LoadDocument(const std::string& fileName)
{
    // Built directly in the caller's object, without a copy or move that the traces' views would
    // have to survive.
    return TAdataDocument(fileName, adata::LoadAdataColumns(fileName));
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
