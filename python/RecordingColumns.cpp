/*
 * Unpacks the 32-bit sample words of a recording, part after part, into four parallel arrays that
 * the caller provides: sample, range code, channel and sample number. Both ReadRecordingRows
 * overloads end in ReadRows, one covering the whole recording from its part layouts, the other a
 * row range whose starting place is found through an index. The arrays must already have room for
 * each row asked for, since nothing here allocates or checks them.
 */
#include "python/RecordingColumns.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "framework/LittleEndian.h"

namespace diffchunks_python {

namespace {

// Fills count rows from places on from the parts' words, the first part from its word
// start.Word on; start.SampleNumbers goes on as each channel's next number.
void ReadRows(const adata::TRecording& recording, const std::vector<adata::TPartLayout>& layouts,
              adata::TRowPlace start, std::uint64_t count, const TRowPlaces& places,
              const adata::TBetweenPieces& betweenPieces)
{
    std::array<std::uint64_t, adata::ChannelCount>& nextNumber = start.SampleNumbers;
    // Rows written so far, counted across pieces and parts, so each piece lands right behind the
    // one before.
    std::size_t filled = 0;
    const auto onWords = [&](const char* words, std::size_t pieceCount) {
        // Through local pointers and numbers: the byte stores could otherwise alias the
        // captured ones, which the compiler would then reload on every row.
        std::uint16_t* const samples = places.Samples + filled;
        std::uint8_t* const rangeCodes = places.RangeCodes + filled;
        std::uint8_t* const channels = places.Channels + filled;
        std::int64_t* const sampleNumbers = places.SampleNumbers + filled;
        std::array<std::uint64_t, adata::ChannelCount> numbers = nextNumber;
        for (std::size_t row = 0; row < pieceCount; ++row) {
            const adata::TPackedFields fields = adata::UnpackSample(fw::GetLE32(words + row * fw::WordSize));
            samples[row] = fields.Sample;
            rangeCodes[row] = fields.RangeCode;
            channels[row] = fields.Channel;
            // Numbers run per channel: with both counters at 0, channels 0, 1, 0 get the numbers
            // 0, 0, 1.
            sampleNumbers[row] = static_cast<std::int64_t>(numbers[fields.Channel]++);
        }
        nextNumber = numbers;
        filled += pieceCount;
        return true;
    };
    std::uint64_t word = start.Word;
    // Only the first part starts at start.Word. With parts of 5 and 4 words, word 3 and count 4,
    // it reads words 3 to 5 (end excluded), then 0 to 2 of the next part. The loop ends on count
    // alone, so count must not exceed the words left.
    for (std::size_t part = start.Part; count != 0; ++part, word = 0) {
        const std::uint64_t rows = std::min(count, layouts[part].WordCount - word);
        adata::ReadPartWords(recording, part, layouts[part], word, word + rows, onWords, betweenPieces);
        count -= rows;
    }
}

}  // namespace

std::uint64_t TRecordingLayout::RowCount() const
{
    std::uint64_t rows = 0;
    for (const adata::TPartLayout& part : Parts)
        rows += part.WordCount;
    return rows;
}

TRecordingLayout FindRecordingLayout(const std::string& fileName)
{
    TRecordingLayout layout{adata::FindRecording(fileName), {}};
    layout.Parts = adata::ReadPartLayouts(layout.Recording);
    return layout;
}

void ReadRecordingRows(const TRecordingLayout& recording, const TRowPlaces& places,
                       const adata::TBetweenPieces& betweenPieces)
{
    ReadRows(recording.Recording, recording.Parts, {}, recording.RowCount(), places, betweenPieces);
}

void ReadRecordingRows(const adata::TIndexedRecording& recording, std::uint64_t first, std::uint64_t last,
                       const TRowPlaces& places, const adata::TBetweenPieces& betweenPieces)
{
    std::vector<adata::TPartLayout> layouts;
    for (const adata::TPartIndex& part : recording.Parts)
        layouts.push_back(part.Layout);
    // Row last is excluded and first must not exceed it, as the difference is unsigned; row first
    // goes to index 0 of the arrays.
    ReadRows(recording.Recording, layouts, adata::PlaceOfRow(recording, first, betweenPieces), last - first, places,
             betweenPieces);
}

}  // namespace diffchunks_python
