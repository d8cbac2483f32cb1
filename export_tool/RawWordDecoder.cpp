#include "export_tool/RawWordDecoder.h"

#include <algorithm>

#include "export_tool/RawWordLayout.h"
#include "framework/LittleEndian.h"

namespace rawlog {

void EmitSample(TConversionState& state, std::uint16_t sample, std::uint32_t rangeCode,
                std::uint32_t channel)
{
    const std::uint32_t packed =
        sample | (rangeCode << PackedRangeShift) | (channel << PackedChannelShift);
    fw::PutLE32(state.Buffer + WordSize * state.EmittedCount, packed);
    ++state.EmittedCount;

    const auto bit = static_cast<std::uint16_t>(1u << (channel % 32));
    if (state.ChannelSet & bit) {
        ++state.ScanCount;
        state.ChannelSet = bit;
    } else {
        state.ChannelSet |= bit;
    }
}

bool ProbeChannelHighBit(const char* words, std::size_t n)
{
    std::size_t examined = 0;
    for (std::size_t i = 0; i < n && examined < ProbeWordLimit; ++i) {
        const std::uint32_t word = fw::GetLE32(words + WordSize * i);
        if (word & SkipBit)
            continue;
        if (word & TamsinChannelHighBit)
            return true;
        ++examined;
    }
    return false;
}

namespace {

void DecodeKestrel(TConversionState& state, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t word = fw::GetLE32(state.Buffer + WordSize * i);
        if (word & SkipBit)
            continue;
        EmitSample(state, static_cast<std::uint16_t>(word & SampleMask),
                   (word >> KestrelRangeShift) & KestrelRangeMask,
                   (word >> KestrelChannelShift) & KestrelChannelMask);
    }
}

// channelOf(channel, emittedCount) gives the channel number a word is emitted with.
template <class ChannelRule>
void DecodeTamsin(TConversionState& state, std::size_t n, ChannelRule channelOf)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t word = fw::GetLE32(state.Buffer + WordSize * i);
        if (word & SkipBit)
            continue;
        const std::uint32_t channel = (word >> TamsinChannelShift) & TamsinChannelMask;
        EmitSample(state, static_cast<std::uint16_t>((word & SampleMask) ^ TamsinSampleFlip),
                   (word >> TamsinRangeShift) & TamsinRangeMask,
                   channelOf(channel, state.EmittedCount));
    }
}

// Recordings without the channel high bit carry only the low three bits of the channel. A
// Tamsin-16 interleaves its two banks of eight, so the bank follows from the position among
// the emitted words: the 1st, 3rd, ... word is in channels 0-7, the 2nd, 4th, ... in 8-15.
void DecodeTamsin(TConversionState& state, std::size_t n, unsigned channelCount)
{
    if (ProbeChannelHighBit(state.Buffer, n))
        DecodeTamsin(state, n, [](std::uint32_t channel, std::uint32_t) { return channel; });
    else if (channelCount == 16)
        DecodeTamsin(state, n, [](std::uint32_t channel, std::uint32_t emitted) {
            return (channel & TamsinChannelLowBits) | ((emitted & 1u) ? TamsinUpperBank : 0u);
        });
    else
        DecodeTamsin(state, n,
                     [](std::uint32_t channel, std::uint32_t) { return channel & TamsinChannelLowBits; });
}

}  // namespace

TDecodeCounts DecodeRawWords(std::string& buffer, TSourceDevice device)
{
    const std::size_t n = std::min(buffer.size() / WordSize, MaxWords);
    TConversionState state;
    state.Buffer = buffer.data();

    const TSourceDeviceModel& model = SourceDeviceModel(device);
    if (model.Layout == TWordLayout::Kestrel)
        DecodeKestrel(state, n);
    else
        DecodeTamsin(state, n, model.ChannelCount);

    const std::size_t packedSize = WordSize * state.EmittedCount;
    if (buffer.size() != packedSize)
        buffer.resize(packedSize);
    if (state.ChannelSet != 0)
        ++state.ScanCount;
    return {state.EmittedCount, state.ScanCount};
}

}  // namespace rawlog
