#pragma once
// The samples of an ADATA file regrouped by channel, in sample-number order, each channel
// with its min/max pyramid: what the viewer draws and what its pointer reads. No Qt.

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "adata/AdataColumns.h"
#include "framework/LargeVector.h"
#include "viewer/MinMaxPyramid.h"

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

// What the viewer keeps of one file. It owns the traces' samples, one channel after the
// other in two buffers, and their pyramids' entries in a third, so it is moved but never
// copied.
class TAdataDocument {
public:
    TAdataDocument() = default;
    TAdataDocument(std::string fileName, adata::TAdataChannelColumns columns);
    TAdataDocument(TAdataDocument&&) = default;
    TAdataDocument& operator=(TAdataDocument&&) = default;

    std::string FileName;
    std::vector<TChannelTrace> Traces;  // channels present, in channel order
    std::array<std::optional<std::string>, adata::RangeCodeCount> RangeTexts;
    std::uint32_t ScanCount = 0;
    std::size_t SampleCount = 0;

    // The longest channel's sample count: the sample numbers run from 0 to this.
    std::size_t SampleNumberEnd() const;

private:
    fw::TLargeVector<std::int16_t> samples_;
    fw::TLargeVector<std::uint8_t> rangeCodes_;
    fw::TLargeVector<TMinMax> pyramidEntries_;
};

// Loads the file, reads its columns by channel and builds its traces; failures as
// LoadAdataChannelColumns.
TAdataDocument LoadDocument(const std::string& fileName);

// "10 V" for a trace that uses range 1 alone, "10 V, 5 V" for two in code order; a code
// the header does not name shows as "range N".
std::string RangeTextsOf(const TChannelTrace& trace, const TAdataDocument& document);
std::string RangeText(std::uint8_t code, const TAdataDocument& document);

}  // namespace adataview
