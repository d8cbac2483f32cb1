#include "viewer/AdataDocument.h"

#include <algorithm>
#include <future>

#include "adata/SecondThread.h"

namespace adataview {

namespace {

// What a trace learns from its samples: the ranges it uses and its pyramid, in entries.
void Survey(TChannelTrace& trace, std::span<TMinMax> entries)
{
    std::array<bool, adata::RangeCodeCount> used{};
    for (const std::uint8_t code : trace.RangeCodes)
        used[code] = true;
    for (std::size_t code = 0; code < used.size(); ++code)
        trace.RangesUsed[code] = used[code];
    trace.Pyramid = TMinMaxPyramid(trace.Samples, entries);
}

}  // namespace

TAdataDocument::TAdataDocument(std::string fileName, adata::TAdataChannelColumns columns)
    : FileName(std::move(fileName)),
      RangeTexts(std::move(columns.RangeTexts)),
      ScanCount(columns.ScanCount),
      SampleCount(columns.Size()),
      samples_(std::move(columns.Codes)),
      rangeCodes_(std::move(columns.RangeCodes))
{
    std::size_t entryCount = 0;
    for (const std::size_t count : columns.Counts)
        entryCount += TMinMaxPyramid::EntryCount(count);
    pyramidEntries_.resize(entryCount);
    std::span<TMinMax> entries(pyramidEntries_);

    std::vector<std::span<TMinMax>> traceEntries;
    std::size_t start = 0;
    for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
        const std::size_t count = columns.Counts[channel];
        if (count == 0)
            continue;
        TChannelTrace& trace = Traces.emplace_back();
        trace.Channel = static_cast<std::uint8_t>(channel);
        trace.Samples = std::span<const std::int16_t>(samples_).subspan(start, count);
        trace.RangeCodes = std::span<const std::uint8_t>(rangeCodes_).subspan(start, count);
        traceEntries.push_back(entries.first(TMinMaxPyramid::EntryCount(count)));
        entries = entries.subspan(traceEntries.back().size());
        start += count;
    }

    // Half of the traces on a thread of their own, when there are many samples.
    const std::size_t half = Traces.size() / 2;
    auto second = std::async(adata::SecondHalfLaunch(samples_.size()), [&] {
        for (std::size_t i = half; i < Traces.size(); ++i)
            Survey(Traces[i], traceEntries[i]);
    });
    for (std::size_t i = 0; i < half; ++i)
        Survey(Traces[i], traceEntries[i]);
    second.get();
}

std::size_t TAdataDocument::SampleNumberEnd() const
{
    std::size_t end = 0;
    for (const TChannelTrace& trace : Traces)
        end = std::max(end, trace.Size());
    return end;
}

TAdataDocument LoadDocument(const std::string& fileName)
{
    return TAdataDocument(fileName, adata::LoadAdataChannelColumns(fileName));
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
