/*
 * Makes the texts shown for range codes: RangeTextsOf walks the used codes upwards and joins what
 * RangeText gives for each, so no codes used give an empty string.
 */
#include "viewer/ShownDocument.h"

namespace adataview {

std::string RangeText(std::uint8_t code, const TRangeTextsByCode& texts)
{
    const auto& text = texts[code];
    return text ? *text : "range " + std::to_string(code);
}

std::string RangeTextsOf(const std::bitset<adata::RangeCodeCount>& used, const TRangeTextsByCode& texts)
{
    std::string result;
    for (std::size_t code = 0; code < used.size(); ++code) {
        if (!used.test(code))
            continue;
        if (!result.empty())
            result += ", ";
        result += RangeText(static_cast<std::uint8_t>(code), texts);
    }
    return result;
}

}  // namespace adataview
