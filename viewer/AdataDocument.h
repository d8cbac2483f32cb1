#pragma once
// The samples of an ADATA file, or of all the parts of a split recording one after the other,
// regrouped by channel in sample-number order, each channel with its min/max pyramid: what the
// viewer draws and what its pointer reads. No Qt.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataRecording.h"
#include "framework/LargeVector.h"
#include "viewer/MinMaxPyramid.h"
#include "viewer/ShownDocument.h"

namespace adataview {

struct TChannelTrace {
    std::uint8_t Channel = 0;
    std::span<const std::int16_t> Samples;     // the signed codes, by sample number
    std::span<const std::uint8_t> RangeCodes;  // by sample number
    std::bitset<adata::RangeCodeCount> RangesUsed;
    TMinMaxPyramid Pyramid;  // over Samples

    std::size_t Size() const { return Samples.size(); }
    // The extremes of all its samples; the trace has at least one.
    TMinMax Extremes() const { return Pyramid.Range(0, Size()); }
};

// A part of the recording a document shows.
struct TDocumentPart {
    std::string FileName;
    // Each channel's sample number where the part begins.
    std::array<std::uint64_t, adata::ChannelCount> FirstSampleNumbers{};
};

// A file or recording read whole. It owns the traces' samples, one channel after the other in
// two buffers, and their pyramids' entries in a third, so it is moved but never copied.
class TAdataDocument final : public TShownDocument {
public:
    TAdataDocument() = default;
    // A file of one part.
    TAdataDocument(std::string fileName, adata::TAdataChannelColumns columns);
    // The parts of a recording, each with its columns, in order: each part's columns are let go
    // as soon as they are taken in, so that the recording is not held twice.
    TAdataDocument(std::string fileName, std::vector<TDocumentPart> parts,
                   std::vector<adata::TAdataChannelColumns> partColumns);
    TAdataDocument(TAdataDocument&&) = default;
    TAdataDocument& operator=(TAdataDocument&&) = default;
    ~TAdataDocument() override = default;

    std::string FileName;  // the one opened, of any part
    std::vector<TDocumentPart> Parts;
    std::optional<std::string> Warning;  // why the recording ends where it does, if it says
    std::vector<TChannelTrace> Traces;   // channels present, in channel order
    TRangeTextsByCode RangeTexts;
    std::uint64_t ScanCount = 0;  // the parts' "ScanCt" added up
    std::size_t SampleCount = 0;

    // The part that holds the sample of the lane's trace; nothing past the trace's end.
    std::optional<std::size_t> PartAt(std::size_t lane, std::size_t sampleNumber) const;

    std::size_t LaneCount() const override { return Traces.size(); }
    std::uint8_t LaneChannel(std::size_t lane) const override { return Traces[lane].Channel; }
    std::uint64_t LaneSize(std::size_t lane) const override { return Traces[lane].Size(); }
    TMinMax LaneExtremes(std::size_t lane) const override { return Traces[lane].Extremes(); }
    std::bitset<adata::RangeCodeCount> LaneRangesUsed(std::size_t lane) const override
    {
        return Traces[lane].RangesUsed;
    }
    TTraceShape LaneShape(std::size_t lane, TViewRange view, int width) const override;
    std::optional<TCodedSample> LaneSample(std::size_t lane, std::uint64_t sampleNumber) const override;
    std::optional<std::string> LanePartName(std::size_t lane, std::uint64_t sampleNumber) const override;
    const TRangeTextsByCode& RangeTextsByCode() const override { return RangeTexts; }
    TDocumentTotals Totals() const override { return {ScanCount, SampleCount, Parts.size()}; }
    std::uint64_t SampleNumberEnd() const override;
    bool IsLarge() const override;

private:
    void BuildTraces(const std::array<std::size_t, adata::ChannelCount>& counts);

    fw::TLargeVector<std::int16_t> samples_;
    fw::TLargeVector<std::uint8_t> rangeCodes_;
    fw::TLargeVector<TMinMax> pyramidEntries_;
};

// Reads the recording's parts by channel and builds its traces; failures as
// LoadAdataChannelColumns. LoadDocument(fileName) finds the recording fileName belongs to
// first, and keeps its warning.
TAdataDocument LoadDocument(const adata::TRecording& recording, std::string fileName);
TAdataDocument LoadDocument(const std::string& fileName);

// RangeTextsOf the trace's ranges used, by the document's range texts.
std::string RangeTextsOf(const TChannelTrace& trace, const TAdataDocument& document);

}  // namespace adataview
