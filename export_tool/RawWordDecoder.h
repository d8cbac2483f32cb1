#pragma once
// Decoding of a raw log's words into packed sample words, written back into the very buffer
// that holds the raw words: each raw word yields at most one packed word, so the write
// position never passes the read position.

#include <cstddef>
#include <cstdint>
#include <string>

#include "export_tool/SourceDevice.h"

namespace rawlog {

// The words of one file that are converted at most; the words after them never reach the
// output.
inline constexpr std::size_t MaxWords = 0x800000;  // 8,388,608 words, 32 MiB of source
inline constexpr std::size_t WordSize = 4;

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

// Writes one packed word at the write position and counts it into the scans: a channel that
// the current scan already holds closes that scan and opens the next one. Channels whose
// number mod 32 lies in 16-31 own no bit, so they neither close nor join a scan.
void EmitSample(TConversionState& state, std::uint16_t sample, std::uint32_t rangeCode,
                std::uint32_t channel);

// Whether a Tamsin recording sets the channel high bit: true as soon as one of the first n
// words without the skip bit has it, false after ProbeWordLimit such words without it.
bool ProbeChannelHighBit(const char* words, std::size_t n);

struct TDecodeCounts {
    std::uint32_t EmittedCount = 0;
    std::uint32_t ScanCount = 0;  // the last scan included, complete or not
};

// Decodes the first min(size / 4, MaxWords) words of buffer in the device's layout and cuts
// buffer to the packed words. The cut keeps the buffer's storage, so no byte is copied.
TDecodeCounts DecodeRawWords(std::string& buffer, TSourceDevice device);

}  // namespace rawlog
