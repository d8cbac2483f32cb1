/*
 * Stands between the thread that builds a recording's overview and the window that draws it. The
 * pass writes into live_, while the window works from state_, lanes_ and indexed_, copies that
 * only Refresh renews, so they stay consistent with each other between two refreshes. Shapes come
 * from the live summary, read under its lock up to the snapshot's block count, or from detail
 * windows of samples when the view is close enough to need them.
 */
#include "viewer/OverviewDocument.h"

#include <algorithm>

#include "adata/RecordingCache.h"
#include "viewer/OverviewCache.h"
#include "viewer/OverviewPass.h"

namespace adataview {

TOverviewDocument::TOverviewDocument(adata::TRecording recording, std::string fileName, std::function<void()> onDetail)
    : fileName_(std::move(fileName)),
      live_(recording, adata::ReadPartLayouts(recording)),
      indexed_{recording, {}},
      detail_(recording, std::move(onDetail))
{
    // Gives the getters a first state before any pass has run.
    Refresh();
}

TOverviewDocument::~TOverviewDocument()
{
    // The pass uses this object's members, so it is told to stop and waited for before they are
    // destroyed; destroying a thread that is still joinable would end the program.
    stop_ = true;
    if (pass_.joinable())
        pass_.join();
}

// The one place an overview is built, where one kept from an earlier opening of the same
// recording can stand in for the pass (live_.Adopt) and the one built be kept (live_.Overview).
void TOverviewDocument::BuildOverview()
{
    // A second opening of the very same parts takes the first's overview; the first keeps it.
    if (const std::optional<TRecordingOverview> cached = LoadCachedOverview(live_.Recording())) {
        live_.Adopt(*cached);
        return;
    }
    RunOverviewPass(live_, stop_);
    // The copy and its bytes are the size of the summary, which grows with the recording.
    if (adata::RecordingCacheIsOn())
        StoreCachedOverview(live_.Recording(), live_.Overview());
}

// Runs on the caller's thread, and a failure is thrown to the caller; StartPass instead leaves it
// in the snapshot for ReadingAdvanced to find.
void TOverviewDocument::RunPass()
{
    BuildOverview();
    Refresh();
}

void TOverviewDocument::StartPass()
{
    // Call this once at most: assigning over a joinable thread ends the program, as would an
    // exception leaving the thread. Being stopped is the destructor's doing and no failure, so it
    // is dropped.
    pass_ = std::thread([this] {
        try {
            BuildOverview();
        } catch (const EOverviewPassStopped&) {
        } catch (...) {
            live_.Fail(std::current_exception());
        }
    });
}

bool TOverviewDocument::Refresh()
{
    TOverviewSnapshot next = live_.Snapshot();
    if (next == state_)
        return false;
    // The indexes are copied only when their number has changed, not at every refresh.
    if (next.IndexedParts != indexed_.Parts.size()) {
        indexed_.Parts = live_.IndexedParts(next.IndexedParts);
        detail_.SetParts(indexed_.Parts);
    }
    state_ = std::move(next);
    lanes_.clear();
    // Held while the summaries are read, because the pass may move their entries to make room.
    const auto lock = live_.ReadLock();
    for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
        const TChannelSnapshot& taken = state_.Channels[channel];
        if (taken.Blocks == 0)
            continue;
        const auto number = static_cast<std::uint8_t>(channel);
        // Lanes follow channel order, so a lane number holds only until the next refresh: with
        // channels 0 and 5 as lanes 0 and 1, the arrival of channel 3 makes channel 5 lane 2.
        lanes_.push_back({number, live_.Summary(number).Range(0, taken.Blocks), indexed_.ChannelLength(number)});
    }
    return true;
}

double TOverviewDocument::Progress() const
{
    const std::uint64_t words = live_.WordCount();
    return words == 0 ? 1.0 : static_cast<double>(state_.WordsRead) / static_cast<double>(words);
}

void TOverviewDocument::LoadDetail(TViewRange view, int width, const std::vector<std::size_t>& lanes)
{
    // With a summary block or more to each pixel, LaneShape draws from the summary and needs no
    // samples.
    if (view.Width() / width >= SummaryBlock)
        return;
    std::vector<TDetailWindows::TAsk> asks;
    for (const std::size_t lane : lanes) {
        const TSampleSpan span = SamplesInView(Channel(lane).Count, view, width);
        // Samples past the indexed parts can't be located in the files yet, so such a span is not
        // asked for.
        if (span.First < span.Last && span.Last <= lanes_[lane].Indexed)
            asks.push_back({lanes_[lane].Channel, span, lanes_[lane].Indexed});
    }
    detail_.LoadNow(asks);
}

