#include "python/RecordingColumns.h"

#include <cstddef>

#include "adata/AdataRecording.h"
#include "framework/LittleEndian.h"

namespace diffchunks_python {

namespace {

void ResizeColumns(TRowColumns& columns, std::size_t rows)
{
    columns.Samples.resize(rows);
    columns.RangeCodes.resize(rows);
    columns.Channels.resize(rows);
    columns.SampleNumbers.resize(rows);
}

// Fills rows of columns from start on, count of them, from the parts' words, the first part
// from its word start.word on; start.SampleNumbers goes on as each channel's next number.
void ReadRows(const adata::TRecording& recording, const std::vector<adata::TPartLayout>& layouts,
              adata::TRowPlace start, std::uint64_t count, TRowColumns& columns,
              const adata::TBetweenPieces& betweenPieces)
{
    std::array<std::uint64_t, adata::ChannelCount>& nextNumber = start.SampleNumbers;
    std::size_t filled = 0;
    const auto onWords = [&](const char* words, std::size_t pieceCount) {
        // Through local pointers and numbers: the byte stores could otherwise alias the
        // columns' own pointers and the captured ones, which the compiler would then reload on
        // every row.
        std::uint16_t* const samples = columns.Samples.data() + filled;
        std::uint8_t* const rangeCodes = columns.RangeCodes.data() + filled;
        std::uint8_t* const channels = columns.Channels.data() + filled;
        std::int64_t* const sampleNumbers = columns.SampleNumbers.data() + filled;
        std::array<std::uint64_t, adata::ChannelCount> numbers = nextNumber;
        for (std::size_t row = 0; row < pieceCount; ++row) {
            const adata::TPackedFields fields = adata::UnpackSample(fw::GetLE32(words + row * fw::WordSize));
            samples[row] = fields.Sample;
            rangeCodes[row] = fields.RangeCode;
            channels[row] = fields.Channel;
            sampleNumbers[row] = static_cast<std::int64_t>(numbers[fields.Channel]++);
        }
        nextNumber = numbers;
        filled += pieceCount;
        return true;
    };
    std::uint64_t word = start.Word;
    for (std::size_t part = start.Part; count != 0; ++part, word = 0) {
        const std::uint64_t rows = std::min(count, layouts[part].WordCount - word);
        adata::ReadPartWords(recording, part, layouts[part], word, word + rows, onWords, betweenPieces);
        count -= rows;
    }
}

}  // namespace

TRecordingColumns ReadRecording(const std::string& fileName, const adata::TBetweenPieces& betweenPieces)
{
    const adata::TRecording recording = adata::FindRecording(fileName);
    const std::vector<adata::TPartLayout> layouts = adata::ReadPartLayouts(recording);
    TRecordingColumns joined;
    joined.Warning = recording.Warning;
    joined.RangeTexts = layouts.front().Header.RangeTexts;
    std::uint64_t rows = 0;
    for (std::size_t part = 0; part < layouts.size(); ++part) {
        joined.ScanCount += layouts[part].Header.ScanCount;
        joined.Parts.emplace_back(recording.PartFileNames[part], rows);
        rows += layouts[part].WordCount;
    }
    ResizeColumns(joined, rows);
    ReadRows(recording, layouts, {}, rows, joined, betweenPieces);
    return joined;
}

TRowColumns ReadRecordingRows(const adata::TIndexedRecording& recording, std::uint64_t first, std::uint64_t last,
                              const adata::TBetweenPieces& betweenPieces)
{
    TRowColumns columns;
    if (first >= last)
        return columns;
    std::vector<adata::TPartLayout> layouts;
    for (const adata::TPartIndex& part : recording.Parts)
        layouts.push_back(part.Layout);
    const adata::TRowPlace start = adata::PlaceOfRow(recording, first, betweenPieces);
    ResizeColumns(columns, last - first);
    ReadRows(recording.Recording, layouts, start, last - first, columns, betweenPieces);
    return columns;
}

}  // namespace diffchunks_python
