#include "gap_check/ScanJson.h"

#include <nlohmann/json.hpp>

namespace gapscan {

void CollectScanFacts(TGapScanEvents& events, TScanFacts& facts)
{
    events.OnWordCount = [&facts](std::int64_t count) { facts.Words = count; };
    events.OnFirstValue = [&facts](std::uint32_t word) { facts.Start = word; };
    events.OnGap = [&facts](std::uint64_t index, std::int32_t gap, std::uint32_t from, std::uint32_t to) {
        facts.Gaps.push_back({index, gap, from, to});
    };
}

std::string ScanJson(const TScanFacts& facts)
{
    nlohmann::ordered_json gaps = nlohmann::ordered_json::array();
    for (const TGapFact& gap : facts.Gaps)
        gaps.push_back({{"index", gap.Index}, {"gap", gap.Gap}, {"from", gap.From}, {"to", gap.To}});
    const nlohmann::ordered_json report = {
        {"file", facts.FileName}, {"words", facts.Words}, {"start", facts.Start},
        {"gaps", gaps},           {"total", facts.Total},
    };
    return report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace gapscan
