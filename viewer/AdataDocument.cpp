/*
 * Gathers the channel-grouped columns of one or more parts into two buffers, one channel after the
 * other, and builds a trace for each channel that has samples. The traces hold spans into those
 * buffers and into a third one for the pyramid entries, so all three must have their final size
 * before the spans are taken. Loading collects the parts and their columns first, and the
 * constructor then merges them and builds the traces. The lane queries afterwards only read what
 * was built.
 */
#include "viewer/AdataDocument.h"

#include <algorithm>
#include <future>

#include "framework/SecondThread.h"
#include "viewer/TraceShape.h"

namespace adataview {

namespace {

// What a trace learns from its samples: the ranges it uses and its pyramid, in entries.
void Survey(TChannelTrace& trace, std::span<TMinMax> entries)
{
    // Each code indexes this array unchecked, so it must be below RangeCodeCount.
    std::array<bool, adata::RangeCodeCount> used{};
    for (const std::uint8_t code : trace.RangeCodes)
        used[code] = true;
    for (std::size_t code = 0; code < used.size(); ++code)
        trace.RangesUsed[code] = used[code];
    trace.Pyramid = TMinMaxPyramid(trace.Samples, entries);
}

// Moves the columns into the vector; a braced list would copy them, samples and all.
std::vector<adata::TAdataChannelColumns> OnePart(adata::TAdataChannelColumns columns)
{
    std::vector<adata::TAdataChannelColumns> parts;
    parts.push_back(std::move(columns));
    return parts;
}

}  // namespace

// The single part begins at sample number 0 in every channel, which is what the empty braces give.
TAdataDocument::TAdataDocument(std::string fileName, adata::TAdataChannelColumns columns)
    : TAdataDocument(fileName, {{fileName, {}}}, OnePart(std::move(columns)))
{
}

// There must be at least one part, since the range texts are taken from the first. Parts and
// partColumns go in the same order.
TAdataDocument::TAdataDocument(std::string fileName, std::vector<TDocumentPart> parts,
                               std::vector<adata::TAdataChannelColumns> partColumns)
    : FileName(std::move(fileName)),
      Parts(std::move(parts)),
      RangeTexts(partColumns.front().RangeTexts)
{
    std::array<std::size_t, adata::ChannelCount> counts{};
    for (const adata::TAdataChannelColumns& columns : partColumns) {
        ScanCount += columns.ScanCount;
        SampleCount += columns.Size();
        for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel)
            counts[channel] += columns.Counts[channel];
    }
    // A single part is already grouped by channel, so its buffers are taken over without copying.
    if (partColumns.size() == 1) {
        samples_ = std::move(partColumns.front().Codes);
        rangeCodes_ = std::move(partColumns.front().RangeCodes);
    } else {
        // The buffers' pages are touched only as the parts are copied in, while each part's
        // own are given back: the memory in use stays near one copy of the samples.
        samples_.resize(SampleCount);
        rangeCodes_.resize(SampleCount);
        std::array<std::size_t, adata::ChannelCount> next{};  // where each channel's next samples go
        // Each channel starts where the one before it ends, over all parts: counts of 3, 0 and 2
        // give starts of 0, 3 and 3.
        for (std::size_t channel = 1; channel < adata::ChannelCount; ++channel)
            next[channel] = next[channel - 1] + counts[channel - 1];
        for (adata::TAdataChannelColumns& columns : partColumns) {
            // The channel's place within this part, while next keeps its place in the whole. If
            // channel 0 has 2 samples in the first part and 1 in the second, they go to places 0-1
            // and then 2, and channel 1 begins at 3.
            std::size_t from = 0;
            for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
                const std::size_t count = columns.Counts[channel];
                std::copy_n(columns.Codes.data() + from, count, samples_.data() + next[channel]);
                std::copy_n(columns.RangeCodes.data() + from, count, rangeCodes_.data() + next[channel]);
                next[channel] += count;
                from += count;
            }
            columns = {};
        }
    }
    // Takes the counts, not next, which the copying has moved on to the channels' ends.
    BuildTraces(counts);
}

