#pragma once
// The bit layouts of the devices' raw words, which both become the packed sample word of
// adata/AdataFormat.h. Bit 31 is on the left.
//
// Kestrel raw word
//   31 30    27 26        20 19  16 15                             0
//   +--+--------+------------+------+--------------------------------+
//   |S | range  |  channel   |  --  |            sample              |
//   +--+--------+------------+------+--------------------------------+
//
// Tamsin raw word (sample in offset binary; bit 23 is the channel high bit, which some
// recordings never set)
//   31 30           24 23    20 19  16 15                             0
//   +--+---------------+--------+------+--------------------------------+
//   |S |      --       |channel | range|         sample ^ 0x8000        |
//   +--+---------------+--------+------+--------------------------------+
//
// S is the skip bit: a word with it set is dropped.

#include <cstdint>

namespace rawlog {

inline constexpr std::uint32_t SkipBit = 0x80000000u;
inline constexpr std::uint32_t SampleMask = 0xFFFFu;

inline constexpr unsigned KestrelRangeShift = 27;
inline constexpr std::uint32_t KestrelRangeMask = 0xFu;
inline constexpr unsigned KestrelChannelShift = 20;
inline constexpr std::uint32_t KestrelChannelMask = 0x7Fu;

inline constexpr std::uint32_t TamsinSampleFlip = 0x8000u;  // offset binary to the packed form
inline constexpr unsigned TamsinRangeShift = 16;
inline constexpr std::uint32_t TamsinRangeMask = 0xFu;
inline constexpr unsigned TamsinChannelShift = 20;
inline constexpr std::uint32_t TamsinChannelMask = 0xFu;
inline constexpr std::uint32_t TamsinChannelHighBit = 0x00800000u;  // bit 23
inline constexpr std::uint32_t TamsinChannelLowBits = 0x7u;         // channel without its high bit
inline constexpr std::uint32_t TamsinUpperBank = 0x8u;              // channels 8-15

}  // namespace rawlog
