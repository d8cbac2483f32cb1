// Fuzz target of the reading into columns: whatever the chunk reader accepts is read into
// columns or refused with EAdataError, by both readings alike; what is read holds one row per
// data word, each the word's fields, and the reading by channel holds the same rows grouped
// by channel in file order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "adata/AdataColumns.h"
#include "adata/testing/FuzzInputs.h"
#include "framework/LittleEndian.h"

using adata::testfiles::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto chunk = adata::testfiles::FuzzChunk(data, size);
    if (!chunk)
        return 0;
    const std::optional<adata::TAdataColumns> read = adata::testfiles::FuzzColumns(*chunk);
    if (!read) {
        // The two readings refuse the same chunks.
        try {
            adata::ReadAdataChannelColumns(*chunk, "fuzz.adata");
        } catch (const adata::EAdataError&) {
            return 0;
        }
        std::abort();
    }
    const adata::TAdataColumns& columns = *read;
    Require(columns.Size() * fw::WordSize == chunk->Data.size());
    Require(columns.RangeCodes.size() == columns.Size() && columns.Channels.size() == columns.Size()
            && columns.SampleNumbers.size() == columns.Size());
    std::array<std::uint32_t, adata::ChannelCount> seen{};
    for (std::size_t row = 0; row < columns.Size(); ++row) {
        const adata::TPackedFields fields = adata::UnpackSample(fw::GetLE32(chunk->Data.data() + fw::WordSize * row));
        Require(columns.Samples[row] == fields.Sample && columns.RangeCodes[row] == fields.RangeCode
                && columns.Channels[row] == fields.Channel);
        Require(columns.SampleNumbers[row] == seen[fields.Channel]++);
    }

    const adata::TAdataChannelColumns byChannel = adata::ReadAdataChannelColumns(*chunk, "fuzz.adata");
    Require(byChannel.Size() == columns.Size() && byChannel.RangeCodes.size() == columns.Size());
    Require(byChannel.ScanCount == columns.ScanCount && byChannel.RangeTexts == columns.RangeTexts);
    // Where each channel's rows begin among the rows by channel.
    std::array<std::size_t, adata::ChannelCount> next{};
    std::size_t start = 0;
    for (std::size_t channel = 0; channel < adata::ChannelCount; ++channel) {
        Require(byChannel.Counts[channel] == seen[channel]);
        next[channel] = start;
        start += byChannel.Counts[channel];
    }
    for (std::size_t row = 0; row < columns.Size(); ++row) {
        const std::size_t at = next[columns.Channels[row]]++;
        Require(byChannel.Codes[at] == adata::SignedCode(columns.Samples[row])
                && byChannel.RangeCodes[at] == columns.RangeCodes[row]);
    }
    return 0;
}
