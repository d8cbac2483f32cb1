/*
 * Turns raw words into packed words in place and counts the scans on the way. DecodeRawWords
 * settles the channel rule once from the log's opening words, then ForEachSample hands it each
 * kept word and EmitSample writes that word and updates the shared TConversionState. The probe
 * must run before the first write, because the packed words overwrite the raw ones it reads.
 */
#include "export_tool/RawWordDecoder.h"

#include <algorithm>

#include "adata/AdataFormat.h"

namespace rawlog {

void EmitSample(TConversionState& state, std::uint16_t sample, std::uint32_t rangeCode, std::uint32_t channel)
{
    fw::PutLE32(state.Buffer + fw::WordSize * state.EmittedCount, adata::PackSample(sample, rangeCode, channel));
    ++state.EmittedCount;

    const std::uint16_t bit = ScanChannelBit(channel);
    if (state.ChannelSet & bit) {
        ++state.ScanCount;
        state.ChannelSet = bit;
    } else {
        state.ChannelSet |= bit;
    }
}

void TChannelHighBitProbe::Feed(const char* words, std::size_t n)
{
    for (std::size_t i = 0; i < n && !Decided(); ++i) {
        const std::uint32_t word = fw::GetLE32(words + fw::WordSize * i);
        if (word & SkipBit)
            continue;
        // Setting found_ decides the probe at once, so the loop ends here whatever examined_
        // holds. Skipped words have already gone past and use up none of the limit.
        if (word & TamsinChannelHighBit)
            found_ = true;
        else
            ++examined_;
    }
}

bool ProbeChannelHighBit(const char* words, std::size_t n)
{
    TChannelHighBitProbe probe;
    probe.Feed(words, n);
    return probe.Result();
}

TChannelRule ChannelRuleFor(TSourceDevice device, bool channelHighBit)
{
    const TSourceDeviceModel& model = SourceDeviceModel(device);
    if (model.Layout == TWordLayout::Kestrel || channelHighBit)
        return TChannelRule::Whole;
    return model.ChannelCount == 16 ? TChannelRule::AlternatingBanks : TChannelRule::LowBits;
}

TDecodeCounts DecodeRawWords(std::string& buffer, TSourceDevice device)
{
    const std::size_t n = std::min(buffer.size() / fw::WordSize, MaxWords);
    TConversionState state;
    state.Buffer = buffer.data();

    const TSourceDeviceModel& model = SourceDeviceModel(device);
    const bool highBit = model.Layout == TWordLayout::Tamsin && ProbeChannelHighBit(state.Buffer, n);
    std::uint64_t emitted = 0;
    ForEachSample(state.Buffer, n, model.Layout, ChannelRuleFor(device, highBit), emitted,
                  [&state](std::size_t, std::uint16_t sample, std::uint32_t rangeCode, std::uint32_t channel) {
                      EmitSample(state, sample, rangeCode, channel);
                      return true;
                  });

    // The cut also drops a partial last word: 7 bytes give n = 1 and, if that word is kept, a
    // packed size of 4.
    const std::size_t packedSize = fw::WordSize * state.EmittedCount;
    if (buffer.size() != packedSize)
        buffer.resize(packedSize);
    // No repeated channel closes the last scan, so it is counted here. Channels 0, 1, 0, 1, 0
    // close two scans on the way and make three.
    if (state.ChannelSet != 0)
        ++state.ScanCount;
    return {state.EmittedCount, state.ScanCount};
}

}  // namespace rawlog