void TAdataDocument::BuildTraces(const std::array<std::size_t, adata::ChannelCount>& counts)
{
    // The entries of all pyramids are added up first so that the buffer is sized once: a later
    // resize could move it and leave the spans dangling.
    std::size_t entryCount = 0;
    for (const std::size_t count : counts)
        entryCount += TMinMaxPyramid::EntryCount(count);
    pyramidEntries_.resize(entryCount);
    std::span<TMinMax> entries(pyramidEntries_);

    std::vector<std::span<TMinMax>> traceEntries;
    std::size_t start = 0;
    for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
        const std::size_t count = counts[channel];
        // An absent channel gets no trace, so a lane is an index into Traces and not a channel
        // number: with channels 0 and 3 present, lane 1 is channel 3.
        if (count == 0)
            continue;
        TChannelTrace& trace = Traces.emplace_back();
        trace.Channel = static_cast<std::uint8_t>(channel);
        trace.Samples = std::span<const std::int16_t>(samples_).subspan(start, count);
        trace.RangeCodes = std::span<const std::uint8_t>(rangeCodes_).subspan(start, count);
        traceEntries.push_back(entries.first(TMinMaxPyramid::EntryCount(count)));
        // Each trace gets a slice of its own, so the two threads write to separate entries and
        // need no lock.
        entries = entries.subspan(traceEntries.back().size());
        start += count;
    }

    // Half of the traces on a thread of their own, when there are many samples.
    const std::size_t half = Traces.size() / 2;
    // Starts only after Traces is complete, as another emplace_back could move the traces under
    // the thread. With 5 traces, 2 are surveyed here and 3 there; a single trace goes wholly to
    // this task.
    auto second = std::async(fw::SecondHalfLaunch(samples_.size()), [&] {
        for (std::size_t i = half; i < Traces.size(); ++i)
            Survey(Traces[i], traceEntries[i]);
    });
    for (std::size_t i = 0; i < half; ++i)
        Survey(Traces[i], traceEntries[i]);
    // Waits for the other half, or runs it now if its launch was deferred, and passes on an
    // exception it threw. The traces are not complete before this returns.
    second.get();
}

std::uint64_t TAdataDocument::SampleNumberEnd() const
{
    // The length of the longest trace, one past the highest sample number; 0 without traces.
    std::uint64_t end = 0;
    for (const TChannelTrace& trace : Traces)
        end = std::max(end, trace.Size());
    return end;
}

std::optional<std::size_t> TAdataDocument::PartAt(std::size_t lane, std::size_t sampleNumber) const
{
    const TChannelTrace& trace = Traces.at(lane);
    // Without this test a number past the end would be given to the last part.
    if (sampleNumber >= trace.Size())
        return std::nullopt;
    // The last part that begins at or before the sample: parts without samples of the channel
    // begin where the next one does.
    const auto after = std::upper_bound(Parts.begin(), Parts.end(), sampleNumber,
                                        [&trace](std::size_t number, const TDocumentPart& part) {
                                            return number < part.FirstSampleNumbers[trace.Channel];
                                        });
    return static_cast<std::size_t>(after - Parts.begin()) - 1;
}

TTraceShape TAdataDocument::LaneShape(std::size_t lane, TViewRange view, int width) const
{
    return ShapeTrace(Traces[lane], view, width);
}

std::optional<TCodedSample> TAdataDocument::LaneSample(std::size_t lane, std::uint64_t sampleNumber) const
{
    const TChannelTrace& trace = Traces.at(lane);
    if (sampleNumber >= trace.Size())
        return std::nullopt;
    return TCodedSample{trace.Samples[sampleNumber], trace.RangeCodes[sampleNumber]};
}

std::optional<std::string> TAdataDocument::LanePartName(std::size_t lane, std::uint64_t sampleNumber) const
{
    const std::optional<std::size_t> part = PartAt(lane, sampleNumber);
    return part ? std::optional(Parts[*part].FileName) : std::nullopt;
}

// Beyond the caches: a document of this many samples is shaped on two threads.
bool TAdataDocument::IsLarge() const
{
    // That is 4,194,304 samples, counted over all channels together.
    return SampleCount >= std::size_t{1} << 22;
}

TAdataDocument LoadDocument(const adata::TRecording& recording, std::string fileName)
{
    std::vector<TDocumentPart> parts;
    std::vector<adata::TAdataChannelColumns> partColumns;
    adata::ReadRecordingChannelColumns(recording,
                                       [&](const adata::TRecordingPart& part, adata::TAdataChannelColumns&& columns) {
                                           // Both lists grow in the same call, so a part and its
                                           // columns share an index.
                                           parts.push_back({part.FileName, part.FirstSampleNumbers});
                                           partColumns.push_back(std::move(columns));
                                       });
    return TAdataDocument(std::move(fileName), std::move(parts), std::move(partColumns));
}

TAdataDocument LoadDocument(const std::string& fileName)
{
    const adata::TRecording recording = adata::FindRecording(fileName);
    TAdataDocument document = LoadDocument(recording, fileName);
    // Set here because the overload that takes a recording leaves the warning empty.
    document.Warning = recording.Warning;
    return document;
}

std::string RangeTextsOf(const TChannelTrace& trace, const TAdataDocument& document)
{
    return RangeTextsOf(trace.RangesUsed, document.RangeTexts);
}

}  // namespace adataview
