/*
 * Walks the lanes in order and keeps the index of each whose channel is not hidden; the results
 * are lane indices, not channel numbers.
 */
#include "viewer/ShownTraces.h"

namespace adataview {

std::vector<std::size_t> ShownTraces(const TShownDocument& document, const TChannelSet& hidden)
{
    std::vector<std::size_t> shown;
    for (std::size_t trace = 0; trace < document.LaneCount(); ++trace)
        if (!hidden.test(document.LaneChannel(trace)))
            shown.push_back(trace);
    return shown;
}

}  // namespace adataview
