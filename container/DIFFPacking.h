#pragma once
// The tag tables and the encoding routines that the writer and the reader share.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "container/DIFFFormat.h"

namespace diffchunks {

// Tag code (6 bits) to tag character.
inline constexpr std::array<std::uint8_t, 64> TagAlphabet = {
    0x00, 0x20, 0x28, 0x29, 0x5B, 0x5D, 0x5C, 0x7C, 0x2F, 0x3F, 0x21, 0x95, 0x3B, 0x3A, 0x2C, 0x2E,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46,
    0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56,
    0x57, 0x58, 0x59, 0x5A, 0x2B, 0xB1, 0x2D, 0x3D, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E,
};

// Byte to tag code. Later codes overwrite earlier ones, so the tilde, which fills codes 56 to
// 63, packs as 63; a byte outside the alphabet packs as 0, like the NUL byte.
inline constexpr std::array<std::uint8_t, 256> TagCodes = [] {
    std::array<std::uint8_t, 256> codes{};
    for (std::size_t code = 0; code < TagAlphabet.size(); ++code)
        codes[TagAlphabet[code]] = static_cast<std::uint8_t>(code);
    return codes;
}();

struct TChunkWordFields {
    std::string Tag;  // always TagLength bytes
    bool HasChunkList = false;
    bool HasHeader = false;
};

// The value as 4 bytes, least significant first.
std::string PackInteger(std::uint32_t value);
// The length of bytes as PackInteger, then the bytes. The caller keeps bytes below 4 GiB.
std::string PackString(std::string_view bytes);

// EDIFFParseError ("cannot pack from") unless the tag is exactly 5 bytes.
std::uint32_t PackChunkWord(std::string_view tag, bool hasChunkList, bool hasHeader);
TChunkWordFields UnpackChunkWord(std::uint32_t word);

}  // namespace diffchunks
