#pragma once
// A recording drawn from its overview while, and after, the streaming pass builds it: what
// the window and the --png export show, in memory bounded by the view and the overview. Views
// of a summary block per pixel or more draw from the summary; finer ones from windows of
// samples read from the parts (DetailWindows.h), from the summary until those are in. The
// sample under the pointer is read alone, from the mark before it. The pass runs on the
// caller's thread or on one of its own; what it has built is taken in by Refresh, between
// paintings, so that one painting sees one state. No Qt.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "adata/AdataRecording.h"
#include "viewer/DetailWindows.h"
#include "viewer/LiveOverview.h"
#include "viewer/ShownDocument.h"

namespace adataview {

class TOverviewDocument final : public TShownDocument {
public:
    // The recording's parts' heads read, none of their words: failures as ReadPartLayouts.
    // onDetail: called on another thread whenever a load of samples that a painting asked
    // for ends, loaded or failed (TakeDetailFailure).
    TOverviewDocument(adata::TRecording recording, std::string fileName, std::function<void()> onDetail = {});
    // Stops the pass and the loads, and waits for them.
    ~TOverviewDocument() override;

    // The pass on this thread; its failures come out of it.
    void RunPass();
    // The pass on a thread of its own; its end, and how, is seen in State after a Refresh.
    void StartPass();

    // Takes in what the pass has built since the last call: whether the picture changes.
    bool Refresh();
    const TOverviewSnapshot& State() const { return state_; }
    // Of the recording's words, the share the pass has read: 0 to 1.
    double Progress() const;
    // Why a load of samples on the loading thread failed since the last call, once.
    std::exception_ptr TakeDetailFailure() { return detail_.TakeFailure(); }

    // Reads, on this thread, the samples the lanes shown in width pixels need for view.
    void LoadDetail(TViewRange view, int width, const std::vector<std::size_t>& lanes);

    // The overview, once State is complete.
    TRecordingOverview Overview() const { return live_.Overview(); }

    const std::string& FileName() const { return fileName_; }
    const adata::TRecording& Recording() const { return live_.Recording(); }
    const std::optional<std::string>& Warning() const { return live_.Recording().Warning; }

    std::size_t LaneCount() const override { return lanes_.size(); }
    std::uint8_t LaneChannel(std::size_t lane) const override { return lanes_[lane].Channel; }
    std::uint64_t LaneSize(std::size_t lane) const override;
    TMinMax LaneExtremes(std::size_t lane) const override { return lanes_[lane].Extremes; }
    std::bitset<adata::RangeCodeCount> LaneRangesUsed(std::size_t lane) const override;
    TTraceShape LaneShape(std::size_t lane, TViewRange view, int width) const override;
    std::optional<TCodedSample> LaneSample(std::size_t lane, std::uint64_t sampleNumber) const override;
    std::optional<std::string> LanePartName(std::size_t lane, std::uint64_t sampleNumber) const override;
    const TRangeTextsByCode& RangeTextsByCode() const override;
    TDocumentTotals Totals() const override;
    std::uint64_t SampleNumberEnd() const override;
    bool IsLarge() const override;

private:
    struct TLane {
        std::uint8_t Channel = 0;
        TMinMax Extremes;
        std::uint64_t Indexed = 0;  // its samples in the indexed parts
    };

    void BuildOverview();
    const TChannelSnapshot& Channel(std::size_t lane) const { return state_.Channels[lanes_[lane].Channel]; }
    // The part of indexed_ that holds the lane's sample, and the sample's number in it.
    std::optional<std::pair<std::size_t, std::uint64_t>> PartOf(std::size_t lane, std::uint64_t sampleNumber) const;

    std::string fileName_;
    TLiveOverview live_;
    TOverviewSnapshot state_;
    std::vector<TLane> lanes_;
    adata::TIndexedRecording indexed_;  // the parts indexed as of state_
    mutable TDetailWindows detail_;
    std::atomic<bool> stop_{false};
    std::thread pass_;
};

}  // namespace adataview
