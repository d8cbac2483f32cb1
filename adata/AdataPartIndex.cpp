/*
 * Counts a file's sample words by channel, keeps the running counts at every MarkStride words, and
 * answers lookups on the finished index. The builder takes the words in file order through Add or
 * AddCounted, which call Mark before the first word of each stride, so a mark holds the counts
 * before that word. Channels join the index as they are found; Finish sorts them, which the binary
 * search in Find relies on.
 */
#include "adata/AdataPartIndex.h"

#include <algorithm>

#include "framework/LittleEndian.h"

namespace adata {

const TChannelMarks* TPartIndex::Find(std::uint8_t channel) const
{
    const auto found = std::lower_bound(Channels.begin(), Channels.end(), channel,
                                        [](const TChannelMarks& marks, std::uint8_t c) { return marks.Channel < c; });
    return found != Channels.end() && found->Channel == channel ? &*found : nullptr;
}

TChannelPlace TPartIndex::MarkBefore(const TChannelMarks& channel, std::uint64_t sample) const
{
    // Marks[0] is 0, so some mark is at or before any sample.
    const auto after = std::upper_bound(channel.Marks.begin(), channel.Marks.end(), sample);
    // The entry before the first one greater than sample: with marks 0, 10, 10, 25, sample 10
    // gives mark 2, the last of the equal ones, and sample 9 gives mark 0.
    const auto mark = static_cast<std::uint64_t>(after - channel.Marks.begin()) - 1;
    return {mark * MarkStride, channel.Marks[mark]};
}

std::array<std::uint64_t, ChannelCount> TPartIndex::CountsAtMark(std::uint64_t markWord) const
{
    std::array<std::uint64_t, ChannelCount> counts{};
    const std::uint64_t mark = markWord / MarkStride;
    // Past the last mark the whole count stands in: a file of 65536 words has mark 0 alone, so
    // markWord 65536 gives its totals. Absent channels stay 0.
    for (const TChannelMarks& channel : Channels)
        counts[channel.Channel] = mark < channel.Marks.size() ? channel.Marks[mark] : channel.Count;
    return counts;
}

TPartIndexBuilder::TPartIndexBuilder(const TPartLayout& layout)
{
    index_.Layout = layout;
    slots_.fill(-1);
}

void TPartIndexBuilder::Mark()
{
    for (std::size_t channel = 0; channel < ChannelCount; ++channel) {
        if (counts_[channel] == 0)
            continue;
        if (slots_[channel] < 0) {
            // First seen since the last mark: none of its samples before it.
            slots_[channel] = static_cast<std::int32_t>(index_.Channels.size());
            index_.Channels.push_back({static_cast<std::uint8_t>(channel), 0, std::vector<std::uint32_t>(marks_, 0)});
        }
        index_.Channels[static_cast<std::size_t>(slots_[channel])].Marks.push_back(counts_[channel]);
    }
    ++marks_;
}

void TPartIndexBuilder::Add(const char* words, std::size_t count)
{
    while (count != 0) {
        if (added_ % MarkStride == 0)
            Mark();
        // Pieces end at a mark, so the counting loop needs no test for one.
        const std::size_t piece = std::min(count, StrideLeft());
        std::uint32_t* const counts = counts_.data();
        for (std::size_t i = 0; i < piece; ++i)
            ++counts[UnpackSample(fw::GetLE32(words + i * fw::WordSize)).Channel];
        words += piece * fw::WordSize;
        count -= piece;
        added_ += piece;
    }
}

void TPartIndexBuilder::AddCounted(const TChannelCounts& channelCounts, std::size_t count)
{
    if (count == 0)
        return;
    // Marks are looked for here only, so a count beyond StrideLeft() would step over one.
    if (added_ % MarkStride == 0)
        Mark();
    for (std::size_t channel = 0; channel < ChannelCount; ++channel)
        counts_[channel] += channelCounts[channel];
    added_ += count;
}

TPartIndex TPartIndexBuilder::Finish()
{
    // The channels first seen after the last mark: none of their samples before any.
    for (std::size_t channel = 0; channel < ChannelCount; ++channel)
        if (counts_[channel] != 0 && slots_[channel] < 0)
            index_.Channels.push_back({static_cast<std::uint8_t>(channel), 0, std::vector<std::uint32_t>(marks_, 0)});
    for (TChannelMarks& channel : index_.Channels)
        channel.Count = counts_[channel.Channel];
    std::sort(index_.Channels.begin(), index_.Channels.end(),
              [](const TChannelMarks& a, const TChannelMarks& b) { return a.Channel < b.Channel; });
    return std::move(index_);
}

}  // namespace adata
