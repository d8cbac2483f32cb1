#pragma once
// A run of words whose channels repeat in one scan order, as a device writes them: word i is
// then a sample of the scan's channel i % period, so each channel's samples are a column of
// rows period words wide, and their extremes are taken a row at a time across every column
// together, in the processor's vector lanes, where word by word each would first be looked
// up by its channel. No Qt.

#include <cstddef>
#include <cstdint>
#include <span>

#include "viewer/MinMaxPyramid.h"

namespace adataview {

// The longest scan a run is taken as rows of: every channel once.
inline constexpr std::size_t MostScanChannels = 256;

// How a run's channels repeat: Period p where word i's channel is word (i + p)'s throughout
// and the first p words' channels differ, 0 where there is none within MostScanChannels words
// or where the run holds fewer than two whole rows of it; SameRanges where word i's range
// code is word (i + p)'s too, so that each channel of the scan keeps one range.
struct TScanShape {
    std::size_t Period = 0;
    bool SameRanges = false;
};
TScanShape ScanShapeOf(const char* words, std::size_t count);

// Over rows whole rows of period words from words: the extremes of each column's signed codes
// in extremes[column], widened.
void WidenColumns(const char* words, std::size_t rows, std::size_t period, std::span<TMinMax> extremes);

}  // namespace adataview
