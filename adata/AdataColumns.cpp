#include "adata/AdataColumns.h"

#include <cstring>
#include <future>
#include <memory>

#include "adata/AdataTagCheck.h"
#include "adata/ChunkLoad.h"
#include "adata/ScanCountText.h"
#include "framework/LittleEndian.h"
#include "framework/SecondThread.h"

namespace adata {

namespace {

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

EAdataError NotAdata(std::string_view what)
{
    return EAdataError("Not an ADATA file: " + std::string(what));
}

const std::string* FirstHeaderValue(const diffchunks::TDIFFChunk& chunk, std::string_view name)
{
    for (const diffchunks::THeaderEntry& entry : chunk.Headers)
        if (entry.Name == name)
            return &entry.Value;
    return nullptr;
}

TPackedFields WordAt(const char* words, std::size_t row)
{
    return UnpackSample(fw::GetLE32(words + row * fw::WordSize));
}

using TChannelCounts = std::array<std::size_t, ChannelCount>;

// Where each channel's next code and range code go.
struct TPlaces {
    std::array<std::int16_t*, ChannelCount> Codes{};
    std::array<std::uint8_t*, ChannelCount> RangeCodes{};
};

// Each channel's samples gather in a small stage of their own and go to the columns a stage at
// a time. Stored one by one they would be slow: channels of equal length start a power of two
// apart, so the places written next all fall in the same few cache sets and keep evicting
// each other.
class TChannelStages {
public:
    explicit TChannelStages(const TPlaces& places) : nextCode_(places.Codes), nextRange_(places.RangeCodes) {}

    void Add(const TPackedFields& fields)
    {
        const std::uint8_t channel = fields.Channel;
        const std::size_t at = filled_[channel];
        codes_[channel][at] = SignedCode(fields.Sample);
        ranges_[channel][at] = fields.RangeCode;
        filled_[channel] = static_cast<std::uint8_t>(at + 1);
        if (at + 1 == StageSize)
            Flush(channel);
    }

    // The part-filled stages, once every word is added.
    void FlushAll()
    {
        for (std::size_t channel = 0; channel < ChannelCount; ++channel)
            if (filled_[channel] != 0)
                Flush(channel);
    }

private:
    static constexpr std::size_t StageSize = 32;  // a cache line of codes

    void Flush(std::size_t channel)
    {
        const std::size_t size = filled_[channel];
        std::memcpy(nextCode_[channel], codes_[channel].data(), size * sizeof(std::int16_t));
        std::memcpy(nextRange_[channel], ranges_[channel].data(), size);
        nextCode_[channel] += size;
        nextRange_[channel] += size;
        filled_[channel] = 0;
    }

