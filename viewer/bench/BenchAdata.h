#pragma once
// The largest ADATA chunk, for the viewer's benchmarks: 8,388,608 samples (32 MiB of data),
// 16 channels in turn, each a sine of its own period with noise on it; and the parts of a
// recording of such chunks, the sines going on from one part to the next, tied as a split's.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>

#include "adata/AdataFormat.h"
#include "adata/AdataSplit.h"
#include "container/DIFFChunk.h"
#include "framework/LittleEndian.h"

namespace adataview::bench {

inline constexpr std::size_t SampleCount = 8388608;
inline constexpr unsigned ChannelCount = 16;

// part: its number in a recording, from 0; tie: its place in the recording, for a reader to join it.
inline std::unique_ptr<diffchunks::TDIFFChunk> LargestAdataChunk(std::size_t part = 0,
                                                                 const std::optional<adata::TSplitTie>& tie = {})
{
    auto chunk = diffchunks::TDIFFChunk::New();
    chunk->SetTag(adata::AdataTag);
    chunk->SetHeader(adata::VersionName, adata::VersionValue);
    chunk->SetHeader(adata::RangeName(1), "10 V");
    if (tie)
        adata::SetSplitTie(*chunk, *tie);
    chunk->SetHeader(adata::ScanCountName, "$80000");  // 524,288 scans of 16 channels
    chunk->Data.resize(fw::WordSize * SampleCount);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < SampleCount; ++i) {
        noise = noise * 1103515245u + 12345u;
        const unsigned channel = i % ChannelCount;
        const std::size_t scan = (part * SampleCount + i) / ChannelCount;
        const double phase = 2 * std::numbers::pi * static_cast<double>(scan) / (4096.0 * (channel + 1));
        const auto code =
            static_cast<std::int32_t>(24000 * std::sin(phase)) + static_cast<std::int32_t>(noise >> 21) - 1024;
        fw::PutLE32(chunk->Data.data() + fw::WordSize * i,
                    adata::PackSample(static_cast<std::uint16_t>(code), 1, channel));
    }
    return chunk;
}

}  // namespace adataview::bench
