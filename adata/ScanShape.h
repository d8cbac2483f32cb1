#pragma once
// Whether a run of words follows one scan order, as a device writes them: word i is then a
// sample of the scan's channel i % period, so that each channel's count over the run follows
// from the period and the run's length, and its samples are a column of rows period words
// wide. No Qt.

#include <cstddef>

namespace adata {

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

}  // namespace adata
