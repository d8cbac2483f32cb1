/*
 * Reads one sample of a trace and gives its code a value and a text in volts. The scales come from
 * CodeScalesOf and are passed in, so a caller can reuse them for many samples.
 */
#include "viewer/SampleValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace adataview {

adata::TCodeScales CodeScalesOf(const TShownDocument& document)
{
    adata::TAdataHeader header;
    header.RangeTexts = document.RangeTextsByCode();
    return adata::CodeScalesOf(header);
}

std::optional<TSampleValue> SampleValueAt(const TShownDocument& document, std::size_t trace, std::size_t sampleNumber,
                                          const adata::TCodeScales& scales)
{
    const std::optional<TCodedSample> sample = document.LaneSample(trace, sampleNumber);
    if (!sample)
        return std::nullopt;
    TSampleValue value{sample->Code, sample->RangeCode, std::nullopt};
    // A range without a scale leaves Volts empty; the code and range are still returned.
    if (const std::optional<adata::TCodeScale>& scale = scales[value.Range])
        value.Volts = scale->Volts(value.Code);
    return value;
}

std::string VoltsText(double volts, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f V", decimals, volts);
    // With no digit from 1 to 9 the text shows zero, so "-0.0000 V" is returned from after its
    // minus sign.
    if (std::string_view(text).find_first_of("123456789") == std::string_view::npos && text[0] == '-')
        return text + 1;
    return text;
}

int VoltsDecimals(const adata::TCodeScale& scale)
{
    // A scale of 0.000305 has a negated logarithm of about 3.52, rounded up to 4 decimals. Scales
    // of 1 and more would give zero or less, hence the floor at 0.
    return std::max(0, static_cast<int>(std::ceil(-std::log10(scale.Scale))));
}

}  // namespace adataview
