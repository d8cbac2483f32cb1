/*
 * Puts an index down as a flat run of fields without names or a format number, so the writer and
 * the reader must change together, field for field. Reading trusts no number before it is checked:
 * the layout is held against the part's size first, the channels and marks against the layout
 * next, and the sums over all channels last. A failed check throws, so a half-read index never
 * reaches the caller.
 */
#include "adata/PartIndexRecords.h"

#include <span>

#include "framework/LittleEndian.h"

namespace adata {
namespace {

void Check(bool fact)
{
    if (!fact)
        throw fw::ERecordError("A part's index does not hold together");
}

}  // namespace

void WritePartIndex(fw::TByteWriter& writer, const TPartIndex& index)
{
    const TPartLayout& layout = index.Layout;
    for (const std::optional<std::string>& text : layout.Header.RangeTexts) {
        // The flag byte keeps a missing text apart from an empty one.
        writer.Put<std::uint8_t>(text.has_value());
        if (text)
            writer.PutText(*text);
    }
    writer.Put(layout.Header.ScanCount);
    writer.Put(layout.DataPosition);
    writer.Put(layout.WordCount);
    writer.Put<std::uint64_t>(index.Channels.size());
    for (const TChannelMarks& channel : index.Channels) {
        writer.Put(channel.Channel);
        writer.Put(channel.Count);
        writer.PutAll(std::span<const std::uint32_t>(channel.Marks));
    }
}

TPartIndex ReadPartIndex(fw::TByteReader& reader, std::uint64_t partSize)
{
    TPartIndex index;
    TPartLayout& layout = index.Layout;
    for (std::optional<std::string>& text : layout.Header.RangeTexts)
        if (reader.Get<std::uint8_t>() != 0)
            text = reader.GetText();
    layout.Header.ScanCount = reader.Get<std::uint32_t>();
    layout.DataPosition = reader.Get<std::uint64_t>();
    layout.WordCount = reader.Get<std::uint64_t>();
    // The first test keeps the subtraction from wrapping, and dividing the room left, rather than
    // multiplying the word count, keeps a huge count from overflowing past the check.
    Check(layout.DataPosition <= partSize && layout.WordCount <= (partSize - layout.DataPosition) / fw::WordSize);

    // One mark for each stride begun: 2 * MarkStride + 1 words have 3 marks, no words have none.
    // The check above also bounds the allocation made from this.
    const std::uint64_t markCount = (layout.WordCount + MarkStride - 1) / MarkStride;
    const auto channelCount = reader.Get<std::uint64_t>();
    Check(channelCount <= ChannelCount);
    std::vector<std::uint64_t> wordsAtMarks(static_cast<std::size_t>(markCount), 0);
    std::uint64_t words = 0;
    for (std::uint64_t c = 0; c < channelCount; ++c) {
        TChannelMarks channel;
        channel.Channel = reader.Get<std::uint8_t>();
        channel.Count = reader.Get<std::uint64_t>();
        // Strictly rising, so a channel listed twice is refused too.
        Check(index.Channels.empty() || index.Channels.back().Channel < channel.Channel);
        // words never exceeds WordCount, so the difference cannot wrap, nor can the sum below. A
        // part without words can therefore list no channels.
        Check(channel.Count != 0 && channel.Count <= layout.WordCount - words);
        words += channel.Count;
        reader.GetAll<std::uint32_t>([&](std::uint32_t mark) {
            // Must come before wordsAtMarks is indexed by the number of marks so far.
            Check(channel.Marks.size() < markCount);
            // A mark counts the channel's samples before its stride: it starts at 0, never falls
            // and never passes the channel's count.
            Check(mark <= channel.Count && (channel.Marks.empty() ? mark == 0 : mark >= channel.Marks.back()));
            wordsAtMarks[channel.Marks.size()] += mark;
            channel.Marks.push_back(mark);
        });
        Check(channel.Marks.size() == markCount);
        index.Channels.push_back(std::move(channel));
    }
    Check(words == layout.WordCount);
    // Every word before a mark is a sample of one channel.
    for (std::uint64_t mark = 0; mark < markCount; ++mark)
        Check(wordsAtMarks[static_cast<std::size_t>(mark)] == mark * MarkStride);
    return index;
}

void WritePartIndexes(fw::TByteWriter& writer, const std::vector<TPartIndex>& parts)
{
    for (const TPartIndex& part : parts)
        WritePartIndex(writer, part);
}

// Needs each part's version to be known, as it is wherever RecordingCacheKey gave a key.
std::vector<TPartIndex> ReadPartIndexes(fw::TByteReader& reader, const TRecording& recording)
{
    std::vector<TPartIndex> parts;
    for (const std::optional<fw::TFileVersion>& version : recording.PartVersions)
        parts.push_back(ReadPartIndex(reader, version->Size));
    return parts;
}

}  // namespace adata
