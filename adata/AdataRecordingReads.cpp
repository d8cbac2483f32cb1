/*
 * Finds and streams a recording's samples without loading whole parts. An index of each part,
 * built in one pass or taken from the cache, says where its words lie and how many samples of each
 * channel come before certain marked words. A lookup by sample number or by row passes over
 * earlier parts by their counts, starts at a mark before its target and counts on from there, word
 * by word. The words come through ReadPartFile, which opens the part anew for each read.
 */
#include "adata/AdataRecordingReads.h"

#include <algorithm>
#include <memory>

#include "adata/AdataColumns.h"
#include "adata/PartIndexPass.h"
#include "adata/RecordingCache.h"
#include "container/DIFFChunk.h"
#include "framework/LargeVector.h"
#include "framework/LittleEndian.h"

namespace adata {

namespace {

// Words read at once: 1 MiB, which stays in the cache while it is worked on, and a piece's
// work is short enough for a user's interruption to be seen at once.
constexpr std::size_t PieceWords = 262144;

// Keeps where the data starts, in bytes, and its length in words, so later reads can seek straight
// to a word.
TPartLayout ReadLayout(fw::TFileStream& file, const std::string& fileName)
{
    const auto head = diffchunks::TDIFFChunk::New();
    const diffchunks::TDIFFChunk::TDataPlace data = head->LoadHeadFromStream(file);
    TPartLayout layout;
    layout.Header = ReadAdataHeader(*head, data.Size, fileName);
    layout.DataPosition = data.Position;
    layout.WordCount = data.Size / fw::WordSize;
    return layout;
}

// Word numbers count from the start of the part's data, not of the file. A run of 600000 words is
// handed out as two pieces of 262144 and one of 75712.
void ReadWords(fw::TFileStream& file, const TPartLayout& layout, std::uint64_t first, std::uint64_t last,
               fw::TLargeVector<char>& piece, const TOnWords& onWords, const TBetweenPieces& betweenPieces)
{
    if (first >= last)
        return;
    // Aligned, as every buffer a read lands in (LargeVector.h).
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(last - first, PieceWords)) * fw::WordSize;
    // The buffer only grows, so one kept by the caller may be longer than this read needs; count,
    // not its size, says how much of it holds words.
    if (piece.size() < size)
        piece.resize(size);
    file.SetPosition(static_cast<std::int64_t>(layout.DataPosition + first * fw::WordSize));
    for (std::uint64_t word = first; word < last;) {
        // Callers may pass none: an empty std::function would throw when called.
        if (betweenPieces)
            betweenPieces();
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(last - word, PieceWords));
        file.ReadBuffer(piece.data(), count * fw::WordSize);
        if (!onWords(piece.data(), count))
            return;
        word += count;
    }
}

}  // namespace

std::vector<TPartLayout> ReadPartLayouts(const TRecording& recording)
{
    std::vector<TPartLayout> layouts;
    for (std::size_t index = 0; index < recording.PartFileNames.size(); ++index)
        ReadPartFile(recording, index, [&](fw::TFileStream& file) {
            layouts.push_back(ReadLayout(file, recording.PartFileNames[index]));
        });
    return layouts;
}

void ReadPartWords(const TRecording& recording, std::size_t index, const TPartLayout& layout, std::uint64_t first,
                   std::uint64_t last, const TOnWords& onWords, const TBetweenPieces& betweenPieces)
{
    fw::TLargeVector<char> piece;
    ReadPartWords(recording, index, layout, first, last, piece, onWords, betweenPieces);
}

void ReadPartWords(const TRecording& recording, std::size_t index, const TPartLayout& layout, std::uint64_t first,
                   std::uint64_t last, fw::TLargeVector<char>& piece, const TOnWords& onWords,
                   const TBetweenPieces& betweenPieces)
{
    ReadPartFile(recording, index,
                 [&](fw::TFileStream& file) { ReadWords(file, layout, first, last, piece, onWords, betweenPieces); });
}

// Takes the run in a single read, without a call between pieces. first must be at most last, since
// their difference is unsigned.
void ReadPartRun(const TRecording& recording, std::size_t index, const TPartLayout& layout, std::uint64_t first,
                 std::uint64_t last, char* words)
{
    ReadPartFile(recording, index, [&](fw::TFileStream& file) {
        file.SetPosition(static_cast<std::int64_t>(layout.DataPosition + first * fw::WordSize));
        file.ReadBuffer(words, static_cast<std::size_t>(last - first) * fw::WordSize);
    });
}

std::uint64_t TIndexedRecording::RowCount() const
{
    std::uint64_t rows = 0;
    for (const TPartIndex& part : Parts)
        rows += part.Layout.WordCount;
    return rows;
}

std::vector<std::uint8_t> TIndexedRecording::Channels() const
{
    std::array<bool, ChannelCount> present{};
    for (const TPartIndex& part : Parts)
        for (const TChannelMarks& channel : part.Channels)
            present[channel.Channel] = true;
    std::vector<std::uint8_t> channels;
    for (std::size_t channel = 0; channel < ChannelCount; ++channel)
        if (present[channel])
            channels.push_back(static_cast<std::uint8_t>(channel));
    return channels;
}

