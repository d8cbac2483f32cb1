#pragma once
// The reading of an ADATA chunk into columns: the one way every reader of ".adata" files
// (the viewer, its exports, the Python module) takes a loaded chunk apart. No Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "adata/AdataFormat.h"
#include "container/DIFFChunk.h"
#include "framework/Exception.h"
#include "framework/LargeVector.h"

namespace adata {

// A file that is not an ADATA file: its first word is not an ADATA chunk's, or it loads as a
// DIFF chunk that is not an ADATA chunk; the message names the file and what is wrong with it.
class EAdataError : public fw::Exception {
public:
    using fw::Exception::Exception;
};

// What readers take from the header.
struct TAdataHeader {
    // The header's range texts by code, for every code the format allows (AdataFormat.h),
    // the first entry of each name; nothing for a code the header does not name.
    std::array<std::optional<std::string>, RangeCodeCount> RangeTexts;
    // The header's "ScanCt" value.
    std::uint32_t ScanCount = 0;

    bool operator==(const TAdataHeader&) const = default;
};

struct TAdataColumns : TAdataHeader {
    // One row per packed sample word, in file order: the three fields of the word.
    fw::TLargeVector<std::uint16_t> Samples;  // the 16 bits as stored; SignedCode reads them
    fw::TLargeVector<std::uint8_t> RangeCodes;
    fw::TLargeVector<std::uint8_t> Channels;
    // Each sample's place among the samples of its own channel: 0, 1, 2, ... per channel,
    // the scan number in a regular recording.
    fw::TLargeVector<std::uint32_t> SampleNumbers;

    std::size_t Size() const { return Samples.size(); }
};

// The same samples grouped by channel, as the viewer draws them: the samples of channel 0
// in file order, then those of channel 1, and so on; no channel column, no sample numbers.
struct TAdataChannelColumns : TAdataHeader {
    fw::TLargeVector<std::int16_t> Codes;  // the signed codes
    fw::TLargeVector<std::uint8_t> RangeCodes;
    std::array<std::size_t, ChannelCount> Counts{};  // samples by channel

    std::size_t Size() const { return Codes.size(); }
};

// The checks of the readers below before the words, for a chunk whose data are dataSize bytes
// (loaded or not), and the header's entries.
TAdataHeader ReadAdataHeader(const diffchunks::TDIFFChunk& chunk, std::uint64_t dataSize, std::string_view fileName);

// Takes the chunk's words apart in one pass. EAdataError naming fileName when the chunk is
// not tagged "ADATA", its data are not whole 4-byte words, or its "ScanCt" entry is missing
// or is not "$" and 1 to 8 hexadecimal digits.
TAdataColumns ReadAdataColumns(const diffchunks::TDIFFChunk& chunk, std::string_view fileName);

// Loads the file with the chunk reader and reads it into columns; the reader's and the
// streams' errors as they come, EAdataError as above, and before the reader reads anything
// when the file's first word is not an ADATA chunk's (RequireAdataTag).
TAdataColumns LoadAdataColumns(const std::string& fileName);

// As ReadAdataColumns and LoadAdataColumns, into columns by channel: a pass to count each
// channel's samples and one to place them.
TAdataChannelColumns ReadAdataChannelColumns(const diffchunks::TDIFFChunk& chunk, std::string_view fileName);
TAdataChannelColumns LoadAdataChannelColumns(const std::string& fileName);

}  // namespace adata
