#pragma once
// Where one ADATA file's samples lie, channel by channel, so that a reader can take the samples
// of one channel from near where they begin rather than from the file's first word: each
// channel's sample count, and every MarkStride words each channel's count so far. Found in one
// pass over the words, a piece at a time. Plain values, so that an index can be kept and
// compared; no Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "adata/AdataColumns.h"
#include "adata/AdataFormat.h"

namespace adata {

// Samples by channel over words that fit a count of 32 bits, such as those of a stride.
using TChannelCounts = std::array<std::uint32_t, ChannelCount>;

// Words between two marks: 256 KiB of a file, 4 bytes of index per channel present.
inline constexpr std::uint64_t MarkStride = 65536;

// Where a file's words are, and what its header says.
struct TPartLayout {
    TAdataHeader Header;
    std::uint64_t DataPosition = 0;  // of its first word, from the file's first byte
    std::uint64_t WordCount = 0;

    bool operator==(const TPartLayout&) const = default;
};

// One channel present in a file.
struct TChannelMarks {
    std::uint8_t Channel = 0;
    std::uint64_t Count = 0;  // its samples in the file
    // Marks[k]: its samples among the words before word k * MarkStride, for every such word
    // the file has (word 0 too).
    std::vector<std::uint32_t> Marks;

    bool operator==(const TChannelMarks&) const = default;
};

// A place in a file's words and a channel's samples before it.
struct TChannelPlace {
    std::uint64_t Word = 0;
    std::uint64_t Count = 0;
};

struct TPartIndex {
    TPartLayout Layout;
    std::vector<TChannelMarks> Channels;  // the channels present, in increasing order

    bool operator==(const TPartIndex&) const = default;

    // The channel's marks; nullptr when the file holds none of its samples.
    const TChannelMarks* Find(std::uint8_t channel) const;
    // The last mark at or before the channel's sample number sample (its own samples counted
    // from 0 in this file): where a reader of that sample starts. channel must be present.
    TChannelPlace MarkBefore(const TChannelMarks& channel, std::uint64_t sample) const;
    // The mark at or before word, and each channel's count there.
    std::uint64_t MarkWordBefore(std::uint64_t word) const { return word / MarkStride * MarkStride; }
    std::array<std::uint64_t, ChannelCount> CountsAtMark(std::uint64_t markWord) const;
};

// Takes a file's words in order, a piece at a time, and makes its index.
class TPartIndexBuilder {
public:
    explicit TPartIndexBuilder(const TPartLayout& layout);
    // Words in the file's byte order (little-endian), count of them, counted one by one: the
    // plain count that the index pass's stride counter is checked against.
    void Add(const char* words, std::size_t count);
    // In place of count words that do not cross a mark (StrideLeft), already counted by
    // channel: a builder's work shared by threads that each count their own words.
    void AddCounted(const TChannelCounts& channelCounts, std::size_t count);
    // The words that can be added before the next mark.
    std::size_t StrideLeft() const { return static_cast<std::size_t>(MarkStride - added_ % MarkStride); }
    // Once every word of the layout is added.
    TPartIndex Finish();

private:
    void Mark();

    TPartIndex index_;
    TChannelCounts counts_{};
    std::array<std::int32_t, ChannelCount> slots_{};  // each channel's place in index_.Channels, or -1
    std::uint64_t added_ = 0;
    std::uint64_t marks_ = 0;
};

}  // namespace adata
