/*
 * Turns columns of stored codes into volts through a table with a scale for each of the 256 values
 * a range byte can hold. The constructor fills the table; both conversions look up a scale for
 * each sample and mark the range values met, then one shared pass over the marks makes the warning
 * texts, so a range is named once however many samples use it.
 */
#include "python/SampleVolts.h"

#include <limits>

namespace diffchunks_python {

TSampleVolts::TSampleVolts(const adata::TAdataHeader& header)
    : Scales_(adata::CodeScalesOf(header)),
      Texts_(header.RangeTexts)
{
    constexpr double NoVolts = std::numeric_limits<double>::quiet_NaN();
    // Filled before the known scales are copied in, so codes without a scale and values beyond
    // Scales_ keep NaN.
    ByValue_.fill({NoVolts, NoVolts});
    for (std::size_t code = 0; code < Scales_.size(); ++code)
        if (Scales_[code])
            ByValue_[code] = *Scales_[code];
}

std::vector<std::string> TSampleVolts::Convert(const std::int16_t* codes, const std::uint8_t* rangeCodes,
                                               std::size_t count, double* volts) const
{
    TValuesSeen seen{};
    for (std::size_t i = 0; i < count; ++i) {
        seen[rangeCodes[i]] = true;
        volts[i] = ByValue_[rangeCodes[i]].Volts(codes[i]);
    }
    return NoVoltsTexts(seen);
}

std::vector<std::string> TSampleVolts::ConvertChannel(const std::int16_t* codes, const std::uint8_t* rangeCodes,
                                                      const std::uint8_t* channels, std::size_t count,
                                                      std::uint8_t channel, double* volts) const
{
    TValuesSeen seen{};
    // Counts matches only, so volts is packed: channels 2, 5, 2 asked for 2 fill volts[0] and
    // volts[1].
    std::size_t filled = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (channels[i] != channel)
            continue;
        seen[rangeCodes[i]] = true;
        volts[filled++] = ByValue_[rangeCodes[i]].Volts(codes[i]);
    }
    return NoVoltsTexts(seen);
}

std::vector<std::string> TSampleVolts::NoVoltsTexts(const TValuesSeen& seen) const
{
    std::vector<std::string> texts;
    for (std::size_t value = 0; value < seen.size(); ++value) {
        // The size test must come first: value runs to 255, past the end of Scales_.
        if (!seen[value] || (value < Scales_.size() && Scales_[value]))
            continue;
        const bool named = value < Texts_.size();
        texts.push_back(adata::NoVoltsText(static_cast<std::uint8_t>(value), named ? Texts_[value] : std::nullopt));
    }
    return texts;
}

}  // namespace diffchunks_python
