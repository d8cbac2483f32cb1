#pragma once
// What the painter, the window and the status bar read of a document, one lane per channel
// present: a recording read whole (AdataDocument.h) or drawn from its overview as its
// samples are read (OverviewDocument.h). Reads are const and may come from two painting
// threads at once. No Qt.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "adata/AdataFormat.h"
#include "viewer/MinMaxPyramid.h"
#include "viewer/TraceShape.h"
#include "viewer/ViewRange.h"

namespace adataview {

// One sample's fields.
struct TCodedSample {
    std::int16_t Code = 0;
    std::uint8_t RangeCode = 0;
};

using TRangeTextsByCode = std::array<std::optional<std::string>, adata::RangeCodeCount>;

// What the status bar counts of the document's files.
struct TDocumentTotals {
    std::uint64_t ScanCount = 0;  // the parts' "ScanCt" added up
    std::uint64_t SampleCount = 0;
    std::size_t PartCount = 0;
};

class TShownDocument {
public:
    virtual ~TShownDocument() = default;

    virtual std::size_t LaneCount() const = 0;
    virtual std::uint8_t LaneChannel(std::size_t lane) const = 0;
    // Its samples known; a lane has at least one.
    virtual std::uint64_t LaneSize(std::size_t lane) const = 0;
    virtual TMinMax LaneExtremes(std::size_t lane) const = 0;
    virtual std::bitset<adata::RangeCodeCount> LaneRangesUsed(std::size_t lane) const = 0;
    virtual TTraceShape LaneShape(std::size_t lane, TViewRange view, int width) const = 0;
    // The lane's sample; nothing past its end, or where it is not at hand.
    virtual std::optional<TCodedSample> LaneSample(std::size_t lane, std::uint64_t sampleNumber) const = 0;
    // The part that holds it, by name; nothing past the lane's end, or where it is not known.
    virtual std::optional<std::string> LanePartName(std::size_t lane, std::uint64_t sampleNumber) const = 0;

    virtual const TRangeTextsByCode& RangeTextsByCode() const = 0;
    virtual TDocumentTotals Totals() const = 0;
    // The longest lane's size, or while samples are still being read what it is foreseen to
    // be: the sample numbers run from 0 to this.
    virtual std::uint64_t SampleNumberEnd() const = 0;
    // Whether its painting is worth two threads: the reads then wait on memory.
    virtual bool IsLarge() const = 0;
};

// "10 V" for range code 1 with the text "10 V"; a code without a text shows as "range N".
std::string RangeText(std::uint8_t code, const TRangeTextsByCode& texts);
// "10 V, 5 V" for two codes used, in code order.
std::string RangeTextsOf(const std::bitset<adata::RangeCodeCount>& used, const TRangeTextsByCode& texts);

}  // namespace adataview
