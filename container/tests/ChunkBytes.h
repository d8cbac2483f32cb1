#pragma once
// Chunk bytes for the tests, written the way the format tables show them:
// "69 9D D6 6A 1A 00 00 00".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "container/DIFFFormat.h"
#include "container/DIFFPacking.h"

namespace diffchunks::testing {

inline std::string FromHex(std::string_view hex)
{
    std::string bytes;
    int high = -1;
    for (const char c : hex) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c == ' ')
            continue;
        else
            throw std::invalid_argument("not a hex digit");
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high * 16 + digit);
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits");
    return bytes;
}

// levels chunks each holding the next, GROUP outside and ITEM1 with the given data innermost.
// Written from the outside in, so a deep nest costs no more than its size.
inline std::string NestedChunks(std::uint32_t levels, std::string_view innermostData)
{
    std::string bytes;
    bytes.reserve(NestingLevelSize * levels + innermostData.size());
    for (std::uint32_t level = 1; level < levels; ++level) {
        const auto payload = static_cast<std::uint32_t>(NestingLevelSize * (levels - level) + innermostData.size());
        bytes += PackInteger(0xA6EA2B82) + PackInteger(payload) + PackInteger(payload - 4) + PackInteger(1);
    }
    bytes += PackInteger(0x4667AD88) + PackInteger(static_cast<std::uint32_t>(innermostData.size()));
    bytes += innermostData;
    return bytes;
}

// The worked examples of the format, shared by the writer's and the reader's tests; the fuzz
// targets' seed corpus holds the same bytes.

// A chunk made by Create and saved unchanged.
inline const std::string CreatedChunk = FromHex("00 00 00 00 00 00 00 00");

// ADATA with the entry Ver = 100 and the data 01 02 03 04.
inline const std::string AdataChunk = FromHex("69 9D D6 6A 1A 00 00 00 12 00 00 00 01 00 00 00"
                                              "03 00 00 00 56 65 72 03 00 00 00 31 30 30 01 02 03 04");

// GROUP holding the empty chunk ITEM1.
inline const std::string GroupChunk =
    FromHex("82 2B EA A6 10 00 00 00 0C 00 00 00 01 00 00 00 88 AD 67 46 00 00 00 00");

}  // namespace diffchunks::testing
