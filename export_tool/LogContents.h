#pragma once
// What a raw log held, as its conversion found it, for a caller that reports it: the channels
// and range codes of its samples. A raw log has no header that names its device, so these
// are what tells whether its words can be the chosen device's.

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "export_tool/RawWordLayout.h"
#include "export_tool/SourceDevice.h"

namespace rawlog {

struct TLogContents {
    // The channels and range codes of the converted samples: the channels as packed (Kestrel
    // 0-127, Tamsin 0-15), the range codes 0-15.
    std::bitset<KestrelChannelMask + 1> Channels;
    std::bitset<TamsinRangeMask + 1> RangeCodes;

    void Add(std::uint32_t rangeCode, std::uint32_t channel)
    {
        RangeCodes[rangeCode] = true;
        Channels[channel] = true;
    }
};

// "SOURCE held 80000 samples in 10000 scans, on channels 0-7, with range codes 0-7", or
// "SOURCE held no samples": the verbose report of a conversion.
std::string LogContentsNote(const std::string& sourceFileName, std::uint64_t samples, std::uint64_t scans,
                            const TLogContents& contents);

// "SOURCE: 3 bytes after the last whole word were left out".
std::string BytesLeftOutNote(const std::string& sourceFileName, std::uint64_t bytesLeftOut);

// What of the log cannot be the device's: channels the model does not have (a Tamsin-8 has
// channels 0-7; a Tamsin-16 and a Kestrel have every channel their words can carry), and range
// codes the model has no range for (those without a range text). "SOURCE: some words cannot be
// a Tamsin-8's: channels 8-15, which a Tamsin-8 does not have; range code 6, for which a
// Tamsin-8 has no range"; nothing when every sample fits.
std::optional<std::string> DeviceMismatchNote(const std::string& sourceFileName, TSourceDevice device,
                                              const TLogContents& contents);

}  // namespace rawlog