std::uint64_t TOverviewDocument::LaneSize(std::size_t lane) const
{
    return Channel(lane).Count;
}

std::bitset<adata::RangeCodeCount> TOverviewDocument::LaneRangesUsed(std::size_t lane) const
{
    return Channel(lane).RangesUsed;
}

TTraceShape TOverviewDocument::LaneShape(std::size_t lane, TViewRange view, int width) const
{
    const TChannelSnapshot& channel = Channel(lane);
    const std::uint8_t number = lanes_[lane].Channel;
    if (view.Width() / width >= SummaryBlock) {
        const auto lock = live_.ReadLock();
        return ShapeSummary(live_.Summary(number), channel.Blocks, channel.Count, view, width, false);
    }
    const TSampleSpan span = SamplesInView(channel.Count, view, width);
    if (span.First >= span.Last)
        return ShapeSamples(TMinMaxPyramid(), 0, channel.Count, view, width);
    if (const auto window = detail_.Find(number, span))
        return ShapeSamples(window->Pyramid, window->First, channel.Count, view, width);
    // The samples are not at hand: they are requested if their parts are indexed, and the summary
    // stands in for this drawing. DetailLoadEnded repaints once they have come.
    if (span.Last <= lanes_[lane].Indexed)
        detail_.Want({number, span, lanes_[lane].Indexed});
    const auto lock = live_.ReadLock();
    return ShapeSummary(live_.Summary(number), channel.Blocks, channel.Count, view, width, true);
}

std::optional<TCodedSample> TOverviewDocument::LaneSample(std::size_t lane, std::uint64_t sampleNumber) const
{
    if (sampleNumber >= Channel(lane).Count)
        return std::nullopt;
    const std::uint8_t number = lanes_[lane].Channel;
    if (const auto window = detail_.Find(number, {sampleNumber, sampleNumber + 1}))
        return TCodedSample{window->Codes[sampleNumber - window->First],
                            window->RangeCodes[sampleNumber - window->First]};
    if (sampleNumber >= lanes_[lane].Indexed)
        return std::nullopt;
    // No loaded window holds it, so this one sample is read from the recording during the call.
    TCodedSample sample;
    adata::ReadChannelSamples(indexed_, number, sampleNumber, sampleNumber + 1, &sample.Code, &sample.RangeCode, {});
    return sample;
}

// Walks the parts, taking each one's count off the number. If the first two hold 100 and 50
// samples of the channel, sample 120 gives part 1 and sample 20 within it. A part without the
// channel counts as zero, and a sample beyond the indexed parts gives nothing.
std::optional<std::pair<std::size_t, std::uint64_t>> TOverviewDocument::PartOf(std::size_t lane,
                                                                               std::uint64_t sampleNumber) const
{
    if (sampleNumber >= Channel(lane).Count)
        return std::nullopt;
    for (std::size_t part = 0; part < indexed_.Parts.size(); ++part) {
        const adata::TChannelMarks* marks = indexed_.Parts[part].Find(lanes_[lane].Channel);
        const std::uint64_t count = marks ? marks->Count : 0;
        if (sampleNumber < count)
            return std::pair(part, sampleNumber);
        sampleNumber -= count;
    }
    return std::nullopt;
}

std::optional<std::string> TOverviewDocument::LanePartName(std::size_t lane, std::uint64_t sampleNumber) const
{
    const auto part = PartOf(lane, sampleNumber);
    return part ? std::optional(live_.Recording().PartFileNames[part->first]) : std::nullopt;
}

const TRangeTextsByCode& TOverviewDocument::RangeTextsByCode() const
{
    return live_.Layouts().front().Header.RangeTexts;
}

// Drawn from the parts' heads alone, so OpenFile can use it to choose between RunPass and
// StartPass before any words are read.
TDocumentTotals TOverviewDocument::Totals() const
{
    TDocumentTotals totals{0, live_.WordCount(), live_.Layouts().size()};
    for (const adata::TPartLayout& layout : live_.Layouts())
        totals.ScanCount += layout.Header.ScanCount;
    return totals;
}

std::uint64_t TOverviewDocument::SampleNumberEnd() const
{
    // Until the pass completes, and also after it has failed, the end is the published estimate;
    // after that it is the longest channel's own count.
    if (!state_.Complete)
        return state_.EstimatedEnd;
    std::uint64_t end = 0;
    for (const TChannelSnapshot& channel : state_.Channels)
        end = std::max(end, channel.Count);
    return end;
}

// Beyond the caches: a recording of this many samples is shaped on two threads.
bool TOverviewDocument::IsLarge() const
{
    return live_.WordCount() >= std::uint64_t{1} << 22;
}

}  // namespace adataview
