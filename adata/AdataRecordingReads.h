#pragma once
// Reads of a recording (AdataRecording.h) that take from its parts only the words asked for, a
// piece at a time, in memory bounded by the piece and what the caller keeps: the parts' words
// streamed, each part's index built in one pass, and the samples of one channel, or the rows,
// between two places. Every read checks, as ReadRecordingColumns does, that a part is still
// the file its recording found, and fails as it does. No Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adata/AdataFormat.h"
#include "adata/AdataPartIndex.h"
#include "adata/AdataRecording.h"
#include "framework/LargeVector.h"

namespace adata {

// Called before each piece of a long read, on the thread that called the read; an exception it
// throws ends the read (a user's interruption).
using TBetweenPieces = std::function<void()>;

// Hands out the words in pieces, each count words in the file's byte order, for as long as it
// returns true.
using TOnWords = std::function<bool(const char* words, std::size_t count)>;

// Each part's layout from its head; failures as ReadRecordingColumns.
std::vector<TPartLayout> ReadPartLayouts(const TRecording& recording);

// The words first to last (exclusive) of part index, whose layout is known, handed to onWords.
void ReadPartWords(const TRecording& recording, std::size_t index, const TPartLayout& layout, std::uint64_t first,
                   std::uint64_t last, const TOnWords& onWords, const TBetweenPieces& betweenPieces);
// The same into piece, the caller's, kept for its next reads: a reader of many short runs
// of words spares a fresh buffer's pages each time.
void ReadPartWords(const TRecording& recording, std::size_t index, const TPartLayout& layout, std::uint64_t first,
                   std::uint64_t last, fw::TLargeVector<char>& piece, const TOnWords& onWords,
                   const TBetweenPieces& betweenPieces);

// The words first to last (exclusive) of part index, whose layout is known, read into words
// (room for last - first of them) at once: for a reader that goes over a run of words more
// than once while it is in the processor's cache.
void ReadPartRun(const TRecording& recording, std::size_t index, const TPartLayout& layout, std::uint64_t first,
                 std::uint64_t last, char* words);

// A recording with each part's index.
struct TIndexedRecording {
    TRecording Recording;
    std::vector<TPartIndex> Parts;

    std::uint64_t RowCount() const;
    // The channels present in any part, in increasing order.
    std::vector<std::uint8_t> Channels() const;
    std::uint64_t ChannelLength(std::uint8_t channel) const;
};

// FindRecording(fileName), each part's index built in one pass over its words on several
// threads (PartIndexPass.h), or taken from the readers' cache (RecordingCache.h) when these
// very parts were indexed before.
TIndexedRecording IndexRecording(const std::string& fileName, const TBetweenPieces& betweenPieces);

// The channel's samples first to last (exclusive; last at most its length), numbered across the
// parts as the recording's sample numbers are: their signed codes and range codes written to
// codes and rangeCodes. Only the parts that hold them are read, each from the mark before
// the first.
void ReadChannelSamples(const TIndexedRecording& recording, std::uint8_t channel, std::uint64_t first,
                        std::uint64_t last, std::int16_t* codes, std::uint8_t* rangeCodes,
                        const TBetweenPieces& betweenPieces);

// Where a row of the recording (below its row count) is: its part, its word in that part, and
// each channel's samples in the recording before it.
struct TRowPlace {
    std::size_t Part = 0;
    std::uint64_t Word = 0;
    std::array<std::uint64_t, ChannelCount> SampleNumbers{};
};
TRowPlace PlaceOfRow(const TIndexedRecording& recording, std::uint64_t row, const TBetweenPieces& betweenPieces);

}  // namespace adata
