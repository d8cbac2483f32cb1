#pragma once
// The extremes of a run of words that follows one scan order (adata/ScanShape.h): each
// channel's samples are a column of rows period words wide, and their extremes are taken a
// row at a time across every column together, in the processor's vector lanes, where word by
// word each would first be looked up by its channel. No Qt.

#include <cstddef>
#include <span>

#include "adata/ScanShape.h"
#include "viewer/MinMaxPyramid.h"

namespace adataview {

// Over rows whole rows of period words from words: the extremes of each column's signed codes
// in extremes[column], widened.
void WidenColumns(const char* words, std::size_t rows, std::size_t period, std::span<TMinMax> extremes);

}  // namespace adataview
