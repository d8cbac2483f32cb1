#pragma once
// The streaming pass that builds a recording's overview: each part's words read once, a unit
// at a time on several threads (UnitSummary.h), into its index and into each channel's summary
// blocks, published into the live overview after every unit so that a painter on another
// thread draws what is in. Memory: a unit a thread, the index and the summary. No Qt.

#include <atomic>

#include "viewer/LiveOverview.h"

namespace adataview {

// Thrown out of the pass when it was asked to stop.
class EOverviewPassStopped : public std::exception {
public:
    const char* what() const noexcept override { return "overview pass stopped"; }
};

// Builds live's overview from its recording's parts (live as made from their layouts) and
// completes it. Stops between units, with EOverviewPassStopped, once stop is set. A part that
// changed since it was found, and every reading error, come out as ReadPartRun gives them;
// live then holds what was built before.
void RunOverviewPass(TLiveOverview& live, const std::atomic<bool>& stop);

}  // namespace adataview
