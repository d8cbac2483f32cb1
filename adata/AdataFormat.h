#pragma once
// The facts of the ADATA chunk, the one chunk of an ".adata" file, in one place for the
// conversion that writes it and every reader of it: its tag, its header entries and the
// packed sample word its data are made of.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace adata {

inline constexpr std::string_view AdataTag = "ADATA";

// The header entries, in the order the conversion writes them: "Ver", "EncodingFlags", the
// range texts (below), and "ScanCt" last.
inline constexpr std::string_view VersionName = "Ver";
inline constexpr std::string_view VersionValue = "100";
inline constexpr std::string_view EncodingFlagsName = "EncodingFlags";
inline constexpr std::string_view EncodingFlagsValue = "00000000FFFFFFFF";
inline constexpr std::string_view ScanCountName = "ScanCt";  // its value: ScanCountText.h

// The range texts. A range code's text is the value of the header entry "Range" and the
// code. The word's range field holds the codes 0 to 15, so the format allows the entries
// "Range0" to "Range15" (RangeCodeCount), and a reader takes any of them; a code without an
// entry has no text. The devices write "Range0" to "Range7" only (DeviceRangeCodeCount), in
// the order of their codes, the Tamsin models without "Range6"; their words may still carry
// any code from 0 to 15, and those from 8 on have no text.
inline std::string RangeName(std::size_t code)
{
    return "Range" + std::to_string(code);
}

// The range codes whose texts a device writes: 0 to 7.
inline constexpr std::size_t DeviceRangeCodeCount = 8;

// The range texts a device writes, by code; an empty text has no entry.
using TRangeTexts = std::array<std::string_view, DeviceRangeCodeCount>;

// The packed sample word, stored little-endian; bit 31 is on the left:
//
//   31             24 23    20 19  16 15                             0
//   +-----------------+--------+------+--------------------------------+
//   |     channel     | range  | 0000 |            sample              |
//   +-----------------+--------+------+--------------------------------+
inline constexpr std::uint32_t PackedSampleMask = 0xFFFFu;
inline constexpr unsigned PackedRangeShift = 20;
inline constexpr std::uint32_t PackedRangeMask = 0xFu;
inline constexpr unsigned PackedChannelShift = 24;
inline constexpr std::uint32_t PackedChannelMask = 0xFFu;

// Every value the word's range and channel fields can hold; the header names the texts of
// some of the range codes (the range texts, above).
inline constexpr std::size_t RangeCodeCount = PackedRangeMask + 1;
inline constexpr std::size_t ChannelCount = PackedChannelMask + 1;

constexpr std::uint32_t PackSample(std::uint16_t sample, std::uint32_t rangeCode, std::uint32_t channel)
{
    return sample | (rangeCode << PackedRangeShift) | (channel << PackedChannelShift);
}

// The three fields of a packed word.
struct TPackedFields {
    std::uint16_t Sample;
    std::uint8_t RangeCode;
    std::uint8_t Channel;
};

constexpr TPackedFields UnpackSample(std::uint32_t word)
{
    return {static_cast<std::uint16_t>(word & PackedSampleMask),
            static_cast<std::uint8_t>((word >> PackedRangeShift) & PackedRangeMask),
            static_cast<std::uint8_t>((word >> PackedChannelShift) & PackedChannelMask)};
}

// The sample bits as the signed 16-bit code they stand for.
constexpr std::int16_t SignedCode(std::uint16_t sample)
{
    return static_cast<std::int16_t>(sample);
}

}  // namespace adata
