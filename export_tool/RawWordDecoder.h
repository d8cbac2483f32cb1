#pragma once
// Decoding of a raw log's words into packed sample words, written back into the very buffer
// that holds the raw words: each raw word yields at most one packed word, so the write
// position never passes the read position.

#include <cstddef>
#include <cstdint>
#include <string>

#include "export_tool/RawWordLayout.h"
#include "export_tool/SourceDevice.h"
#include "framework/LittleEndian.h"

namespace rawlog {

// The words of one file that are converted at most; the words after them never reach the
// output.
inline constexpr std::size_t MaxWords = 0x800000;  // 8,388,608 words, 32 MiB of source

// How many words without the skip bit the channel high-bit probe examines at most.
inline constexpr std::size_t ProbeWordLimit = 256;

// What one conversion keeps while it decodes; nothing of it outlives the conversion.
struct TConversionState {
    char* Buffer = nullptr;  // the raw words, overwritten from the start by the packed words
    // The packed words written so far; also the write position, in words from Buffer.
    std::uint32_t EmittedCount = 0;
    // One bit per channel 0-15 met in the scan being gathered.
    std::uint16_t ChannelSet = 0;
    std::uint32_t ScanCount = 0;
};

// The bit a channel owns in a scan's channel set: channels 0-15 own bits 0-15, and a channel
// whose number mod 32 lies in 16-31 owns none.
constexpr std::uint16_t ScanChannelBit(std::uint32_t channel)
{
    return static_cast<std::uint16_t>(1u << (channel % 32));
}

// Writes one packed word at the write position and counts it into the scans: a channel that
// the current scan already holds closes that scan and opens the next one. Channels that own
// no bit neither close nor join a scan.
void EmitSample(TConversionState& state, std::uint16_t sample, std::uint32_t rangeCode, std::uint32_t channel);

// Whether a Tamsin recording sets the channel high bit: true as soon as one of the first n
// words without the skip bit has it, false after ProbeWordLimit such words without it.
bool ProbeChannelHighBit(const char* words, std::size_t n);

// The probe over a log read piece by piece: Feed gives it the log's words in order until it
// is Decided; a log whose words run out first has no high bit.
class TChannelHighBitProbe {
public:
    void Feed(const char* words, std::size_t n);
    bool Decided() const { return found_ || examined_ == ProbeWordLimit; }
    bool Result() const { return found_; }

private:
    std::size_t examined_ = 0;
    bool found_ = false;
};

// How a log's channel numbers are read, decided once for the whole log. Kestrel words, and
// Tamsin words of a recording that sets the channel high bit, carry their channel whole;
// other Tamsin recordings carry only its low three bits, and a Tamsin-16 interleaves its two
// banks of eight by the position among the emitted words: the 1st, 3rd, ... word is in
// channels 0-7, the 2nd, 4th, ... in 8-15.
enum class TChannelRule { Whole, LowBits, AlternatingBanks };

TChannelRule ChannelRuleFor(TSourceDevice device, bool channelHighBit);

struct TDecodeCounts {
    std::uint32_t EmittedCount = 0;
    std::uint32_t ScanCount = 0;  // the last scan included, complete or not
};

// Decodes the first min(size / 4, MaxWords) words of buffer in the device's layout and cuts
// buffer to the packed words. The cut keeps the buffer's storage, so no byte is copied.
TDecodeCounts DecodeRawWords(std::string& buffer, TSourceDevice device);

namespace detail {

template <class Take>
std::size_t ForEachKestrelSample(const char* words, std::size_t n, std::uint64_t& emitted, Take& take)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t word = fw::GetLE32(words + fw::WordSize * i);
        if (word & SkipBit)
            continue;
        if (!take(i, static_cast<std::uint16_t>(word & SampleMask), (word >> KestrelRangeShift) & KestrelRangeMask,
                  (word >> KestrelChannelShift) & KestrelChannelMask))
            return i;
        ++emitted;
    }
    return n;
}

template <class ChannelOf, class Take>
std::size_t ForEachTamsinSample(const char* words, std::size_t n, std::uint64_t& emitted, Take& take)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t word = fw::GetLE32(words + fw::WordSize * i);
        if (word & SkipBit)
            continue;
        const std::uint32_t channel = ChannelOf{}((word >> TamsinChannelShift) & TamsinChannelMask, emitted);
        if (!take(i, static_cast<std::uint16_t>((word & SampleMask) ^ TamsinSampleFlip),
                  (word >> TamsinRangeShift) & TamsinRangeMask, channel))
            return i;
        ++emitted;
    }
    return n;
}

struct TWholeChannel {
    std::uint32_t operator()(std::uint32_t channel, std::uint64_t) const { return channel; }
};
struct TLowChannelBits {
    std::uint32_t operator()(std::uint32_t channel, std::uint64_t) const { return channel & TamsinChannelLowBits; }
};
struct TAlternatingBanks {
    std::uint32_t operator()(std::uint32_t channel, std::uint64_t emitted) const
    {
        return (channel & TamsinChannelLowBits) | ((emitted & 1u) ? TamsinUpperBank : 0u);
    }
};

}  // namespace detail

// Decodes words[0, n) in order: for each word without the skip bit, take(index, sample,
// rangeCode, channel) is called with the word's index in words; emitted counts the samples
// emitted so far in the whole log (the bank alternation runs on it) and grows by one for each
// word that take takes. Stops before the first word that take refuses by returning false, and
// gives the index it stopped at, n when it used every word.
template <class Take>
std::size_t ForEachSample(const char* words, std::size_t n, TWordLayout layout, TChannelRule rule,
                          std::uint64_t& emitted, Take&& take)
{
    if (layout == TWordLayout::Kestrel)
        return detail::ForEachKestrelSample(words, n, emitted, take);
    switch (rule) {
    case TChannelRule::LowBits:
        return detail::ForEachTamsinSample<detail::TLowChannelBits>(words, n, emitted, take);
    case TChannelRule::AlternatingBanks:
        return detail::ForEachTamsinSample<detail::TAlternatingBanks>(words, n, emitted, take);
    case TChannelRule::Whole:
        break;
    }
    return detail::ForEachTamsinSample<detail::TWholeChannel>(words, n, emitted, take);
}

}  // namespace rawlog
