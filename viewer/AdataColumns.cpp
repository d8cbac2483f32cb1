/*
 * Decodes one ADATA chunk into parallel columns, one row for each 4-byte word. The tag, the data's
 * length and the scan count are checked before any column is allocated, and a failure throws an
 * error that names the file. The words are then split in one pass, which also numbers each
 * channel's samples. Loading from a file only reads the chunk and hands it to that same decoder.
 */
#include "viewer/AdataColumns.h"

#include <charconv>

#include "export_tool/RawWordLayout.h"
#include "framework/LittleEndian.h"

namespace adata {

namespace {

constexpr std::string_view AdataTag = "ADATA";
constexpr std::string_view ScanCountName = "ScanCt";
constexpr std::size_t WordSize = 4;
constexpr std::size_t MaxCountDigits = 8;  // a 32-bit count

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

EAdataError NotAdata(std::string_view what)
{
    return EAdataError("Not an ADATA file: " + std::string(what));
}

// Gives the value of the first entry with the name, so later duplicates are ignored, or null when
// there is none. The pointer leads into the chunk and is good only while its headers stay
// unchanged.
const std::string* FirstHeaderValue(const diffchunks::TDIFFChunk& chunk, std::string_view name)
{
    for (const diffchunks::THeaderEntry& entry : chunk.Headers)
        if (entry.Name == name)
            return &entry.Value;
    return nullptr;
}

// "$" and hexadecimal digits of either case, as the conversion writes the count ("$1A").
std::optional<std::uint32_t> ParseScanCount(std::string_view text)
{
    // At least one digit must follow the "$", and at most eight can, which is as much as 32 bits
    // hold: "$FFFFFFFF" is the largest count.
    if (text.size() < 2 || text.size() > 1 + MaxCountDigits || text.front() != '$')
        return std::nullopt;
    std::uint32_t count = 0;
    const char* first = text.data() + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, count, 16);
    // from_chars stops at the first character that is no digit and still reports success: "$1G"
    // would pass as 1 without the test that the whole text was used.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return count;
}

}  // namespace

TAdataColumns ReadAdataColumns(const diffchunks::TDIFFChunk& chunk, std::string_view fileName)
{
    if (chunk.Tag != AdataTag)
        throw NotAdata(std::string(fileName) + " holds a chunk tagged " + Quoted(chunk.Tag) + " where "
                       + Quoted(AdataTag) + " was expected");
    // Empty data pass this test and give columns without rows.
    if (chunk.Data.size() % WordSize != 0)
        throw NotAdata("the data of " + std::string(fileName) + " are " + std::to_string(chunk.Data.size())
                       + " bytes long, not a whole number of 4-byte sample words");
    const std::string* scanCount = FirstHeaderValue(chunk, ScanCountName);
    if (scanCount == nullptr)
        throw NotAdata(std::string(fileName) + " has no " + Quoted(ScanCountName) + " header entry");
    const std::optional<std::uint32_t> scans = ParseScanCount(*scanCount);
    if (!scans)
        throw NotAdata("the " + Quoted(ScanCountName) + " value " + Quoted(*scanCount) + " of "
                       + std::string(fileName) + " is not \"$\" followed by 1 to 8 hexadecimal digits");

    TAdataColumns columns;
    columns.ScanCount = *scans;
    // Range texts are optional: a code without a header entry is simply left without one.
    for (std::size_t code = 0; code < RangeCodeCount; ++code)
        if (const std::string* text = FirstHeaderValue(chunk, "Range" + std::to_string(code)))
            columns.RangeTexts[code] = *text;

    const std::size_t count = chunk.Data.size() / WordSize;
    // All columns get their full size at once, and the same index in each belongs to the same
    // word.
    columns.Samples.resize(count);
    columns.RangeCodes.resize(count);
    columns.Channels.resize(count);
    columns.SampleNumbers.resize(count);
    // One counter for each value the channel mask lets through, so the masked channel can index it
    // without a check.
    std::array<std::uint32_t, rawlog::PackedChannelMask + 1> nextNumber {};
    const char* words = chunk.Data.data();
    for (std::size_t row = 0; row < count; ++row) {
        const std::uint32_t word = fw::GetLE32(words + row * WordSize);
        const auto channel = static_cast<std::uint8_t>((word >> rawlog::PackedChannelShift) & rawlog::PackedChannelMask);
        columns.Samples[row] = static_cast<std::uint16_t>(word & rawlog::SampleMask);
        columns.RangeCodes[row] = static_cast<std::uint8_t>((word >> rawlog::PackedRangeShift) & rawlog::PackedRangeMask);
        columns.Channels[row] = channel;
        // Numbers count within a channel, from 0: words of channels 0, 1, 0, 1 get the numbers 0,
        // 0, 1, 1.
        columns.SampleNumbers[row] = nextNumber[channel]++;
    }
    return columns;
}

TAdataColumns LoadAdataColumns(const std::string& fileName)
{
    const auto chunk = diffchunks::TDIFFChunk::CreateFromFile(fileName);
    return ReadAdataColumns(*chunk, fileName);
}

}  // namespace adata
