/*
 * Regroups samples stored in file order into tables by sample number. For each block of rows it
 * goes through the parts in order, works out which samples of each channel fall in the block,
 * turns them into stretches of words through the part's marks, and reads the merged stretches
 * once. Samples carry no number of their own, so each is numbered by counting its channel from the
 * mark where the stretch begins. One TSampleBlock is refilled for every call of onBlock, so a
 * callback must copy what it wants to keep.
 */
#include "viewer/SampleBlocks.h"

#include <algorithm>
#include <array>
#include <utility>

#include "framework/LittleEndian.h"

namespace adataview {

namespace {

// A stretch of a part's words, from a mark.
struct TStretch {
    std::uint64_t First = 0;
    std::uint64_t Last = 0;  // exclusive
};

// The stretches merged where they meet or overlap, in order.
std::vector<TStretch> Merged(std::vector<TStretch> stretches)
{
    // Sorted by start, a stretch can only join the last one merged. {0, 100}, {50, 80} and {100,
    // 200} become {0, 200}; the max keeps the contained {50, 80} from shortening the first.
    std::sort(stretches.begin(), stretches.end(),
              [](const TStretch& a, const TStretch& b) { return a.First < b.First; });
    std::vector<TStretch> merged;
    for (const TStretch& stretch : stretches) {
        if (!merged.empty() && stretch.First <= merged.back().Last)
            merged.back().Last = std::max(merged.back().Last, stretch.Last);
        else
            merged.push_back(stretch);
    }
    return merged;
}

// The words of a part before which its first `samples` samples of the channel all lie: the
// next mark at or after them, or the part's end.
std::uint64_t WordsHolding(const adata::TPartIndex& part, const adata::TChannelMarks& marks, std::uint64_t samples)
{
    // Needs the marks' counts in ascending order. With counts 0, 40 and 90, 41 samples give mark
    // 2, so word 2 * MarkStride; 91 samples lie past the last mark and give the part's end.
    const auto mark = std::lower_bound(marks.Marks.begin(), marks.Marks.end(), samples);
    return mark == marks.Marks.end() ? part.Layout.WordCount
                                     : static_cast<std::uint64_t>(mark - marks.Marks.begin()) * adata::MarkStride;
}

}  // namespace

void ReadSampleBlocks(const adata::TIndexedRecording& recording, const TChannelSet& channels, std::size_t blockRows,
                      const std::function<void(const TSampleBlock&)>& onBlock)
{
    TSampleBlock block;
    std::vector<std::uint64_t> lengths;
    std::uint64_t rows = 0;
    // A chosen channel that the recording lacks gets no column, so k below is a column number and
    // not a channel.
    for (const std::uint8_t channel : recording.Channels())
        if (channels.test(channel)) {
            block.Channels.push_back(channel);
            lengths.push_back(recording.ChannelLength(channel));
            rows = std::max(rows, lengths.back());
        }
    const std::size_t columns = block.Channels.size();
    block.Counts.resize(columns);
    // The columns are sized once and not cleared between blocks: entries from Counts[k] on may
    // hold an earlier block's values.
    block.Codes.assign(columns,
                       std::vector<std::int16_t>(static_cast<std::size_t>(std::min<std::uint64_t>(blockRows, rows))));
    block.RangeCodes.assign(columns, std::vector<std::uint8_t>(block.Codes.empty() ? 0 : block.Codes[0].size()));

    // blockRows must be above zero for the loop to advance. With no rows at all, onBlock is not
    // called.
    for (block.FirstRow = 0; block.FirstRow < rows; block.FirstRow += blockRows) {
        const std::uint64_t first = block.FirstRow;
        const std::uint64_t last = std::min<std::uint64_t>(first + blockRows, rows);
        block.Rows = static_cast<std::size_t>(last - first);
        // A channel of 2500 samples has 500 in the rows 2000 to 3000, and one of 1500 has none, as
        // both terms are then 1500.
        for (std::size_t k = 0; k < columns; ++k)
            block.Counts[k] = static_cast<std::size_t>(std::min(lengths[k], last) - std::min(lengths[k], first));

        // Each channel's samples in the parts before the one read.
        std::array<std::uint64_t, adata::ChannelCount> partFirst{};
        for (std::size_t index = 0; index < recording.Parts.size(); ++index) {
            const adata::TPartIndex& part = recording.Parts[index];
            // The samples wanted of each channel in this part, numbered from its first there:
            // sample n is wanted when n - wantedFrom is below wantedCount.
            std::array<std::uint64_t, adata::ChannelCount> wantedFrom{};
            std::array<std::uint64_t, adata::ChannelCount> wantedCount{};
            std::array<std::size_t, adata::ChannelCount> column{};
            std::vector<TStretch> stretches;
            for (std::size_t k = 0; k < columns; ++k) {
                const std::uint8_t channel = block.Channels[k];
                const adata::TChannelMarks* marks = part.Find(channel);
                if (marks == nullptr)
                    continue;
                // The overlap of the block with this part's samples of the channel. For a block of
                // 1000 to 2000 and a part holding samples 900 to 1400, from is 1000 and to is
                // 1400, so 400 samples are wanted from number 100 of the part.
                const std::uint64_t from = std::max(first, partFirst[channel]);
                const std::uint64_t to = std::min(last, partFirst[channel] + marks->Count);
                if (from >= to)
                    continue;
                wantedFrom[channel] = from - partFirst[channel];
                wantedCount[channel] = to - from;
                column[channel] = k;
                stretches.push_back({part.MarkBefore(*marks, wantedFrom[channel]).Word,
                                     WordsHolding(part, *marks, to - partFirst[channel])});
            }
            for (const TStretch& stretch : Merged(std::move(stretches))) {
                // Merging keeps the start of one of its stretches, which came from MarkBefore, so
                // First is always at a mark and the counts there are known.
                std::array<std::uint64_t, adata::ChannelCount> counts = part.CountsAtMark(stretch.First);
                const auto onWords = [&](const char* words, std::size_t count) {
                    for (std::size_t i = 0; i < count; ++i) {
                        const adata::TPackedFields fields = adata::UnpackSample(fw::GetLE32(words + i * fw::WordSize));
                        const std::uint8_t channel = fields.Channel;
                        // Counted for unwanted samples as well, or the numbers of the later ones
                        // would be wrong.
                        const std::uint64_t n = counts[channel]++;
                        // One unsigned comparison checks both ends: a number below wantedFrom
                        // wraps round to a huge value. A channel without samples wanted here has a
                        // wantedCount of 0 and is always skipped.
                        if (n - wantedFrom[channel] >= wantedCount[channel])
                            continue;
                        const auto row = static_cast<std::size_t>(partFirst[channel] + n - first);
                        block.Codes[column[channel]][row] = adata::SignedCode(fields.Sample);
                        block.RangeCodes[column[channel]][row] = fields.RangeCode;
                    }
                    return true;
                };
                adata::ReadPartWords(recording.Recording, index, part.Layout, stretch.First, stretch.Last, onWords, {});
            }
            // Moved on only after the part is read, since the rows above are worked out from the
            // part's start.
            for (const adata::TChannelMarks& marks : part.Channels)
                partFirst[marks.Channel] += marks.Count;
        }
        onBlock(block);
    }
}

}  // namespace adataview
