#pragma once
// The volts of samples for diffchunks.adata: adata's one rule (adata/AdataVolts.h) applied to
// columns of codes and range codes, a sample whose range names no volts given NaN, and the
// ranges that did so named for a warning.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataVolts.h"

namespace diffchunks_python {

class TSampleVolts {
public:
    explicit TSampleVolts(const adata::TAdataHeader& header);

    // The header's range codes whose texts give volts, and their scales.
    const adata::TCodeScales& Scales() const { return Scales_; }

    // volts[i] is the volts of codes[i] by rangeCodes[i], for count samples; gives why each
    // range among them that names no volts gives none (adata::NoVoltsText), in code order.
    std::vector<std::string> Convert(const std::int16_t* codes, const std::uint8_t* rangeCodes, std::size_t count,
                                     double* volts) const;

    // As Convert for the samples whose channels[i] is channel only, into volts, which has room
    // for them, in order.
    std::vector<std::string> ConvertChannel(const std::int16_t* codes, const std::uint8_t* rangeCodes,
                                            const std::uint8_t* channels, std::size_t count, std::uint8_t channel,
                                            double* volts) const;

private:
    // Every value a uint8 can hold has a scale, NaN for a range without volts: the loops then
    // neither branch nor read past the table whatever the range column holds.
    using TScalesByValue = std::array<adata::TCodeScale, 256>;
    using TValuesSeen = std::array<bool, 256>;

    std::vector<std::string> NoVoltsTexts(const TValuesSeen& seen) const;

    adata::TCodeScales Scales_;
    std::array<std::optional<std::string>, adata::RangeCodeCount> Texts_;
    TScalesByValue ByValue_;
};

}  // namespace diffchunks_python
