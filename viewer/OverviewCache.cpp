/*
 * Turns a recording's overview into one cache entry and back. The part indexes come first and the
 * channel summaries after them, an order both directions must share. Loading checks the summaries
 * against the sample counts the indexes give, and a failed check makes the entry count as absent,
 * so the caller builds the overview anew.
 */
#include "viewer/OverviewCache.h"

#include <array>

#include "adata/PartIndexRecords.h"
#include "adata/RecordingCache.h"
#include "framework/ByteRecords.h"

namespace adataview {
namespace {

constexpr std::string_view OverviewKind = "overview";

void Check(bool fact)
{
    if (!fact)
        throw fw::ERecordError("A recording's overview does not hold together");
}

// Each channel's samples in all the parts.
std::array<std::uint64_t, adata::ChannelCount> ChannelCounts(const std::vector<adata::TPartIndex>& parts)
{
    std::array<std::uint64_t, adata::ChannelCount> counts{};
    for (const adata::TPartIndex& part : parts)
        for (const adata::TChannelMarks& channel : part.Channels)
            counts[channel.Channel] += channel.Count;
    return counts;
}

TChannelSummary ReadChannelSummary(fw::TByteReader& reader)
{
    TChannelSummary summary;
    summary.Channel = reader.Get<std::uint8_t>();
    summary.Count = reader.Get<std::uint64_t>();
    summary.RangesUsed = reader.Get<std::uint16_t>();
    reader.GetAll<std::uint32_t>([&](std::uint32_t packed) {
        // The minimum sits in the low 16 bits and the maximum in the high 16, as
        // StoreCachedOverview packs them: 0x0003FFFE is -2 to 3.
        const TMinMax block{static_cast<std::int16_t>(packed & 0xFFFF), static_cast<std::int16_t>(packed >> 16)};
        Check(block.Min <= block.Max);
        summary.Blocks.push_back(block);
    });
    return summary;
}

}  // namespace

std::optional<TRecordingOverview> LoadCachedOverview(const adata::TRecording& recording)
{
    const std::optional<std::vector<char>> bytes = adata::LoadCacheEntry(OverviewKind, recording);
    if (!bytes)
        return std::nullopt;
    try {
        fw::TByteReader reader(*bytes);
        TRecordingOverview overview{adata::ReadPartIndexes(reader, recording), {}};
        const std::array<std::uint64_t, adata::ChannelCount> counts = ChannelCounts(overview.Parts);
        const auto channelCount = reader.Get<std::uint64_t>();
        Check(channelCount <= adata::ChannelCount);
        for (std::uint64_t c = 0; c < channelCount; ++c) {
            TChannelSummary summary = ReadChannelSummary(reader);
            // Strictly rising channel numbers rule out duplicates. The comparison after the loop
            // relies on that: as many distinct, non-empty summaries as channels with samples means
            // that none is missing.
            Check(overview.Channels.empty() || overview.Channels.back().Channel < summary.Channel);
            Check(summary.Count != 0 && summary.Count == counts[summary.Channel]);
            // Rounded up, because a partly filled last block has an entry too.
            Check(summary.Blocks.size() == (summary.Count + SummaryBlock - 1) / SummaryBlock);
            overview.Channels.push_back(std::move(summary));
        }
        // Every channel of the parts has its summary.
        Check(static_cast<std::size_t>(
                  std::count_if(counts.begin(), counts.end(), [](std::uint64_t n) { return n != 0; }))
              == overview.Channels.size());
        // Bytes left over mean that the entry was not written in this layout.
        Check(reader.Left() == 0);
        return overview;
    } catch (const fw::ERecordError&) {
        // Only record errors count as a missing entry; other exceptions go on to the caller.
        return std::nullopt;
    }
}

void StoreCachedOverview(const adata::TRecording& recording, const TRecordingOverview& overview)
{
    fw::TByteWriter bytes;
    adata::WritePartIndexes(bytes, overview.Parts);
    bytes.Put<std::uint64_t>(overview.Channels.size());
    for (const TChannelSummary& summary : overview.Channels) {
        bytes.Put(summary.Channel);
        bytes.Put(summary.Count);
        bytes.Put(static_cast<std::uint16_t>(summary.RangesUsed.to_ulong()));
        std::vector<std::uint32_t> packed;
        packed.reserve(summary.Blocks.size());
        // Each half goes through uint16_t first. A negative minimum widened directly would carry
        // its sign into the upper bits and overwrite the maximum.
        for (const TMinMax& block : summary.Blocks)
            packed.push_back(static_cast<std::uint16_t>(block.Min)
                             | std::uint32_t{static_cast<std::uint16_t>(block.Max)} << 16);
        bytes.PutAll(std::span<const std::uint32_t>(packed));
    }
    adata::StoreCacheEntry(OverviewKind, recording, bytes.Bytes());
}

}  // namespace adataview