std::uint64_t TIndexedRecording::ChannelLength(std::uint8_t channel) const
{
    std::uint64_t length = 0;
    for (const TPartIndex& part : Parts)
        if (const TChannelMarks* marks = part.Find(channel))
            length += marks->Count;
    return length;
}

TIndexedRecording IndexRecording(const std::string& fileName, const TBetweenPieces& betweenPieces)
{
    TIndexedRecording indexed{FindRecording(fileName), {}};
    const TRecording& recording = indexed.Recording;
    // On a hit the pass over the words is skipped, and betweenPieces with it.
    if (std::optional<std::vector<TPartIndex>> cached = LoadCachedPartIndexes(recording)) {
        indexed.Parts = std::move(*cached);
        return indexed;
    }
    indexed.Parts = IndexParts(recording, betweenPieces);
    // Reached only when the pass did not throw, so an interrupted one stores nothing.
    StoreCachedPartIndexes(recording, indexed.Parts);
    return indexed;
}

// Lays each part's share of the channel over the wanted span and reads the overlap. With 1000 of
// its samples in the first part and 500 in the second, samples 900 to 1200 are the first part's
// 900 to 1000 and then the second's own 0 to 200.
void ReadChannelSamples(const TIndexedRecording& recording, std::uint8_t channel, std::uint64_t first,
                        std::uint64_t last, std::int16_t* codes, std::uint8_t* rangeCodes,
                        const TBetweenPieces& betweenPieces)
{
    // The channel's words of a piece, gathered without a branch per word: each word is stored
    // and the place moves on only for the channel's.
    std::unique_ptr<std::uint32_t[]> gathered;
    std::uint64_t partFirst = 0;  // the channel's samples in the parts before
    for (std::size_t index = 0; index < recording.Parts.size() && partFirst < last; ++index) {
        const TPartIndex& part = recording.Parts[index];
        const TChannelMarks* marks = part.Find(channel);
        if (marks == nullptr)
            continue;
        const std::uint64_t partLast = partFirst + marks->Count;
        const std::uint64_t from = std::max(first, partFirst);
        const std::uint64_t to = std::min(last, partLast);
        if (from < to) {
            if (!gathered)
                gathered = std::make_unique<std::uint32_t[]>(PieceWords + 1);
            // The mark gives a word to start at and the channel's samples before it. For sample
            // 700 of the part and a mark with 512 before it, 188 samples are skipped.
            const TChannelPlace start = part.MarkBefore(*marks, from - partFirst);
            std::uint64_t skip = from - partFirst - start.Count;
            std::uint64_t wanted = to - from;
            const auto onWords = [&](const char* words, std::size_t count) {
                std::uint32_t* const stage = gathered.get();
                std::size_t found = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const std::uint32_t word = fw::GetLE32(words + i * fw::WordSize);
                    // found is never above i, so the store stays inside the stage; a word of
                    // another channel is overwritten by the next.
                    stage[found] = word;
                    found += UnpackSample(word).Channel == channel ? 1 : 0;
                }
                // The skip may run over several pieces: with 188 to skip and 100 found, none is
                // taken and 88 are left for the next piece.
                const auto skipped = static_cast<std::size_t>(std::min<std::uint64_t>(skip, found));
                skip -= skipped;
                const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, found - skipped));
                for (std::size_t i = 0; i < taken; ++i) {
                    const TPackedFields fields = UnpackSample(stage[skipped + i]);
                    codes[i] = SignedCode(fields.Sample);
                    rangeCodes[i] = fields.RangeCode;
                }
                // The next piece, or the next part, goes on writing where this one ended.
                codes += taken;
                rangeCodes += taken;
                wanted -= taken;
                return wanted != 0;
            };
            // The word of the last wanted sample is not known beforehand, so the limit is the
            // part's end and onWords stops the read by returning false.
            ReadPartWords(recording.Recording, index, part.Layout, start.Word, part.Layout.WordCount, onWords,
                          betweenPieces);
        }
        partFirst = partLast;
    }
}

TRowPlace PlaceOfRow(const TIndexedRecording& recording, std::uint64_t row, const TBetweenPieces& betweenPieces)
{
    TRowPlace place;
    // With parts of 1000 and 800 words, row 1300 is word 300 of the second. A row not below the
    // row count would take this loop past the last part.
    while (row >= recording.Parts[place.Part].Layout.WordCount) {
        const TPartIndex& part = recording.Parts[place.Part];
        for (const TChannelMarks& channel : part.Channels)
            place.SampleNumbers[channel.Channel] += channel.Count;
        row -= part.Layout.WordCount;
        ++place.Part;
    }
    const TPartIndex& part = recording.Parts[place.Part];
    place.Word = row;
    const std::uint64_t mark = part.MarkWordBefore(row);
    const auto atMark = part.CountsAtMark(mark);
    for (std::size_t channel = 0; channel < ChannelCount; ++channel)
        place.SampleNumbers[channel] += atMark[channel];
    // Counts from the mark up to, but not including, the row's own word, so for the row's channel
    // the result is that row's sample number.
    const auto onWords = [&](const char* words, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            ++place.SampleNumbers[UnpackSample(fw::GetLE32(words + i * fw::WordSize)).Channel];
        return true;
    };
    ReadPartWords(recording.Recording, place.Part, part.Layout, mark, row, onWords, betweenPieces);
    return place;
}

}  // namespace adata