    std::array<std::int16_t*, ChannelCount> nextCode_{};
    std::array<std::uint8_t*, ChannelCount> nextRange_{};
    std::array<std::array<std::int16_t, StageSize>, ChannelCount> codes_{};
    std::array<std::array<std::uint8_t, StageSize>, ChannelCount> ranges_{};
    std::array<std::uint8_t, ChannelCount> filled_{};
};

TChannelCounts CountChannels(const char* words, std::size_t first, std::size_t last)
{
    TChannelCounts counts{};
    for (std::size_t row = first; row < last; ++row)
        ++counts[WordAt(words, row).Channel];
    return counts;
}

void PlaceByChannel(const char* words, std::size_t first, std::size_t last, const TPlaces& places)
{
    TChannelStages stages(places);
    for (std::size_t row = first; row < last; ++row)
        stages.Add(WordAt(words, row));
    stages.FlushAll();
}

// The file's chunk, loaded with the checks of the chunk reader's file load, once its first
// word is an ADATA chunk's.
std::unique_ptr<diffchunks::TDIFFChunk> LoadAdataChunk(const std::string& fileName)
{
    fw::TFileStream file(fileName, fw::TFileMode::OpenReadShareDenyNone);
    RequireAdataTag(file, fileName);
    return LoadChunkReadingDataOnce(file);
}

}  // namespace

TAdataHeader ReadAdataHeader(const diffchunks::TDIFFChunk& chunk, std::uint64_t dataSize, std::string_view fileName)
{
    if (chunk.Tag != AdataTag)
        throw NotAdata(std::string(fileName) + " holds a chunk tagged " + Quoted(chunk.Tag) + " where "
                       + Quoted(AdataTag) + " was expected");
    if (dataSize % fw::WordSize != 0)
        throw NotAdata("the data of " + std::string(fileName) + " are " + std::to_string(dataSize)
                       + " bytes long, not a whole number of 4-byte sample words");
    const std::string* scanCount = FirstHeaderValue(chunk, ScanCountName);
    if (scanCount == nullptr)
        throw NotAdata(std::string(fileName) + " has no " + Quoted(ScanCountName) + " header entry");
    const std::optional<std::uint32_t> scans = ParseScanCountText(*scanCount);
    if (!scans)
        throw NotAdata("the " + Quoted(ScanCountName) + " value " + Quoted(*scanCount) + " of " + std::string(fileName)
                       + " is not \"$\" followed by 1 to 8 hexadecimal digits");

    TAdataHeader header;
    header.ScanCount = *scans;
    for (std::size_t code = 0; code < RangeCodeCount; ++code)
        if (const std::string* text = FirstHeaderValue(chunk, RangeName(code)))
            header.RangeTexts[code] = *text;
    return header;
}

TAdataColumns ReadAdataColumns(const diffchunks::TDIFFChunk& chunk, std::string_view fileName)
{
    TAdataColumns columns;
    static_cast<TAdataHeader&>(columns) = ReadAdataHeader(chunk, chunk.Data.size(), fileName);
    const std::size_t count = chunk.Data.size() / fw::WordSize;
    columns.Samples.resize(count);
    columns.RangeCodes.resize(count);
    columns.Channels.resize(count);
    columns.SampleNumbers.resize(count);
    std::array<std::uint32_t, ChannelCount> nextNumber{};
    const char* words = chunk.Data.data();
    // Through local pointers: the byte stores could otherwise alias the columns' own
    // pointers, which the compiler would then reload on every row.
    std::uint16_t* const samples = columns.Samples.data();
    std::uint8_t* const rangeCodes = columns.RangeCodes.data();
    std::uint8_t* const channels = columns.Channels.data();
    std::uint32_t* const sampleNumbers = columns.SampleNumbers.data();
    for (std::size_t row = 0; row < count; ++row) {
        const TPackedFields fields = WordAt(words, row);
        samples[row] = fields.Sample;
        rangeCodes[row] = fields.RangeCode;
        channels[row] = fields.Channel;
        sampleNumbers[row] = nextNumber[fields.Channel]++;
    }
    return columns;
}

TAdataChannelColumns ReadAdataChannelColumns(const diffchunks::TDIFFChunk& chunk, std::string_view fileName)
{
    TAdataChannelColumns columns;
    static_cast<TAdataHeader&>(columns) = ReadAdataHeader(chunk, chunk.Data.size(), fileName);
    const std::size_t count = chunk.Data.size() / fw::WordSize;
    const char* words = chunk.Data.data();
    // The words in two halves, placed at once on two threads when there are many: each
    // channel's samples from the second half follow its samples from the first.
    const std::size_t half = count / 2;
    const TChannelCounts firstCounts = CountChannels(words, 0, half);
    const TChannelCounts secondCounts = CountChannels(words, half, count);
    columns.Codes.resize(count);
    columns.RangeCodes.resize(count);
    TPlaces firstPlaces;
    TPlaces secondPlaces;
    std::size_t start = 0;
    for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
        columns.Counts[channel] = firstCounts[channel] + secondCounts[channel];
        firstPlaces.Codes[channel] = columns.Codes.data() + start;
        firstPlaces.RangeCodes[channel] = columns.RangeCodes.data() + start;
        secondPlaces.Codes[channel] = firstPlaces.Codes[channel] + firstCounts[channel];
        secondPlaces.RangeCodes[channel] = firstPlaces.RangeCodes[channel] + firstCounts[channel];
        start += columns.Counts[channel];
    }
    auto second = std::async(fw::SecondHalfLaunch(count), [&] { PlaceByChannel(words, half, count, secondPlaces); });
    PlaceByChannel(words, 0, half, firstPlaces);
    second.get();
    return columns;
}

TAdataColumns LoadAdataColumns(const std::string& fileName)
{
    return ReadAdataColumns(*LoadAdataChunk(fileName), fileName);
}

TAdataChannelColumns LoadAdataChannelColumns(const std::string& fileName)
{
    return ReadAdataChannelColumns(*LoadAdataChunk(fileName), fileName);
}

}  // namespace adata
