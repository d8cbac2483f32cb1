#include "viewer/ShownTraces.h"

namespace adataview {

std::vector<std::size_t> ShownTraces(const TAdataDocument& document, const TChannelSet& hidden)
{
    std::vector<std::size_t> shown;
    for (std::size_t trace = 0; trace < document.Traces.size(); ++trace)
        if (!hidden.test(document.Traces[trace].Channel))
            shown.push_back(trace);
    return shown;
}

}  // namespace adataview
